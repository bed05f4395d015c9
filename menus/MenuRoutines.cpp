#include "menus/MenuRoutines.h"

#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/common/Numeric.h"
#include "link/common/StringOp.h"
#include "menus/PanelFill.h"
#include "menus/Q7GetCommands.h"
#include "platform/lockablecombobox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waits.h"

#include <QLabel>
#include <QLineEdit>
#include <array>

namespace MenuRoutines {

namespace {
std::function<void(const TraceRefresh&)> g_refreshHook;
std::function<void(qint16)> g_triggerLineHook;
// Per box: its text before the user's edit (see noteShownText).
std::array<QString, std::tuple_size_v<decltype(ControllerForm::SoftTextBox)>> g_shownText;

bool validColumn(int n) { return n >= 0 && n < int(controllerForm().SoftTextBox.size()); }
QLineEdit* box(int n) { return controllerForm().SoftTextBox[std::size_t(n)]; }
}  // namespace

InstrumentSettings& rec() { return KVX3Variables::Settings; }

void refreshTrace(const TraceRefresh& flags)
{
    if (g_refreshHook) {
        g_refreshHook(flags);
        return;
    }
    controllerForm().ReadSingleTrace2(flags.readFreq, flags.readSpan, flags.readRefLevel, flags.readRange,
                                      flags.readTraceDet);
}

void drawTriggerLine(qint16 yCoord)
{
    if (g_triggerLineHook)
        g_triggerLineHook(yCoord);
    else
        controllerForm().SetAnnotation(yCoord);
}

void setRefreshHook(std::function<void(const TraceRefresh&)> hook) { g_refreshHook = std::move(hook); }
void setTriggerLineHook(std::function<void(qint16)> hook) { g_triggerLineHook = std::move(hook); }

// The open menu is read afresh: a routine's earlier block, or a handler that
// ran during its waits, may have switched it.
bool blockFor(qint16 menu, int index, int n) { return controllerForm().State == menu && index == n; }
bool setBlockFor(qint16 menu, int index, int n)
{
    return blockFor(menu, index, n) && controllerForm().panelInSetMode();
}
bool getBlockFor(qint16 menu, int index, int n)
{
    return blockFor(menu, index, n) && !controllerForm().panelInSetMode();
}

// A text set from code clears the box's modified flag; the user's first key
// sets it. So an unmodified box shows a fill's text or an entry's.
void noteShownText(int n)
{
    if (validColumn(n) && !box(n)->isModified())
        g_shownText[std::size_t(n)] = box(n)->text();
}

namespace {
// One short line on the debug line: a pasted text may be long or hold line
// ends.
void showValueNote(const QString& what, const QString& text)
{
    constexpr qsizetype kShownLength = 32;
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (shown.size() > kShownLength)
        shown = shown.left(kShownLength) + QChar(0x2026);
    KVXBas::ShowDebugText(what + QStringLiteral(": \"") + shown + QLatin1Char('"'));
}
}  // namespace

void showNotUnderstood(const QString& text) { showValueNote(QStringLiteral("Not understood as a value"), text); }

void refuseOutOfRange(int n)
{
    if (!validColumn(n))
        return;
    showValueNote(QStringLiteral("Out of range"), box(n)->text());
    restoreShownText(n);
}

void restoreShownText(int n)
{
    if (validColumn(n))
        box(n)->setText(g_shownText[std::size_t(n)]);
}

std::optional<double> typedValue(int n, const QString& unit)
{
    if (!validColumn(n))
        return std::nullopt;
    const QString text = box(n)->text();
    std::optional<double> v = PanelText::numberTyped(text, unit);
    // The panel's own texts ("1.5 GHz; -20.5 dBm" of the marker key) are
    // read back as it wrote them, while they are written in the box's unit:
    // a text left from before the unit changed (the trigger delay's "2 s"
    // in the level box) would send its number in the new unit.
    if (!v && text == g_shownText[std::size_t(n)] && PanelText::writtenIn(text, unit))
        v = PanelText::numberShown(text, unit);
    if (!v) {
        showNotUnderstood(text);
        restoreShownText(n);
    }
    return v;
}

int listPosition(int n) { return validColumn(n) ? controllerForm().ChoiceBox[std::size_t(n)]->currentIndex() : -1; }

void showEntry(int n, double field)
{
    if (validColumn(n))
        PanelFill::showEntry(controllerForm().ChoiceBox[std::size_t(n)], field);
}

void hourglass()
{
    controllerForm().setBusyPointer(true);
    platform::pumpEvents();
}

void defaultPointer()
{
    controllerForm().setBusyPointer(false);
    platform::pumpEvents();
}

bool sendValue(const QString& keyword, double value)
{
    return KVXBas::SendSetCommand(keyword + QLatin1Char(',') + StringOp::TrimVar(value));
}

bool sendKeepingBlank(const QString& keyword, double value)
{
    return KVXBas::SendSetCommand(keyword + QLatin1Char(',') + vb::Str(value));
}

QString hertz(double value)
{
    return Numeric::FormatValueWithUnit(value, QStringLiteral("Hz"), QString(), true, false, 0);
}

void showCenterLabel()
{
    controllerForm().setCenterLabel(QStringLiteral("Center: ") + hertz(KVX3Variables::Settings.CenterFrequency));
}

void showSpanLabel() { controllerForm().setSpanLabel(QStringLiteral("Span: ") + hertz(KVX3Variables::Settings.Span)); }

void showStartStop()
{
    const InstrumentSettings& s = KVX3Variables::Settings;
    box(3)->setText(hertz(s.CenterFrequency + s.Span / 2));
    box(2)->setText(hertz(s.CenterFrequency - s.Span / 2));
}

std::optional<double> readShown(const QString& keyword, int n, const QString& unit)
{
    if (!validColumn(n) || !Q7GetCommands::GetValueToTextBox(keyword, n, unit))
        return std::nullopt;
    return PanelText::numberShown(box(n)->text());
}

std::optional<double> readInto(const QString& keyword, int n, const QString& unit, double& field)
{
    const std::optional<double> v = readShown(keyword, n, unit);
    if (v)
        field = *v;
    return v;
}

void showLabel(PanelText::Labels table, int n, double value)
{
    const std::optional<QString> label = PanelText::labelFor(table, value);
    if (!label || !validColumn(n))
        return;
    box(n)->setText(*label);
    // Set from code, the list raises no pick, so nothing goes back to the
    // instrument.
    showEntry(n, value);
}

}  // namespace MenuRoutines
