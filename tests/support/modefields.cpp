/*
 * Gives mode-menu tests helpers that act on the global settings record and the shared front-panel
 * form. presetModeFields writes marker values into the mode fields, modeField reads one back as
 * text, and answerModeQueries loads a FakeInstrument with query replies. The remaining helpers
 * pick a mode button, set the mode group's checked button quietly, open a mode menu and read the
 * busy cursor.
 */
#include "tests/support/modefields.h"

#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "menus/ModeGetCommands.h"

#include <QButtonGroup>
#include <QHash>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>

namespace testsupport {

void presetModeFields()
{
    InstrumentSettings& s = KVX3Variables::Settings;
    // Most numeric presets are 7 and both unit texts are "u", fixed values that a test can compare
    // against what a menu stores later.
    s.ChannelPowerStandard = 3;
    s.ChannelPowerUnit = 0;
    s.ChannelPowerResult = 7;
    s.ChannelPowerBandwidth = 7;
    s.OBWStandard = 0;
    s.OBWResult = 7;
    s.OBWChannelBandwidth = 7;
    s.TDMAStandard = 0;
    s.TDMAMeasTime = 7;
    s.TDMAPowerResult = 7;
    s.DTFMode = 2;
    s.CableLength = 7;
    s.LengthUnit = QStringLiteral("u");
    Q7GetCommands::ChannelPowerUnitText = QStringLiteral("u");
}

QString modeField(const QString& name)
{
    const InstrumentSettings& s = KVX3Variables::Settings;
    // The two text fields come back as stored; every other name goes through the number table.
    if (name == QLatin1String("LengthUnit"))
        return s.LengthUnit;
    if (name == QLatin1String("ChannelPowerUnitText"))
        return Q7GetCommands::ChannelPowerUnitText;
    // Rebuilt on each call so it holds current values; an unknown name gets QHash's default 0 and
    // returns "0", the same as a field holding 0.
    const QHash<QString, double> numbers{
        {QStringLiteral("ChannelPowerStandard"), s.ChannelPowerStandard},
        {QStringLiteral("ChannelPowerUnit"), s.ChannelPowerUnit},
        {QStringLiteral("ChannelPowerResult"), s.ChannelPowerResult},
        {QStringLiteral("ChannelPowerBandwidth"), s.ChannelPowerBandwidth},
        {QStringLiteral("OBWStandard"), s.OBWStandard},
        {QStringLiteral("OBWResult"), s.OBWResult},
        {QStringLiteral("OBWChannelBandwidth"), s.OBWChannelBandwidth},
        {QStringLiteral("TDMAStandard"), s.TDMAStandard},
        {QStringLiteral("TDMAMeasTime"), s.TDMAMeasTime},
        {QStringLiteral("TDMAPowerResult"), s.TDMAPowerResult},
        {QStringLiteral("DTFMode"), s.DTFMode},
        {QStringLiteral("CableLength"), s.CableLength},
    };
    // 'g' with 15 digits prints whole values without a decimal point or exponent: 7 gives "7",
    // 1.23e6 gives "1230000".
    return QString::number(numbers.value(name), 'g', 15);
}

void answerModeQueries(FakeInstrument& inst)
{
    // Replies are given as the instrument's text; setValue keeps each one under its keyword for
    // later queries.
    const QList<std::pair<QByteArray, QByteArray>> values{
        {"CHPWRSTD", "2"}, {"CHPWR", "-23.4"}, {"CHPWRUNIT", "1"}, {"CHPWRBW", "1.23e6"}, {"OBWSTD", "1"},
        {"OBW", "4.5e6"},  {"OBWCHBW", "5e6"}, {"TDMASTD", "1"},   {"MEASTIME", "2"},     {"TDMAPWR", "-3"},
        {"DTFMODE", "0"},  {"CABLELEN", "12"}, {"FREQOFFS", "0"}};
    for (const auto& [k, v] : values)
        inst.setValue(k, v);
}

QAbstractButton* modeKey(ControllerForm& f, qint16 mode)
{
    const QList<QAbstractButton*> keys{f.AnalyzerButton, f.TrackButton, f.PwrButton,      f.ChnPwrButton,
                                       f.OccBWButton,    f.TDMAButton,  f.DistFaultButton};
    // Indexes by offset from ANALYZER, so ANALYZER gives AnalyzerButton and ANALYZER+6
    // DistFaultButton; QList::value returns nullptr for any mode outside these seven.
    return keys.value(mode - ControllerForm::ANALYZER);
}

void showModeOption(ControllerForm& f, qint16 mode)
{
    // The blocker silences only the group's own signals; each button's signals still fire.
    const QSignalBlocker blocker(f.modeGroup);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // buttons are set, leaving none checked when no id matches.
    f.modeGroup->setExclusive(false);
    for (QAbstractButton* b : f.modeGroup->buttons())
        b->setChecked(f.modeGroup->id(b) == mode);
    f.modeGroup->setExclusive(true);
}

ControllerForm& openModeMenu(qint16 menu)
{
    ControllerForm& f = controllerForm();
    f.InitForm(menu);
    f.SetTextFieldsAndFrames(menu);
    f.FirstKeyClears = 0;
    f.setPanelSetMode(false);
    return f;
}

// Reads the form's own cursor, so an application-wide override cursor is not seen here.
bool busyPointer(ControllerForm& f) { return f.cursor().shape() == Qt::WaitCursor; }

}  // namespace testsupport
