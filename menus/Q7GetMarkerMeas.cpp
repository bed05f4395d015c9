// The MARKER and MEAS menus' soft keys: marker and delta readouts, the
// marker and measurement modes as value labels, the transducer and
// limit-line sub-menus.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/common/StringOp.h"
#include "menus/MarkerDisplay.h"
#include "menus/MarkerMeasMenus.h"
#include "menus/MarkerReadout.h"
#include "menus/Q7GetCommands.h"
#include "menus/ValueLabels.h"
#include "platform/graph/CWGraphItems.h"
#include "platform/lockablecombobox.h"
#include "platform/messagebox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace Q7GetCommands {
namespace {
using S = ControllerFormState;

// A marker answer just queried into its box; empty when the query failed
// or the answer has no "," (nothing else then changes).
std::optional<MarkerReadout::Answer> markerAnswer(const QString& keyword, int box)
{
    if (!GetValueToTextBox(keyword, box, QStringLiteral("Hz")))
        return std::nullopt;
    // The split reads LastAnswerText, so it has to come straight after the query that just filled
    // the box; a reply without its "," part ends the key before any cursor or label changes.
    const MarkerReadout::Answer a = MarkerReadout::split(LastAnswerText);
    if (!a.complete)
        return std::nullopt;
    return a;
}

void markerReadout(ControllerForm& f)
{
    const std::optional<MarkerReadout::Answer> a = markerAnswer(QStringLiteral("MARK1"), 0);
    if (!a)
        return;
    // Only an existing, visible cursor 1 moves; a hidden one keeps its old place while the label
    // and box still update.
    if (CWCursor* c = MarkerDisplay::cursor(1); c && c->Visible()) {
        c->setXPosition(StringOp::ParseDouble(a->x));
        c->setYPosition(StringOp::ParseDouble(a->level));
    }
    // The same formatted text goes to the graph label and to box 0, so the box ends up showing the
    // formatted readout rather than the raw answer that GetValueToTextBox first wrote there.
    const QString text = MarkerReadout::markerText(*a, f.GetDimension());
    MarkerDisplay::setMarkerLabel(QStringLiteral("Marker: ") + text);
    f.SoftTextBox[0]->setText(text);
}

void deltaReadout(ControllerForm& f)
{
    const std::optional<MarkerReadout::Answer> a = markerAnswer(QStringLiteral("DELTA1"), 1);
    if (!a)
        return;
    // The delta answer is relative to the marker, so cursor 2 is placed at the marker's position
    // plus the delta. For example, with the marker at 1e6 and a delta x of 2e5, cursor 2 goes to
    // 1.2e6. With no marker cursor the offset counts from 0.
    const CWCursor* marker = MarkerDisplay::cursor(1);
    if (CWCursor* c = MarkerDisplay::cursor(2); c && c->Visible()) {
        c->setXPosition(StringOp::ParseDouble(a->x) + (marker ? marker->XPosition() : 0));
        c->setYPosition(StringOp::ParseDouble(a->level) + (marker ? marker->YPosition() : 0));
    }
    const QString text = MarkerReadout::deltaText(*a, f.GetDimension());
    MarkerDisplay::setDeltaLabel(QStringLiteral("Delta: ") + text, MarkerDisplay::kDeltaColor);
    f.SoftTextBox[1]->setText(text);
}

// In get mode the query first (a failed one ends the key: its "0" must not
// become the label of 0); in both modes the read-back of the box.
void labelKey(ControllerForm& f, const QString& keyword, int box, const ValueLabels::Table& table)
{
    // In set mode nothing is queried, and only the text the box already holds is read back against
    // the table.
    if (!f.panelInSetMode() && !GetValueToTextBox(keyword, box, QString()))
        return;
    ValueLabels::ReadBack(box, table);
}

// Box 1 of the MEAS menu is read-only; in its sub-menus it takes a name as
// box 0 does.
void unlockNameBoxes(ControllerForm& f) { f.SoftTextBox[1]->setReadOnly(false); }

void openTransducers(ControllerForm& f)
{
    f.SetButtonsActive();
    unlockNameBoxes(f);
    const QString crlf = QStringLiteral("\r\n");
    f.setSoftKeyCaption(0, QStringLiteral("TRANSD"));
    f.setSoftKeyCaption(1, QStringLiteral("TRANSD") + crlf + QStringLiteral("dB"));
    f.setSoftKeyCaption(2, QStringLiteral("TRANSD1") + crlf + QStringLiteral("Off"));
    f.setSoftKeyCaption(3, QStringLiteral("TRANSD2") + crlf + QStringLiteral("Off"));
    f.setSoftKeyCaption(4, QStringLiteral("EXIT"));
    f.SoftFrame[0]->setTitle(QStringLiteral("Transducer"));
    f.SoftFrame[1]->setTitle(QStringLiteral("Transducer Db"));
    f.SoftFrame[2]->hide();
    f.SoftTextBox[0]->show();
    f.ChoiceBox[0]->hide();
    f.SoftTextBox[2]->hide();
    f.SoftKey[3]->show();
    f.SoftFrame[3]->hide();
    f.SoftTextBox[3]->hide();
    f.SoftKey[4]->show();
    f.SoftFrame[4]->hide();
    f.SoftTextBox[4]->hide();
    // From here GetMeasValue sends the next presses to transducerKey, until EXIT calls
    // MeasButton_Click.
    f.SetStates(S::MEAS, S::MEAS_TRD);
}

void openLimitLines(ControllerForm& f)
{
    f.SetButtonsActive();
    unlockNameBoxes(f);
    const QString crlf = QStringLiteral("\r\n");
    f.setSoftKeyCaption(0, QStringLiteral("LOWER") + crlf + QStringLiteral("LIMIT"));
    f.setSoftKeyCaption(1, QStringLiteral("UPPER") + crlf + QStringLiteral("LIMIT"));
    f.setSoftKeyCaption(2, QStringLiteral("LIMITS") + crlf + QStringLiteral("PASSED"));
    // In this sub-menu key 3 is EXIT, so key 4 and its box are hidden below, unlike the transducer
    // sub-menu.
    f.setSoftKeyCaption(3, QStringLiteral("EXIT"));
    f.ChoiceBox[2]->addItems(ValueLabels::limitsPassed().choiceTexts);
    f.ChoiceBox[2]->show();
    f.SoftTextBox[0]->show();
    f.ChoiceBox[0]->hide();
    f.SoftFrame[0]->setTitle(QStringLiteral("Lower Limit"));
    f.SoftFrame[1]->setTitle(QStringLiteral("Upper Limit"));
    f.SoftFrame[2]->setTitle(QStringLiteral("Limits Passed"));
    f.SoftFrame[2]->show();
    f.SoftTextBox[2]->hide();
    f.SoftKey[3]->show();
    f.SoftFrame[3]->hide();
    f.SoftTextBox[3]->hide();
    f.SoftKey[4]->hide();
    f.SoftFrame[4]->hide();
    f.SoftTextBox[4]->hide();
    // The next presses go to limitLineKey.
    f.SetStates(S::MEAS, S::MEAS_LLINES);
}

void measKey(ControllerForm& f, int Index)
{
    // Keys 3 and 4 do nothing in the MEAS menu itself.
    if (Index == 0)
        labelKey(f, QStringLiteral("MEAS"), 0, ValueLabels::measurementMode());
    else if (Index == 1)
        openTransducers(f);
    else if (Index == 2)
        openLimitLines(f);
}

void transducerKey(ControllerForm& f, int Index)
{
    // EXIT is checked before the panel mode, so it leaves the sub-menu in either mode.
    if (Index == 4) {
        f.MeasButton_Click();
        return;
    }
    // In set mode the other keys do nothing here, and typed names go out through SetMeasValue on
    // Enter.
    if (f.panelInSetMode())
        return;
    if (Index == 0)
        GetValueToTextBox(QStringLiteral("TRD1"), 0, QString());
    else if (Index == 1)
        GetValueToTextBox(QStringLiteral("TRD2"), 1, QString());
    else if (Index == 2)
        KVXBas::SendSetCommand(QStringLiteral("TRD1,NONE"));
    else if (Index == 3)
        KVXBas::SendSetCommand(QStringLiteral("TRD2,NONE"));
}

void limitLineKey(ControllerForm& f, int Index)
{
    if (Index == 3) {
        f.MeasButton_Click();
        return;
    }
    // LIMPASS comes before the set-mode test, so its label read-back runs in both panel modes.
    if (Index == 2) {
        labelKey(f, QStringLiteral("LIMPASS"), 2, ValueLabels::limitsPassed());
        return;
    }
    if (f.panelInSetMode())
        return;
    if (Index == 0)
        GetValueToTextBox(QStringLiteral("LIMLOW"), 0, QString());
    else if (Index == 1)
        GetValueToTextBox(QStringLiteral("LIMUPP"), 1, QString());
}
}  // namespace

