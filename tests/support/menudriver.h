#pragma once
// Drives the front panel's soft-key panel as a user does, for tests of the
// menu routines against a peer: opens a menu by its hard key (with its fill),
// types into a value box and presses Return, picks a list entry, clicks a
// soft key. While it lives, the trace refreshes and trigger lines that the
// routines ask for are recorded instead of run (no exchange). GUI thread;
// create it after the link fixture.
#include "menus/MenuRoutines.h"
#include "tests/support/panelprobe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class FakeInstrument;

class MenuDriver {
public:
    MenuDriver();
    ~MenuDriver();
    MenuDriver(const MenuDriver&) = delete;
    MenuDriver& operator=(const MenuDriver&) = delete;

    // The menu's hard key, as clicked (its fill queries what it needs).
    void open(qint16 menuId);
    // Keys typed into box `column` (the first one empties a filled box),
    // then Return.
    void type(int column, const QString& text);
    // The user picks entry `position` of list `column`.
    void pick(int column, int position);
    void softKey(int index);

    // The refreshes asked for, each as its flags ("Freq Span TraceDet";
    // "" for a refresh with none), and the trigger lines drawn (percent).
    QStringList refreshes;
    QList<qint16> triggerLines;

    static QString flagsText(const MenuRoutines::TraceRefresh& flags);
};

}  // namespace testsupport
