/*
 * Stores the runtime's colour number on the widget as a property and paints the button role of its
 * palette to match, so backColor returns exactly the number that was set.
 */
#include "platform/backcolor.h"

#include "platform/bgrcolor.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace platform {
namespace {
const char kProperty[] = "pcBackColor";
}

void setBackColor(QWidget* widget, qint32 bgr)
{
    widget->setProperty(kProperty, bgr);
    QPalette pal = widget->palette();
    // ButtonFace is not converted as a colour number; it copies the parent's button colour, or the
    // default palette's colour when there is no parent.
    if (bgr == ButtonFace) {
        const QPalette base = widget->parentWidget() ? widget->parentWidget()->palette() : QPalette();
        pal.setColor(QPalette::Button, base.color(QPalette::Button));
    } else {
        pal.setColor(QPalette::Button, colorFromBgr(bgr));
    }
    widget->setPalette(pal);
}

qint32 backColor(const QWidget* widget)
{
    const QVariant v = widget->property(kProperty);
    return v.isValid() ? v.toInt() : ButtonFace;
}

}  // namespace platform