void GetMarkerValue(int Index)
{
    ControllerForm& f = controllerForm();
    // Presses are ignored unless the MARKER menu is the one open.
    if (f.State != S::Marker)
        return;
    // Without an active marker no key queries or reads back anything, and only the message shows.
    if (!KVX3Variables::Settings.MarkerActive) {
        platform::showMessageBox(QStringLiteral("Please activate a marker first."));
        return;
    }
    // Keys 0 and 1 query the instrument only in get mode, while key 2 runs in both modes through
    // labelKey.
    const bool getMode = !f.panelInSetMode();
    if (Index == 0 && getMode)
        markerReadout(f);
    else if (Index == 1 && getMode)
        deltaReadout(f);
    else if (Index == 2)
        labelKey(f, QStringLiteral("MARKMODE"), 2, ValueLabels::markerMode());
}

void GetMeasValue(int Index)
{
    ControllerForm& f = controllerForm();
    // The open menu is read once: the key that opens a sub-menu must not
    // act as that sub-menu's key in the same press.
    switch (f.State) {
    // In each menu, keys that have no case in its routine fall through and do nothing.
    case S::MEAS:
        measKey(f, Index);
        break;
    case S::MEAS_TRD:
        transducerKey(f, Index);
        break;
    case S::MEAS_LLINES:
        limitLineKey(f, Index);
        break;
    default:
        break;
    }
}

}  // namespace Q7GetCommands
