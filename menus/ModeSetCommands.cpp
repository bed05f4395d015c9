// The set routines of the six measurement-mode menus as one table: each row
// is a block of a menu's column, with the value's source, its text on the
// wire and the settings field that keeps it.
#include "menus/ModeSetCommands.h"

#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "menus/MenuRoutines.h"
#include "platform/lockablecombobox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waits.h"

#include <QLineEdit>
#include <optional>

namespace {

using S = ControllerFormState;

enum class Source {
    Number,  // the typed number with its metric prefix
    Whole,  // the same, rounded to a 32-bit whole number (halves to even)
    Position,  // the picked entry's position in the list
    Name,  // the typed text without its outer blanks
};

// The number's text after the comma: without the blank that stands before a
// number of 0 or more ('TGLVL,-10', 'OBWCHBW,3840000'), or with it
// ('MEASTIME, 1').
enum class Blank { Dropped, Kept };

using Store = void (*)(InstrumentSettings& s, double value, const QString& boxText);

struct Block {
    qint16 menu;
    int column;
    Source source;
    const char* keyword;
    Blank blank;
    Store store;  // nullptr: the setting is not kept
    // The unit the panel writes the box's value in; empty: a bare number.
    const char* unit = "";
};

const Block kBlocks[] = {
    {S::TRACKINGGEN, 4, Source::Whole, "TGLVL", Blank::Dropped, nullptr},
    {S::POWER, 1, Source::Number, "FREQ", Blank::Kept, nullptr, "Hz"},
    {S::POWER, 3, Source::Position, "MEASTIME", Blank::Kept, nullptr},
    {S::CHNPOWER, 1, Source::Position, "CHPWRSTD", Blank::Dropped,
     [](InstrumentSettings& s, double v, const QString&) { s.ChannelPowerStandard = qint16(v); }},
    {S::CHNPOWER, 2, Source::Position, "CHPWRUNIT", Blank::Kept,
     [](InstrumentSettings& s, double v, const QString&) { s.ChannelPowerUnit = qint16(v); }},
    {S::OCCBW, 1, Source::Position, "OBWSTD", Blank::Kept,
     [](InstrumentSettings& s, double v, const QString&) { s.OBWStandard = qint16(v); }},
    {S::OCCBW, 2, Source::Whole, "OBWCHBW", Blank::Dropped,
     [](InstrumentSettings& s, double v, const QString&) { s.OBWChannelBandwidth = v; }, "Hz"},
    {S::TDMA, 1, Source::Position, "TDMASTD", Blank::Kept,
     [](InstrumentSettings& s, double v, const QString&) { s.TDMAStandard = qint16(v); }},
    {S::TDMA, 2, Source::Whole, "MEASTIME", Blank::Dropped,
     [](InstrumentSettings& s, double v, const QString&) { s.TDMAMeasTime = v; }, "s"},
    {S::DISTFAULT, 0, Source::Name, "CABLEMOD", Blank::Dropped, nullptr},
    {S::DISTFAULT, 1, Source::Number, "CABLELEN", Blank::Dropped,
     [](InstrumentSettings& s, double v, const QString&) { s.CableLength = v; }, "m"},
    {S::DISTFAULT, 2, Source::Position, "DTFMODE", Blank::Kept,
     [](InstrumentSettings& s, double v, const QString&) { s.DTFMode = qint16(v); }},
    // The unit is kept as the box shows it, outer blanks included.
    {S::DISTFAULT, 3, Source::Name, "LENUNIT", Blank::Dropped,
     [](InstrumentSettings& s, double, const QString& boxText) { s.LengthUnit = boxText; }},
};

// A pasted line end would split the set line on the wire, and the next
// status would be read as this exchange's.
QString boxText(ControllerForm& f, int column)
{
    QString text = f.SoftTextBox[std::size_t(column)]->text();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// The value of the block's column; nothing when there is none to send.
std::optional<double> valueOf(ControllerForm& f, const Block& b)
{
    if (b.source == Source::Position) {
        const int position = f.ChoiceBox[std::size_t(b.column)]->currentIndex();
        return position >= 0 ? std::optional<double>(position) : std::nullopt;
    }
    const std::optional<double> typed = MenuRoutines::typedValue(b.column, QString::fromLatin1(b.unit));
    if (!typed || b.source == Source::Number)
        return typed;
    const std::optional<qint32> whole = vb::ToInt32(*typed);
    if (!whole)
        MenuRoutines::refuseOutOfRange(b.column);
    return whole ? std::optional<double>(*whole) : std::nullopt;
}

void runBlock(const Block& b, int index)
{
    ControllerForm& f = controllerForm();
    if (f.State != b.menu || index != b.column || !f.panelInSetMode())
        return;
    const QString text = boxText(f, b.column);
    std::optional<double> value;
    QString parameter;
    if (b.source == Source::Name) {
        parameter = vb::Trim(text);
        // An empty name cannot be meant: the instrument would get none.
        if (parameter.isEmpty())
            return;
    } else {
        value = valueOf(f, b);
        if (!value)
            return;
        parameter = vb::Str(*value);
        if (b.blank == Blank::Dropped && parameter.startsWith(QLatin1Char(' ')))
            parameter.remove(0, 1);
    }
    // Marked only for a value that goes out.
    f.SetSoftButtonsColor(b.column);
    f.setBusyPointer(true);
    platform::pumpEvents();
    if (KVXBas::SendSetCommand(QLatin1String(b.keyword) + QLatin1Char(',') + parameter) && b.store)
        b.store(KVX3Variables::Settings, value.value_or(0), text);
    f.setBusyPointer(false);
    platform::pumpEvents();
}

void runMenu(qint16 menu, int index)
{
    for (const Block& b : kBlocks)
        if (b.menu == menu)
            runBlock(b, index);
}

}  // namespace

namespace Q7SetCommands {

void SetTrackValue(int Index) { runMenu(S::TRACKINGGEN, Index); }
void SetPwrValue(int Index) { runMenu(S::POWER, Index); }
void SetChnPwrValue(int Index) { runMenu(S::CHNPOWER, Index); }
void SetOccBWValue(int Index) { runMenu(S::OCCBW, Index); }
void SetTDMAValue(int Index) { runMenu(S::TDMA, Index); }
void SetDistFaultValue(int Index) { runMenu(S::DISTFAULT, Index); }

}  // namespace Q7SetCommands
