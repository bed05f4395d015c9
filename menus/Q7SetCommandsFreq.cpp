// The FREQ and SPAN menus' set routines: centre, span, start, stop and
// frequency offset.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/MainForm.h"
#include "menus/MenuRoutines.h"
#include "menus/Q7SetCommands.h"
#include "platform/runtime/VbRuntime.h"

#include <QLineEdit>

using namespace MenuRoutines;
using S = ControllerFormState;

namespace {

// The unit the menu's boxes write every frequency in.
const QString kHertz = QStringLiteral("Hz");

// A typed span: the span in force becomes the last span once the instrument
// took the new one.
void typedSpan(int column)
{
    const std::optional<double> v = typedValue(column, kHertz);
    if (!v)
        return;
    controllerForm().SetSoftButtonsColor(column);
    const double previous = rec().Span;
    hourglass();
    if (!sendValue(QStringLiteral("SPAN"), *v)) {
        defaultPointer();
        return;
    }
    controllerForm().LastSpan = previous;
    rec().Span = *v;
    showSpanLabel();
    showStartStop();
    defaultPointer();
    refreshTrace({.readFreq = true, .readTraceDet = true});
}

// Start or stop typed: span and centre from the other edge, both sent with
// their blank. A span refused sends no centre; a centre refused keeps the
// span the instrument took.
void typedEdge(bool start)
{
    const std::optional<double> v = typedValue(start ? 2 : 3, kHertz);
    if (!v)
        return;
    hourglass();
    const double otherEdge = start ? rec().CenterFrequency + rec().Span / 2 : rec().CenterFrequency - rec().Span / 2;
    const double span = start ? otherEdge - *v : *v - otherEdge;
    if (span < 0) {
        defaultPointer();
        return;
    }
    const double center = start ? *v + span / 2 : *v - span / 2;
    if (!sendKeepingBlank(QStringLiteral("SPAN"), span)) {
        defaultPointer();
        return;
    }
    rec().Span = span;
    showSpanLabel();
    if (sendKeepingBlank(QStringLiteral("FREQ"), center)) {
        rec().CenterFrequency = center;
        showCenterLabel();
    }
    refreshTrace({.readFreq = true, .readTraceDet = true});
    defaultPointer();
}

void typedCenter()
{
    ControllerForm& f = controllerForm();
    const std::optional<double> v = typedValue(0, kHertz);
    if (!v)
        return;
    f.SetSoftButtonsColor(0);
    hourglass();
    if (!sendValue(QStringLiteral("FREQ"), *v)) {
        defaultPointer();
        return;
    }
    rec().CenterFrequency = *v;
    // A failed span query leaves the record's span, and the boxes show it.
    QString answer;
    if (KVXBas::SendGetCommand(QStringLiteral("SPAN"), answer))
        if (const std::optional<double> span = vb::TryVal(answer))
            rec().Span = *span;
    f.SoftTextBox[1]->setText(hertz(rec().Span));
    showCenterLabel();
    showStartStop();
    defaultPointer();
    if (f.InstrumentMode != S::POWERSENSOR)
        refreshTrace({.readSpan = true, .readTraceDet = true});
}

void typedOffset()
{
    const std::optional<double> v = typedValue(4, kHertz);
    if (!v)
        return;
    controllerForm().SetSoftButtonsColor(4);
    hourglass();
    if (sendValue(QStringLiteral("FREQOFFS"), *v)) {
        rec().FrequencyOffset = *v;
        // The instrument shifts its centre by the offset: show its own.
        mainForm().GetFreqForLabel();
    }
    defaultPointer();
}

}  // namespace

namespace Q7SetCommands {

void SetFrequencyValue(int Index)
{
    if (setBlockFor(S::Freq, Index, 0))
        typedCenter();
    if (setBlockFor(S::Freq, Index, 1))
        typedSpan(1);
    // Start and stop act in either panel mode and mark no key.
    if (blockFor(S::Freq, Index, 2))
        typedEdge(true);
    if (blockFor(S::Freq, Index, 3))
        typedEdge(false);
    if (setBlockFor(S::Freq, Index, 4))
        typedOffset();
}

void SetSpanValue(int Index)
{
    if (setBlockFor(S::SPAN, Index, 0))
        typedSpan(0);
}

}  // namespace Q7SetCommands
