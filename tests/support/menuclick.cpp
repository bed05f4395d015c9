#include "tests/support/menuclick.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace testsupport {

bool clickMenuEntry(QMenuBar* bar, QMenu* menu, QAction* entry)
{
    const QRect title = bar->actionGeometry(menu->menuAction());
    if (title.isEmpty())
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
    const QRect item = menu->actionGeometry(entry);
    if (!menu->isVisible() || item.isEmpty()) {
        menu->hide();
        return false;
    }
    // A menu takes no release until the mouse has moved in it since it
    // opened; the moves also make the entry the current one.
    for (int step = 0; step < 8; ++step)
        QTest::mouseMove(menu, item.center() + QPoint(step - 4, 0));
    QTest::mouseClick(menu, Qt::LeftButton, {}, item.center());
    if (menu->isVisible())
        menu->hide();
    return true;
}

}  // namespace testsupport
