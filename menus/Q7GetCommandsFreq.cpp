// The FREQ and SPAN menus' get routines, with the fixed span keys.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "menus/MenuRoutines.h"
#include "menus/Q7GetCommands.h"
#include "platform/runtime/VbRuntime.h"

#include <QLineEdit>

using namespace MenuRoutines;
using S = ControllerFormState;

namespace {

constexpr double kFullSpan = 3000000000.0;
constexpr double kFullSpanCenter = 1500000000.0;

std::optional<double> queried(const char* keyword)
{
    QString answer;
    if (!KVXBas::SendGetCommand(QLatin1String(keyword), answer))
        return std::nullopt;
    return vb::TryVal(answer);
}

// Start (-1) or stop (+1) from the instrument's centre and span; a failed
// query leaves the box and asks nothing more.
void edgeShown(int column, double side)
{
    const std::optional<double> f = queried("FREQ");
    if (!f)
        return;
    const std::optional<double> s = queried("SPAN");
    if (!s)
        return;
    controllerForm().SoftTextBox[std::size_t(column)]->setText(hertz(*f + side * *s / 2));
}

const TraceRefresh kSpanKeysRefresh{.readFreq = true, .readSpan = true, .readTraceDet = true};

}  // namespace

namespace Q7GetCommands {

void GetFrequencyValue(int Index)
{
    const QString hz = QStringLiteral("Hz");
    if (getBlockFor(S::Freq, Index, 0))
        readInto(QStringLiteral("FREQ"), 0, hz, rec().CenterFrequency);
    if (getBlockFor(S::Freq, Index, 1))
        readInto(QStringLiteral("SPAN"), 1, hz, rec().Span);
    if (getBlockFor(S::Freq, Index, 2))
        edgeShown(2, -1);
    if (getBlockFor(S::Freq, Index, 3))
        edgeShown(3, 1);
    if (getBlockFor(S::Freq, Index, 4))
        readInto(QStringLiteral("FREQOFFS"), 4, hz, rec().FrequencyOffset);
}

// The fixed keys act in either panel mode; the blocks run in the order 0, 1,
// 3, 2. Zero span keeps the centre and needs no new trace.
void GetSpanValue(int Index)
{
    ControllerForm& f = controllerForm();
    if (getBlockFor(S::SPAN, Index, 0))
        readInto(QStringLiteral("SPAN"), 0, QStringLiteral("Hz"), rec().Span);
    if (blockFor(S::SPAN, Index, 1)) {
        f.SetSoftButtonsColor(1);
        if (sendKeepingBlank(QStringLiteral("SPAN"), kFullSpan)) {
            rec().CenterFrequency = kFullSpanCenter;
            rec().Span = kFullSpan;
            showCenterLabel();
            showSpanLabel();
            refreshTrace(kSpanKeysRefresh);
        }
    }
    if (blockFor(S::SPAN, Index, 3)) {
        f.SetSoftButtonsColor(3);
        if (sendKeepingBlank(QStringLiteral("SPAN"), f.LastSpan)) {
            rec().Span = f.LastSpan;
            showSpanLabel();
            refreshTrace(kSpanKeysRefresh);
        }
    }
    if (blockFor(S::SPAN, Index, 2)) {
        f.SetSoftButtonsColor(2);
        if (KVXBas::SendSetCommand(QStringLiteral("SPAN,0"))) {
            rec().Span = 0;
            showSpanLabel();
        }
    }
}

}  // namespace Q7GetCommands
