#pragma once
// A menu of a window's menu bar used as a person does: a click on its title
// opens it, the mouse moves onto the entry and clicks it. An entry that
// opens a modal window runs it inside the click, so answer that window from
// a timer set before. Works inside the program's pumping waits too.
// GUI thread.
class QAction;
class QMenu;
class QMenuBar;

namespace testsupport {

// True when the menu opened and showed the entry; the entry is clicked
// whether it is greyed or not (a greyed one does nothing), and the menu is
// closed again if the click left it open.
bool clickMenuEntry(QMenuBar* bar, QMenu* menu, QAction* entry);

}  // namespace testsupport
