// The soft keys of the six measurement-mode menus as one table of key
// descriptors: the query with its unit, what the record keeps of it, the
// label table of the read-back and its settings field.
#include "menus/ModeGetCommands.h"

#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "menus/PanelText.h"
#include "menus/Q7GetCommands.h"
#include "menus/ValueLabels.h"
#include "platform/runtime/VbRuntime.h"

#include <QLineEdit>

namespace Q7GetCommands {
QString ChannelPowerUnitText;
}  // namespace Q7GetCommands

namespace {

using S = ControllerFormState;
using ValueLabels::IndexType;
using ValueLabels::Table;

QStringList labels(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

const Table kCalibration{labels({"Not calibrated (", "Calibrated ("}), IndexType::Byte, {}};
const Table kMeasTime{labels({"Short (", "Normal (", "Long ("}), IndexType::Integer, {}};
// The channel-power standard is compared unrounded; the occupied-bandwidth
// standard takes the nearest whole number.
const Table kStandardExact{labels({"User (", "3GPP WCDMA (", "cdmaOne (", "cdma2000 1x ("}), IndexType::Double, {}};
const Table kStandard{labels({"User (", "3GPP WCDMA (", "cdmaOne (", "cdma2000 1x ("}), IndexType::Integer, {}};
const Table kTDMAStandard{labels({"User (", "GSM/EDGE ("}), IndexType::Integer, {}};
const Table kChannelPowerUnit{labels({"dBm (", "dBmV (", "dBmuV ("}), IndexType::Double, {}};
const Table kDTFMode{labels({"DTF (", "Reflection (", "Spectrum ("}), IndexType::Integer, {}};

// What the record keeps of a successful query.
enum class Keep {
    Nothing,
    Answer,  // the number the answer begins with (0 when none)
    Box,  // the number the box shows, its metric prefix applied
    BoxText,  // the box's text as it stands
};

struct Key {
    qint16 menu;
    int key;
    const char* query;  // nullptr: no query
    const char* unit;
    Keep keep;
    double* (*number)(InstrumentSettings&);  // the field of Answer and Box
    const Table* table;  // the read-back, in both modes; nullptr: none
    // The read-back matched entry `index`: the record takes its code.
    void (*matched)(InstrumentSettings&, int index);
};

InstrumentSettings& rec() { return KVX3Variables::Settings; }

const Key kKeys[] = {
    {S::TRACKINGGEN, 0, "TRANSCAL", "", Keep::Nothing, nullptr, &kCalibration, nullptr},
    {S::TRACKINGGEN, 1, "REFLCAL", "", Keep::Nothing, nullptr, &kCalibration, nullptr},
    {S::TRACKINGGEN, 2, "TRANSVECTCAL", "", Keep::Nothing, nullptr, &kCalibration, nullptr},
    {S::TRACKINGGEN, 3, "REFLVECTCAL", "", Keep::Nothing, nullptr, &kCalibration, nullptr},
    {S::TRACKINGGEN, 4, "TGLVL", "", Keep::Nothing, nullptr, nullptr, nullptr},
    {S::POWER, 0, "PWR", "dBm", Keep::Nothing, nullptr, nullptr, nullptr},
    {S::POWER, 1, "FREQ", "Hz", Keep::Nothing, nullptr, nullptr, nullptr},
    {S::POWER, 3, "MEASTIME", "", Keep::Nothing, nullptr, &kMeasTime, nullptr},
    {S::POWER, 4, "REFL", "", Keep::Nothing, nullptr, nullptr, nullptr},
    // Key 0's unit is the channel-power unit's text (see below).
    {S::CHNPOWER, 0, "CHPWR", "", Keep::Answer, [](InstrumentSettings& s) { return &s.ChannelPowerResult; }, nullptr,
     nullptr},
    {S::CHNPOWER, 1, "CHPWRSTD", "", Keep::Nothing, nullptr, &kStandardExact,
     [](InstrumentSettings& s, int i) { s.ChannelPowerStandard = InstrumentSettings::StandardCodes[std::size_t(i)]; }},
    {S::CHNPOWER, 2, "CHPWRUNIT", "", Keep::Nothing, nullptr, &kChannelPowerUnit,
     [](InstrumentSettings& s, int i) {
         s.ChannelPowerUnit = InstrumentSettings::LevelUnitCodes[std::size_t(i)];
         Q7GetCommands::ChannelPowerUnitText = KVX3Variables::GetChannelPowerUnitText(
             InstrumentSettings::LevelUnitCodes[std::size_t(i)], QStringLiteral("CHNPWR"));
     }},
    // The bandwidths and the TDMA time are kept from the answer: the box
    // shows 1 to 999 as '500 Hz', which reads back as no number.
    {S::CHNPOWER, 3, "CHPWRBW", "Hz", Keep::Answer, [](InstrumentSettings& s) { return &s.ChannelPowerBandwidth; },
     nullptr, nullptr},
    {S::OCCBW, 0, "OBW", "Hz", Keep::Answer, [](InstrumentSettings& s) { return &s.OBWResult; }, nullptr, nullptr},
    {S::OCCBW, 1, "OBWSTD", "", Keep::Nothing, nullptr, &kStandard,
     [](InstrumentSettings& s, int i) { s.OBWStandard = InstrumentSettings::StandardCodes[std::size_t(i)]; }},
    {S::OCCBW, 2, "OBWCHBW", "Hz", Keep::Answer, [](InstrumentSettings& s) { return &s.OBWChannelBandwidth; }, nullptr,
     nullptr},
    {S::TDMA, 0, "TDMAPWR", "dBm", Keep::Answer, [](InstrumentSettings& s) { return &s.TDMAPowerResult; }, nullptr,
     nullptr},
    {S::TDMA, 1, "TDMASTD", "", Keep::Nothing, nullptr, &kTDMAStandard,
     [](InstrumentSettings& s, int i) {
         s.TDMAStandard = i == 0 ? InstrumentSettings::StandardCodes[0] : InstrumentSettings::TDMAStandardCode;
     }},
    {S::TDMA, 2, "MEASTIME", "s", Keep::Answer, [](InstrumentSettings& s) { return &s.TDMAMeasTime; }, nullptr,
     nullptr},
    {S::DISTFAULT, 0, "CABLEMOD", "", Keep::Nothing, nullptr, nullptr, nullptr},
    {S::DISTFAULT, 1, "CABLELEN", "", Keep::Box, [](InstrumentSettings& s) { return &s.CableLength; }, nullptr,
     nullptr},
    {S::DISTFAULT, 2, "DTFMODE", "", Keep::Nothing, nullptr, &kDTFMode,
     [](InstrumentSettings& s, int i) { s.DTFMode = InstrumentSettings::DTFModeCodes[std::size_t(i)]; }},
    {S::DISTFAULT, 3, "LENUNIT", "", Keep::BoxText, nullptr, nullptr, nullptr},
};

// The menus whose last key adjusts the level.
struct LevelAdjust {
    qint16 menu;
    int key;
};
const LevelAdjust kLevelAdjust[] = {{S::CHNPOWER, 4}, {S::OCCBW, 3}, {S::TDMA, 3}};

// The get-mode step; false when the query failed, so that nothing is read
// back from a box that shows no answer.
bool query(const Key& k)
{
    ControllerForm& f = controllerForm();
    QString unit = QString::fromLatin1(k.unit);
    if (k.menu == S::CHNPOWER && k.key == 0) {
        Q7GetCommands::ChannelPowerUnitText =
            KVX3Variables::GetChannelPowerUnitText(rec().ChannelPowerUnit, QStringLiteral("CHNPWR"));
        unit = Q7GetCommands::ChannelPowerUnitText;
    }
    if (!Q7GetCommands::GetValueToTextBox(QString::fromLatin1(k.query), k.key, unit))
        return false;
    const QString shown = f.SoftTextBox[std::size_t(k.key)]->text();
    switch (k.keep) {
    case Keep::Nothing: break;
    case Keep::Answer: *k.number(rec()) = vb::Val(Q7GetCommands::LastAnswerText); break;
    case Keep::Box: *k.number(rec()) = PanelText::numberShown(shown).value_or(0); break;
    case Keep::BoxText: rec().LengthUnit = shown; break;
    }
    return true;
}

void runKey(qint16 menu, int index)
{
    ControllerForm& f = controllerForm();
    const bool getMode = !f.panelInSetMode();
    for (const LevelAdjust& a : kLevelAdjust)
        if (a.menu == menu && a.key == index && f.State == menu && getMode)
            KVXBas::SendCmdCommand(QStringLiteral("LVLADJUST"));
    for (const Key& k : kKeys) {
        if (k.menu != menu || k.key != index || f.State != menu)
            continue;
        if (getMode && k.query && !query(k))
            return;
        if (!k.table)
            return;
        const std::optional<int> n = ValueLabels::ReadBack(k.key, *k.table);
        if (n && k.matched)
            k.matched(rec(), *n);
        return;
    }
}

}  // namespace

namespace Q7GetCommands {

void GetTrackValue(int Index) { runKey(S::TRACKINGGEN, Index); }
void GetPwrValue(int Index) { runKey(S::POWER, Index); }
void GetChnPwrValue(int Index) { runKey(S::CHNPOWER, Index); }
void GetOccBWValue(int Index) { runKey(S::OCCBW, Index); }
void GetTDMAValue(int Index) { runKey(S::TDMA, Index); }
void GetDistFaultValue(int Index) { runKey(S::DISTFAULT, Index); }

}  // namespace Q7GetCommands
