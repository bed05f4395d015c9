/*
 * The filter must be installed on each control through watch, and a null control is ignored.
 */
#include "services/HelpKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

HelpKeyFilter::HelpKeyFilter(std::function<void()> onHelp, QObject* parent)
    : QObject(parent), m_onHelp(std::move(onHelp))
{}

void HelpKeyFilter::watch(QWidget* control)
{
    if (control)
        control->installEventFilter(this);
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            // Every F1 press is consumed, including repeats and presses with no handler set, so F1
            // never reaches the watched control itself.
            if (!key->isAutoRepeat() && m_onHelp)
                m_onHelp();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
