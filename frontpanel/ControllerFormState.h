#pragma once
// The front panel's public state: the shared variables that every window and
// module of Panelcast reads and writes by name, and the constants that name
// the hard-key menus and the measurement modes. The connection kinds and the
// link's flags (ConnectionState, isConnected, ErrorFlag, BinaryModeActive)
// are the protocol layer's part of it, declared there and inherited here.
//
// The state is a plain base of the front-panel window, so a test puts it back
// to its start values with ControllerForm::resetState(). A value-initialised
// instance is the start state. GUI thread only.
#include "link/KVXBas.h"
#include "platform/autonew.h"
#include "platform/formsdate.h"
#include "platform/timerlib.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

class DebugIf;

struct ControllerFormState : KVXBasPanelState {
    // Menu ids: the value of State while that menu's soft-key panel is shown.
    static constexpr qint16 AMPT = 1;
    static constexpr qint16 SPAN = 2;
    static constexpr qint16 Freq = 3;
    static constexpr qint16 BW = 4;
    static constexpr qint16 SWEEP = 5;
    static constexpr qint16 TRACE = 6;
    static constexpr qint16 MEAS = 7;
    static constexpr qint16 Marker = 8;
    static constexpr qint16 TRACKINGGEN = 9;
    static constexpr qint16 POWER = 10;
    static constexpr qint16 CHNPOWER = 11;
    static constexpr qint16 OCCBW = 12;
    static constexpr qint16 TDMA = 13;
    static constexpr qint16 DISTFAULT = 14;
    static constexpr qint16 MEAS_TRD = 71;
    static constexpr qint16 MEAS_LLINES = 72;

    // Measurement modes: the value of InstrumentMode, also the instrument's
    // own mode codes.
    static constexpr qint16 ANALYZER = 1;
    static constexpr qint16 TRACKINGGENERATOR = 2;
    static constexpr qint16 POWERSENSOR = 3;
    static constexpr qint16 CHANNELPOWER = 4;
    static constexpr qint16 OCCBANDWIDTH = 5;
    static constexpr qint16 TDMAPOWERMODE = 6;
    static constexpr qint16 DISTTOFAULTMEASURE = 7;
    static constexpr qint16 RECEIVER = 8;

    // Start of the connection clock as a forms Date (days; fraction = time of
    // day). 0 until a connection starts, so the clock shows the time of day.
    platform::FormsDate StartT = 0;
    // Menu id of the soft-key panel shown; 0 when none.
    qint16 State = 0;
    // Declared for the panel's disconnect button; nothing writes it.
    float UserAnswer = 0;
    // The immediate-connect button started the current connection attempt.
    bool immConnectState = false;
    // Current measurement mode.
    qint16 InstrumentMode = ANALYZER;
    // Running flag of the continuous view and file playback; clearing it asks
    // their loops to stop.
    bool STOPFlag = false;
    // x of marker 1 from the last marker read (Hz, or s in zero span).
    double MarkerValue = 0;
    // Value of the delta marker from the last delta read.
    double DeltaValue = 0;
    // Span in Hz before the last span change.
    double LastSpan = 0;
    // Every trace or power reading read is also written to the trace file.
    bool RecordDataFlag = false;
    // Path of the current recording or data file.
    QString DataFileName;
    // x values and levels of the trace loaded from a file (empty: no array).
    QList<double> DataXAxisArrayToLoad;
    QList<double> DataValArrayToLoad;
    bool ContinuosLoopActive = false;
    // The instrument sweeps once per trigger, so a trace read starts a sweep.
    bool SingleSweepModeActive = false;
    // Recording interval chosen in the recording window.
    double RecordTimeValue = 0;
    // A choice-list entry was picked, so Enter is accepted with an empty box.
    bool ChoiceBoxActivated = false;
    // The special-measurement window is open.
    bool isSpecMeas = false;
    // The loaded trace file holds linear percent values not written by us.
    bool isTracewellLinFile = false;
    // The loaded trace file holds linear percent values.
    bool IsLINValued = false;
    // x value of every point of the trace last drawn, and that trace's row
    // number at every point (the waterfall's time axis). Always the same
    // length: resize them only through resizeXYVectors. Empty: no array yet.
    QList<double> XVector;
    QList<double> YVector;
    // Row of the current trace in the waterfall history. 32-bit, so that a
    // continuous view or recording runs past 32767 traces.
    qint32 YVectorVal = 0;
    // Debug switch; STAT holds the command-line test of start-up. Created on
    // first use and renewed by start-up.
    platform::AutoNew<DebugIf> DebugIt;
    // Pacing timer object of the continuous view; nothing handles its event.
    // Renewed by start-up.
    std::unique_ptr<platform::TimerObject> X2 = std::make_unique<platform::TimerObject>();

    // Menu id shown before State; 0 at start-up (written by the soft-key panel).
    qint16 PreviousState = 0;

    // Resizes XVector and YVector together to points 0..upperBound, keeping
    // the values they hold (new points are 0). upperBound < 0 empties both.
    void resizeXYVectors(qsizetype upperBound);
};

// The constants' values are part of the settings files and the menu ids of
// the soft-key panel; the compiler holds them.
static_assert(ControllerFormState::AMPT == 1);
static_assert(ControllerFormState::SPAN == 2);
static_assert(ControllerFormState::Freq == 3);
static_assert(ControllerFormState::BW == 4);
static_assert(ControllerFormState::SWEEP == 5);
static_assert(ControllerFormState::TRACE == 6);
static_assert(ControllerFormState::MEAS == 7);
static_assert(ControllerFormState::Marker == 8);
static_assert(ControllerFormState::TRACKINGGEN == 9);
static_assert(ControllerFormState::POWER == 10);
static_assert(ControllerFormState::CHNPOWER == 11);
static_assert(ControllerFormState::OCCBW == 12);
static_assert(ControllerFormState::TDMA == 13);
static_assert(ControllerFormState::DISTFAULT == 14);
static_assert(ControllerFormState::MEAS_TRD == 71);
static_assert(ControllerFormState::MEAS_LLINES == 72);
static_assert(ControllerFormState::ANALYZER == 1);
static_assert(ControllerFormState::TRACKINGGENERATOR == 2);
static_assert(ControllerFormState::POWERSENSOR == 3);
static_assert(ControllerFormState::CHANNELPOWER == 4);
static_assert(ControllerFormState::OCCBANDWIDTH == 5);
static_assert(ControllerFormState::TDMAPOWERMODE == 6);
static_assert(ControllerFormState::DISTTOFAULTMEASURE == 7);
static_assert(ControllerFormState::RECEIVER == 8);
static_assert(ControllerFormState::DIRECTCON == 1);
static_assert(ControllerFormState::MODEMCON == 2);
static_assert(ControllerFormState::GSMCON == 3);
static_assert(ControllerFormState::TCPCON == 4);
static_assert(ControllerFormState::MODEMGSMCON == 6);
static_assert(ControllerFormState::GSMMODEMCON == 7);
