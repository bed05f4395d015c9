#pragma once
// Helpers of the measurement-mode menu tests: the settings fields those menus write, preset and read back by name.
#include "tests/support/fakeinstrument.h"
#include "tests/support/panelprobe.h"

#include <QString>
#include <QtGlobal>

class ControllerForm;
class QAbstractButton;

namespace testsupport {

// Puts the mode menus' fields on values that no answer or setting of the
// tests gives (ChannelPowerStandard 3, DTFMode 2, the doubles 7, LengthUnit
// and ChannelPowerUnitText "u", the other standards and the unit 0), so that
// a change shows.
void presetModeFields();

// A field by its name, as text: numbers with up to 15 digits ('3840000',
// '0.0125'), LengthUnit and ChannelPowerUnitText as they stand.
QString modeField(const QString& name);

// Answers for every query of the mode menus' first fills (and FREQ's).
void answerModeQueries(FakeInstrument& inst);

// The mode key of a mode (ANALYZER to DISTTOFAULTMEASURE).
QAbstractButton* modeKey(ControllerForm& f, qint16 mode);
// Puts the option button of `mode` alone on, without running its key.
void showModeOption(ControllerForm& f, qint16 mode);

// The front panel shows the busy pointer.
bool busyPointer(ControllerForm& f);

// Opens a menu on the front panel as its mode key lays it out (boxes empty),
// in get mode, with no first key pending that would empty a box.
ControllerForm& openModeMenu(qint16 menu);

}  // namespace testsupport
