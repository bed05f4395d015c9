// Enter and picks in the MARKER and MEAS menus: marker and delta positions,
// the marker mode, the measurement mode, transducers and limit lines.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "menus/MarkerDisplay.h"
#include "menus/MarkerMeasMenus.h"
#include "menus/MarkerReadout.h"
#include "menus/MenuRoutines.h"
#include "platform/graph/CWGraphItems.h"
#include "platform/runtime/VbRuntime.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSignalBlocker>

namespace Q7SetCommands {
namespace {
using S = ControllerFormState;

// A typed marker position, in the unit the readout writes it in: metres in
// distance-to-fault mode ('1.5 km', as the readout writes 1000 m and more),
// else hertz, or seconds in zero span. Empty when the text is no number; the
// box then shows its text from before the edit again.
std::optional<double> typedPosition(ControllerForm& f, int box)
{
    return MenuRoutines::typedValue(box, f.GetDimension());
}

void markerPosition(ControllerForm& f)
{
    const std::optional<double> p = typedPosition(f, 0);
    if (!p)
        return;
    f.SetButtonColor(0, QStringLiteral("red"));
    f.MarkerValue = *p;
    MenuRoutines::hourglass();
    // A refused position still moves the cursor: the read-back then shows
    // where the instrument's marker is.
    MenuRoutines::sendValue(QStringLiteral("MARK1"), *p);
    if (CWCursor* c = MarkerDisplay::cursor(1))
        c->setXPosition(*p);
    if (const std::optional<MarkerReadout::Answer> a = MarkerDisplay::queryAnswer(QStringLiteral("MARK1")))
        MarkerDisplay::setMarkerLabel(QStringLiteral("Marker: ") + MarkerReadout::typedText(*a, f.GetDimension()));
    MenuRoutines::defaultPointer();
}

void deltaPosition(ControllerForm& f)
{
    const std::optional<double> d = typedPosition(f, 1);
    if (!d)
        return;
    f.SetButtonColor(1, QStringLiteral("red"));
    MenuRoutines::hourglass();
    MenuRoutines::sendValue(QStringLiteral("DELTA1"), *d);
    if (CWCursor* c = MarkerDisplay::cursor(2))
        c->setXPosition(f.MarkerValue + *d);
    if (const std::optional<MarkerReadout::Answer> a = MarkerDisplay::queryAnswer(QStringLiteral("DELTA1")))
        MarkerDisplay::setDeltaLabel(QStringLiteral("Delta: ") + MarkerReadout::typedText(*a, f.GetDimension()),
                                     MarkerDisplay::kDeltaColor);
    MenuRoutines::defaultPointer();
}

void markerMode(ControllerForm& f)
{
    InstrumentSettings& s = KVX3Variables::Settings;
    if (!s.MarkerActive)
        return;
    f.SetButtonColor(2, QStringLiteral("red"));
    const int n = MenuRoutines::listPosition(2);
    if (n < 0)
        return;
    MenuRoutines::hourglass();
    if (MenuRoutines::sendValue(QStringLiteral("MARKMODE"), n))
        s.MarkerModeText = vb::Str(n);
    MenuRoutines::defaultPointer();
}

// The mode a pick puts the instrument in: "Off" and "Analyzer" both the
// analyzer, the others their own number.
qint16 pickedMode(int n) { return n <= 1 ? S::ANALYZER : qint16(n); }

// Only the option of `mode` marked (none for a mode without one), without
// running a mode key.
void showOnlyOption(ControllerForm& f, int mode)
{
    const QSignalBlocker blocker(f.modeGroup);
    f.modeGroup->setExclusive(false);
    for (QAbstractButton* b : f.modeGroup->buttons())
        b->setChecked(f.modeGroup->id(b) == mode);
    f.modeGroup->setExclusive(true);
}

void measurementMode(ControllerForm& f)
{
    const int optionBefore = f.modeGroup->checkedId();
    const qint16 modeBefore = f.InstrumentMode;
    f.deselectModeOptions();
    f.SetButtonColor(0, QStringLiteral("red"));
    const int n = MenuRoutines::listPosition(0);
    if (n < 0 || n > 8)
        return;
    MenuRoutines::hourglass();
    switch (n) {
    case 0:
    case 1:
        f.AnalyzerButton_Click();
        break;
    case 2:
        f.TrackButton_Click();
        break;
    case 3:
        f.PwrButton_Click();
        break;
    case 4:
        f.ChnPwrButton_Click();
        break;
    case 5:
        f.OccBWButton_Click();
        break;
    case 6:
        f.TDMAButton_Click();
        break;
    case 7:
        f.DistFaultButton_Click();
        break;
    default:
        // The receiver has no key and no option button of its own.
        if (KVXBas::SendSetCommand(QStringLiteral("MEAS,8")))
            f.InstrumentMode = S::RECEIVER;
        break;
    }
    // The record names the mode only once the instrument is in it.
    if (f.InstrumentMode == pickedMode(n))
        KVX3Variables::Settings.MeasModeText = vb::Str(n);
    // The receiver has no option, so none stays marked; a refused switch
    // shows the option of the mode that stays.
    if (f.InstrumentMode == S::RECEIVER)
        showOnlyOption(f, 0);
    else if (f.InstrumentMode == modeBefore)
        showOnlyOption(f, optionBefore);
    MenuRoutines::defaultPointer();
}

// A typed name sent as it stands, without outer blanks. Line ends from a
// paste would split the set line, and a name left empty names nothing.
void typedName(ControllerForm& f, int box, const QString& keyword)
{
    f.SetSoftButtonsColor(box);
    QString text = f.SoftTextBox[std::size_t(box)]->text();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text = text.trimmed();
    if (text.isEmpty())
        return;
    MenuRoutines::hourglass();
    KVXBas::SendSetCommand(keyword + text);
    MenuRoutines::defaultPointer();
}
}  // namespace

void SetMarkerValue(int Index)
{
    ControllerForm& f = controllerForm();
    if (f.State != S::Marker)
        return;
    if (Index == 0)
        markerPosition(f);
    else if (Index == 1)
        deltaPosition(f);
    else if (Index == 2)
        markerMode(f);
}

void SetMeasValue(int Index)
{
    ControllerForm& f = controllerForm();
    if (f.State == S::MEAS && Index == 0)
        measurementMode(f);
    else if (f.State == S::MEAS_TRD && (Index == 0 || Index == 1))
        typedName(f, Index, Index == 0 ? QStringLiteral("TRD1,") : QStringLiteral("TRD2,"));
    else if (f.State == S::MEAS_LLINES && (Index == 0 || Index == 1))
        typedName(f, Index, Index == 0 ? QStringLiteral("LIMLOW,") : QStringLiteral("LIMUPP,"));
}

}  // namespace Q7SetCommands
