// Puts the settings record on the soft-key panel. On a menu name's first fill
// in the program's life it first asks the instrument for what the trace read
// does not re-read; later fills show the record as it stands.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "menus/PanelAction.h"
#include "menus/PanelFill.h"
#include "menus/PanelText.h"
#include "platform/lockablecombobox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waits.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using PanelFill::query;
using PanelFill::showEntry;
using PanelFill::showValue;
using PanelFill::store;
using PanelFill::storeText;

namespace {
const QString kHz = QStringLiteral("Hz");

// The leading number of a mode text as a list position.
double wholeNumberOf(const QString& text)
{
    // A text without a leading number gives -1, so it is never taken for list position 0.
    const std::optional<double> v = vb::TryVal(text);
    return v ? *v : -1;
}
}  // namespace

void ControllerForm::FillTextFields(const QString& buttonClicked)
{
    // The name is kept even when it matches none of the menus below, in which case only the busy
    // pointer and event pumping run.
    m_lastFilledMenu = buttonClicked;
    PanelAction::Scope action;
    setBusyPointer(true);
    platform::pumpEvents();
    FirstKeyClears = 1;
    // This is read once, so a single answer decides for every branch below whether the instrument
    // is asked again.
    const bool first = !KVX3Variables::MenuVisitedBefore(buttonClicked);
    InstrumentSettings& s = KVX3Variables::Settings;
    auto box = [this](int i) { return SoftTextBox[std::size_t(i)]; };
    auto list = [this](int i) { return ChoiceBox[std::size_t(i)]; };
    const QString& name = buttonClicked;

    if (name == QLatin1String("FREQ")) {
        showValue(box(0), s.CenterFrequency, kHz);
        showValue(box(1), s.Span, kHz);
        // Start and stop are derived from the record, not queried: center 100e6 and span 20e6 give
        // 90e6 and 110e6.
        showValue(box(2), s.CenterFrequency - s.Span / 2, kHz);
        showValue(box(3), s.CenterFrequency + s.Span / 2, kHz);
        // In the tracking-generator mode the offset is never asked for, and the stored value is
        // shown.
        if (first && InstrumentMode != TRACKINGGENERATOR)
            store(s.FrequencyOffset, query(QStringLiteral("FREQOFFS")));
        showValue(box(4), s.FrequencyOffset, kHz);
    } else if (name == QLatin1String("SPAN")) {
        showValue(box(0), s.Span, kHz);
    } else if (name == QLatin1String("AMPT")) {
        // In the level unit, as the REF LEVEL key reads it, and as a typed
        // level is taken.
        showValue(box(0), s.ReferenceLevel, PanelText::levelUnitText(s.LevelUnit));
        showEntry(list(1), s.RangeIndex);
        showEntry(list(2), s.LevelUnit);
        if (first)
            store(s.ReferenceLevelOffset, query(QStringLiteral("REFLVLOFFS")));
        showValue(box(3), s.ReferenceLevelOffset, QStringLiteral("dB"));
        if (first)
            store(s.RFInput, query(QStringLiteral("RFINPUT")));
        showEntry(list(4), s.RFInput);
    } else if (name == QLatin1String("BW")) {
        if (first)
            store(s.RBWIndex, query(QStringLiteral("RBW")));
        showEntry(list(0), s.RBWIndex);
        if (first)
            store(s.VBWIndex, query(QStringLiteral("VBW")));
        showEntry(list(2), s.VBWIndex);
    } else if (name == QLatin1String("SWEEP")) {
        showValue(box(0), s.SweepTime, QStringLiteral("s"));
        // On the first fill the caption follows the queried source: 1 gives TRIGGER LEVEL and any
        // other value TRIGGER DELAY. Later fills leave the caption unchanged.
        if (first) {
            store(s.SweepContinuous, query(QStringLiteral("SWPCONT")));
            showEntry(list(2), s.SweepContinuous);
            store(s.TriggerSource, query(QStringLiteral("TRIGSRC")));
            setSoftKeyCaption(4, s.TriggerSource == 1 ? QStringLiteral("TRIGGER\r\nLEVEL")
                                                      : QStringLiteral("TRIGGER\r\nDELAY"));
        } else {
            showEntry(list(2), s.SweepContinuous);
        }
        showEntry(list(3), s.TriggerSource);
        // This is derived on every fill from the stored source: only sources 2 and 3 count as an
        // external trigger.
        s.ExtTriggerActive = s.TriggerSource == 2 || s.TriggerSource == 3;
    } else if (name == QLatin1String("TRACE")) {
        if (first)
            store(s.TraceMode, query(QStringLiteral("TRACEMODE")));
        showEntry(list(0), s.TraceMode);
        showEntry(list(1), s.TraceDetector);
    } else if (name == QLatin1String("MARKER")) {
        // The boxes copy the labels without their prefixes, so "Marker: 1.5 MHz" shows as "1.5
        // MHz".
        box(0)->setText(MarkerLabel->text().remove(QStringLiteral("Marker: ")));
        box(1)->setText(DeltaLabel->text().remove(QStringLiteral("Delta: ")));
        if (first) {
            storeText(s.MarkerModeText, query(QStringLiteral("MARKMODE")));
            const std::optional<QString> on = query(QStringLiteral("MARK1ON"));
            // MarkerActive changes only when the query answered, and the mode list is set only for
            // a non-empty answer. On later fills the mode list is not touched.
            if (on)
                s.MarkerActive = vb::Val(*on) != 0;
            if (on && !on->isEmpty())
                showEntry(list(2), wholeNumberOf(s.MarkerModeText));
        }
    } else if (name == QLatin1String("MEAS")) {
        if (first)
            storeText(s.MeasModeText, query(QStringLiteral("MEAS")));
        // Unlike the marker list, this list is set on every fill from the stored mode text.
        showEntry(list(0), wholeNumberOf(s.MeasModeText));
    } else if (name == QLatin1String("CHANNELPOWER")) {
        if (first) {
            store(s.ChannelPowerStandard, query(QStringLiteral("CHPWRSTD")));
            // The instrument needs this pause after the standard's query;
            // nothing else may run meanwhile.
            platform::sleepMs(500);
            store(s.ChannelPowerResult, query(QStringLiteral("CHPWR")));
            store(s.ChannelPowerUnit, query(QStringLiteral("CHPWRUNIT")));
            store(s.ChannelPowerBandwidth, query(QStringLiteral("CHPWRBW")));
        }
        // The result's unit text comes from the stored unit code, so a changed unit changes the
        // shown suffix.
        showValue(box(0), s.ChannelPowerResult,
                  KVX3Variables::GetChannelPowerUnitText(s.ChannelPowerUnit, QStringLiteral("CHNPWR")));
        showEntry(list(1), s.ChannelPowerStandard);
        showEntry(list(2), s.ChannelPowerUnit);
        showValue(box(3), s.ChannelPowerBandwidth, kHz);
    } else if (name == QLatin1String("OCCBANDWIDTH")) {
        if (first) {
            store(s.OBWStandard, query(QStringLiteral("OBWSTD")));
            const std::optional<QString> obw = query(QStringLiteral("OBW"));
            store(s.OBWResult, obw);
            // The saved result is copied only when the query answered, so a failed query keeps the
            // earlier saved result.
            if (obw)
                s.OBWSavedResult = s.OBWResult;
            store(s.OBWChannelBandwidth, query(QStringLiteral("OBWCHBW")));
        }
        showValue(box(0), s.OBWResult, kHz);
        showEntry(list(1), s.OBWStandard);
        showValue(box(2), s.OBWChannelBandwidth, kHz);
    } else if (name == QLatin1String("TDMAPOWER")) {
        if (first) {
            store(s.TDMAStandard, query(QStringLiteral("TDMASTD")));
            store(s.TDMAMeasTime, query(QStringLiteral("MEASTIME")));
            store(s.TDMAPowerResult, query(QStringLiteral("TDMAPWR")));
        }
        showValue(box(0), s.TDMAPowerResult, QStringLiteral("dBm"));
        showEntry(list(1), s.TDMAStandard);
        showValue(box(2), s.TDMAMeasTime, QStringLiteral("s"));
    } else if (name == QLatin1String("DTF")) {
        if (first) {
            store(s.DTFMode, query(QStringLiteral("DTFMODE")));
            // Only the distance-to-fault mode itself knows a cable length.
            if (s.DTFMode == InstrumentSettings::DTFModeCodes[0])
                store(s.CableLength, query(QStringLiteral("CABLELEN")));
        }
        // Box 0 stays empty: the record holds no cable model; its soft key
        // reads it.
        showValue(box(1), s.CableLength, QStringLiteral("m"));
        showEntry(list(2), s.DTFMode);
        // The unit is shown as stored, without conversion.
        box(3)->setText(s.LengthUnit);
    }
    // The busy pointer covers every query above, including the half-second pause, and is cleared
    // only here.
    setBusyPointer(false);
    platform::pumpEvents();
}
