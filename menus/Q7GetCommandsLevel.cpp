// The AMPT, BW and TRACE menus' get routines, with the automatic bandwidth
// keys.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "menus/MenuRoutines.h"
#include "menus/PanelText.h"
#include "menus/Q7GetCommands.h"
#include "platform/lockablecombobox.h"
#include "platform/runtime/VbRuntime.h"

#include <QLineEdit>

using namespace MenuRoutines;
using PanelText::Labels;
using S = ControllerFormState;

namespace {

// An index read into its field and shown with its label.
void indexShown(const char* keyword, int column, double& field, Labels table)
{
    if (const std::optional<double> n = readInto(QLatin1String(keyword), column, QString(), field))
        showLabel(table, column, *n);
}

// The video bandwidth is taken as a byte: a value beyond it ends the block
// with the number stored and shown, unlabelled.
void videoBandwidthShown(int column)
{
    const std::optional<double> v = readInto(QStringLiteral("VBW"), column, QString(), rec().VBWIndex);
    if (!v)
        return;
    if (const std::optional<quint8> n = vb::ToByte(*v))
        showLabel(Labels::VBW, column, *n);
}

// The automatic bandwidth keys, in either panel mode: the list shows "Auto",
// then in get mode the value box the instrument's value with its label.
bool automaticBandwidth(const QString& setting, int listColumn)
{
    ControllerForm& f = controllerForm();
    if (!KVXBas::SendSetCommand(setting))
        return false;
    f.SoftTextBox[std::size_t(listColumn)]->setText(QStringLiteral("Auto Set"));
    f.ChoiceBox[std::size_t(listColumn)]->setCurrentIndex(0);
    return !f.panelInSetMode();
}

}  // namespace

namespace Q7GetCommands {

void GetAmplitudeValue(int Index)
{
    if (getBlockFor(S::AMPT, Index, 0))
        readInto(QStringLiteral("REFLVL"), 0, PanelText::levelUnitText(rec().LevelUnit), rec().ReferenceLevel);
    if (getBlockFor(S::AMPT, Index, 1))
        indexShown("RANGE", 1, rec().RangeIndex, Labels::Range);
    if (getBlockFor(S::AMPT, Index, 2))
        indexShown("UNIT", 2, rec().LevelUnit, Labels::Unit);
    if (getBlockFor(S::AMPT, Index, 3))
        readInto(QStringLiteral("REFLVLOFFS"), 3, QStringLiteral("dB"), rec().ReferenceLevelOffset);
    if (getBlockFor(S::AMPT, Index, 4))
        indexShown("RFINPUT", 4, rec().RFInput, Labels::RFInput);
}

void GetBWValue(int Index)
{
    if (getBlockFor(S::BW, Index, 0))
        indexShown("RBW", 0, rec().RBWIndex, Labels::RBW);
    if (blockFor(S::BW, Index, 1) && automaticBandwidth(QStringLiteral("RBW,0"), 0)) {
        // The list already shows "Auto": only the value box gets the label.
        const std::optional<double> n = readInto(QStringLiteral("RBW"), 1, QString(), rec().RBWIndex);
        if (const std::optional<QString> label = n ? PanelText::labelFor(Labels::RBW, *n) : std::nullopt)
            controllerForm().SoftTextBox[1]->setText(*label);
    }
    if (getBlockFor(S::BW, Index, 2))
        videoBandwidthShown(2);
    if (blockFor(S::BW, Index, 3) && automaticBandwidth(QStringLiteral("VBW,0"), 2)) {
        const std::optional<double> v = readInto(QStringLiteral("VBW"), 3, QString(), rec().VBWIndex);
        const std::optional<quint8> n = v ? vb::ToByte(*v) : std::nullopt;
        if (const std::optional<QString> label = n ? PanelText::labelFor(Labels::VBW, *n) : std::nullopt)
            controllerForm().SoftTextBox[3]->setText(*label);
    }
}

void GetTraceValue(int Index)
{
    if (getBlockFor(S::TRACE, Index, 0)) {
        // The conversion comes before the store: a value beyond 16 bits
        // leaves the record as it was.
        if (const std::optional<double> v = readShown(QStringLiteral("TRACEMODE"), 0, QString()))
            if (const std::optional<qint16> n = vb::ToInt16(*v)) {
                rec().TraceMode = *n;
                showLabel(Labels::TraceMode, 0, *n);
            }
    }
    if (getBlockFor(S::TRACE, Index, 1)) {
        if (const std::optional<double> v = readShown(QStringLiteral("TRACEDET"), 1, QString()))
            if (const std::optional<quint8> n = vb::ToByte(*v)) {
                rec().TraceDetector = *n;
                showLabel(Labels::TraceDetector, 1, *n);
            }
    }
}

}  // namespace Q7GetCommands
