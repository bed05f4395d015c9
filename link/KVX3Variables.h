#pragma once
// The instrument settings record: what this program last sent to or read
// from the instrument, the last results the menus show, the flags the link
// and the front panel share, and the two stopwatches of the protocol
// time-outs. One instance per process, KVX3Variables::Settings; every field
// keeps its declared width (Integer 16-bit, Byte 8-bit unsigned, Double).
// A value-initialised record is the start state, so a test puts everything
// back with `KVX3Variables::Settings = InstrumentSettings{};`.
// Frequencies and spans in Hz, times in seconds, levels in the chosen unit.
// Shared without locks: GUI thread only, one exchange at a time.
//
// The diagnostic log of the record is KVX3Variables::RootDebugger
// (services/RootDebuggerHolder.h), unset until first used.
#include "platform/timerlib.h"
#include "services/RootDebuggerHolder.h"

#include <QString>
#include <QtGlobal>
#include <array>

struct InstrumentSettings {
    // Enumeration constants: each equals its position.
    static constexpr std::array<qint16, 5> DetectorCodes{0, 1, 2, 3, 4};
    static constexpr std::array<qint16, 8> LevelUnitCodes{0, 1, 2, 3, 4, 5, 6, 7};
    static constexpr std::array<qint16, 9> RangeCodes{0, 1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr std::array<qint16, 4> TriggerSourceCodes{0, 1, 2, 3};
    static constexpr std::array<qint16, 5> TraceModeCodes{0, 1, 2, 3, 4};
    static constexpr std::array<qint16, 4> StandardCodes{0, 1, 2, 3};
    static constexpr qint16 TDMAStandardCode = 1;
    static constexpr std::array<qint16, 3> DTFModeCodes{0, 1, 2};

    // The instrument accepted "REMOTE"; while false no status message shows.
    bool RemoteModeActive = false;
    // Cancel was pressed while dialling.
    bool CancelPressed = false;
    // The trace graph is zoomed; the x axis is then left alone.
    bool GraphZoomActive = false;
    qint16 InstrumentModelNumber = 0;
    double InstrumentSerialNumber = 0;
    // "DYNRANGE": 0 low distortion, non-zero low noise.
    quint8 DynamicRange = 0;
    // The trigger source is external (rise or fall).
    bool ExtTriggerActive = false;
    double Span = 0;  // Hz; 0 is zero span
    double CenterFrequency = 0;  // Hz
    double FrequencyOffset = 0;  // Hz ("FREQOFFS")
    double LevelUnit = 0;  // unit index ("UNIT") 0-7: dBm ... V, W
    double ReferenceLevel = 0;  // in the current unit ("REFLVL")
    double RangeIndex = 0;  // display range index ("RANGE")
    double SweepTime = 0;  // s ("SWPTIME")
    // Detector index ("TRACEDET") 0-4: auto peak, min peak, max peak, sample, RMS.
    quint8 TraceDetector = 0;
    double TriggerDelay = 0;  // s ("TRIGDEL")
    double TriggerLevel = 0;  // level of the trigger line on the graph
    double ReferenceLevelOffset = 0;  // dB ("REFLVLOFFS")
    double RFInput = 0;  // 0 is 50 Ohm, 1 is 75 Ohm ("RFINPUT")
    double RBWIndex = 0;  // "RBW", 0 is Auto
    double VBWIndex = 0;  // "VBW", 0 is Auto
    double SweepContinuous = 0;  // "SWPCONT": 0 single, 1 continuous
    qint16 TriggerSource = 0;  // "TRIGSRC" 0-3: free run, video, ext. rise, ext. fall
    qint16 TraceMode = 0;  // "TRACEMODE" 0-4
    qint16 ChannelPowerStandard = 0;  // "CHPWRSTD"
    double ChannelPowerResult = 0;
    qint16 ChannelPowerUnit = 0;  // "CHPWRUNIT" 0-2: dBm, dBmV, dBuV
    double ChannelPowerBandwidth = 0;  // Hz ("CHPWRBW")
    qint16 OBWStandard = 0;  // "OBWSTD"
    double OBWResult = 0;  // Hz
    double OBWChannelBandwidth = 0;  // Hz ("OBWCHBW")
    double OBWSavedResult = 0;  // copy of OBWResult for the trace file
    qint16 TDMAStandard = 0;  // "TDMASTD"
    double TDMAMeasTime = 0;  // s ("MEASTIME")
    double TDMAPowerResult = 0;
    qint16 DTFMode = 0;  // "DTFMODE": 0 DTF, 1 reflection, 2 spectrum
    double CableLength = 0;  // in LengthUnit ("CABLELEN")
    QString LengthUnit;  // "LENUNIT"
    // A mode button has just switched to the analyzer; the FREQ key then
    // skips its power-sensor check once.
    bool ModeSwitchPending = false;
    QString MarkerModeText;  // "MARKMODE" as answered
    QString MeasModeText;  // "MEAS" as answered
    bool MarkerActive = false;
    bool DeltaActive = false;
    double TraceMinimum = 0;  // scratch of the trace scaling
    double TraceMaximum = 0;
    // The last complex trace: 301 levels, then 301 phases, raw units.
    std::array<double, 602> CTraceData{};
    // Answer and wait time-outs; restarted by every line read.
    platform::StopWatch StopWatch;
    // The socket's receive window and the binary waits.
    platform::StopWatch ReceiveStopWatch;
    qint16 AverageCount = 0;  // "AVGCOUNT" of a script
    bool CTraceTransferActive = false;
    bool CTraceRerequested = false;
    // The last command exchange sent "WAIT"; line reads wait 2 x SweepTime longer.
    bool WaitCommandActive = false;
    // Status messages are suppressed (a script's frequency scan).
    bool InstrumentErrorsMuted = false;
    // Visits of FREQ, SPAN, AMPT, BW, SWEEP, TRACE, MEAS, MARKER,
    // TRACKINGGEN, POWER, CHANNELPOWER, OCCBANDWIDTH, TDMAPOWER, DTF.
    std::array<qint16, 14> MenuVisitCount{};
};

namespace KVX3Variables {

extern InstrumentSettings Settings;

// Counts a visit of the menu (exact, case-sensitive name); true from the
// second visit on. Unknown names count nothing and give false. A counter at
// 32767 stays there. Never reset while the program runs.
bool MenuVisitedBefore(const QString& MenuName);

// "dBm", "dBmV" or "dBuV" for the channel-power unit index 0-2 when Mode is
// "CHNPWR"; otherwise empty.
QString GetChannelPowerUnitText(qint16 UnitIndex, const QString& Mode);

}  // namespace KVX3Variables
