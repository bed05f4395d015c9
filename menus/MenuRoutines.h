#pragma once
// The steps that the parameter menus' set and get routines share: which
// block runs, reading a typed value or a picked position, the pointer, the
// set exchange with its value text, the centre and span labels, the read-back
// of a queried value and its label, and the trace refresh and trigger line
// (both replaceable by tests). Values in the instrument's units (Hz, s, dB,
// the level unit, %). GUI thread only.
//
// Example: a centre of 1.5 GHz typed into FREQ box 0 sends
//   "set" CR -> "0" CR;  "FREQ,1500000000" CR -> "0" CR
// and a start entry keeps the value's blank: "SPAN, 0", "FREQ, 2000000000".
#include "menus/PanelText.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

struct InstrumentSettings;

namespace MenuRoutines {

// The settings record the routines keep in step.
InstrumentSettings& rec();

// Soft key 4's captions in the SWEEP menu: under the level caption box 4
// deals with the trigger level (%), under any other with the delay (s).
inline QString triggerLevelCaption() { return QStringLiteral("TRIGGER\r\nLEVEL"); }
inline QString triggerDelayCaption() { return QStringLiteral("TRIGGER\r\nDELAY"); }

// What a trace refresh re-reads from the instrument before the trace.
struct TraceRefresh {
    bool readFreq = false;
    bool readSpan = false;
    bool readRefLevel = false;
    bool readRange = false;
    bool readTraceDet = false;
};

// Refreshes the trace through the front panel, or through the hook.
void refreshTrace(const TraceRefresh& flags);
// Draws the trigger line at yCoord percent of the display height.
void drawTriggerLine(qint16 yCoord);
// Tests: replace the refresh and the trigger line (empty: the front panel's).
void setRefreshHook(std::function<void(const TraceRefresh&)> hook);
void setTriggerLineHook(std::function<void(qint16)> hook);

// The open menu is `menu` and the routine serves column n.
bool blockFor(qint16 menu, int index, int n);
// The same, in set mode or in get mode.
bool setBlockFor(qint16 menu, int index, int n);
bool getBlockFor(qint16 menu, int index, int n);

// Box n's text before the user began to edit it: what a fill or the last
// Enter left there. The box's key handler notes it before each key takes
// effect; a key that finds the box already edited keeps the earlier note.
void noteShownText(int n);
// The debug line's note that a typed text was not understood as a value.
void showNotUnderstood(const QString& text);
// Box n back on the noted text, for an entry that sent nothing.
void restoreShownText(int n);

// The value confirmed in box n, whose values are written in `unit` (empty:
// a bare number; see PanelText::numberTyped), or the value the box shows
// when it still holds the panel's own text written in that unit (see
// PanelText::writtenIn). Nothing for any other text: the
// panel's debug line then says the text was not understood and the box
// shows its noted text again, so a typo sends nothing and leaves no trace.
std::optional<double> typedValue(int n, const QString& unit);
// For a value box n whose number the instrument's command cannot carry: the
// debug line says so, and the box shows its noted text again.
void refuseOutOfRange(int n);
// The position of the entry list n shows (-1: none).
int listPosition(int n);
// List n back on the entry of a field that a refused pick left as it was.
void showEntry(int n, double field);

// Hourglass, then pending events; default pointer, then pending events.
void hourglass();
void defaultPointer();

// "KEY,value" with the value's standard decimal text, without its blank
// ('FREQ,1500000000', 'REFLVLOFFS,.5') or with it ('SPAN, 3000000000').
// True when the instrument accepted it.
bool sendValue(const QString& keyword, double value);
bool sendKeepingBlank(const QString& keyword, double value);

// A frequency for the user: '1.5 GHz', '0 Hz'.
QString hertz(double value);
// "Center: " and "Span: " with the settings record's values.
void showCenterLabel();
void showSpanLabel();
// Boxes 2 and 3: start and stop around the record's centre and span.
void showStartStop();

// Get steps 1 and 2: queries keyword into box n with unit, then reads the
// number shown back. Nothing when the query failed (the box shows what the
// shared query shows then).
std::optional<double> readShown(const QString& keyword, int n, const QString& unit);
// The same, storing the number in field.
std::optional<double> readInto(const QString& keyword, int n, const QString& unit, double& field);
// Get step 3: box n gets the label of value and list n its entry (none when
// the list has no such entry). A value without a label changes nothing.
void showLabel(PanelText::Labels table, int n, double value);

}  // namespace MenuRoutines
