#pragma once
// What the connection sequences (connection window, TCP client dialog,
// identification, disconnect) use of the front panel: the link's share of
// its state, the open menu and measurement mode, the clock, the mode option
// buttons, the two value labels, the connected and disconnected looks and
// the first trace read. The front panel implements it and registers itself;
// while none is registered a stand-in keeps the state and shows nothing.
// GUI thread only.
#include "link/KVXBas.h"

#include <QString>
#include <QtGlobal>

// The front panel's menu id of the FREQ menu and the measurement modes
// (also the instrument's own "MEAS" codes); the front panel's constants must
// equal them.
namespace PanelIds {
inline constexpr qint16 Freq = 3;
inline constexpr qint16 ANALYZER = 1;
inline constexpr qint16 TRACKINGGENERATOR = 2;
inline constexpr qint16 POWERSENSOR = 3;
inline constexpr qint16 CHANNELPOWER = 4;
inline constexpr qint16 OCCBANDWIDTH = 5;
inline constexpr qint16 TDMAPOWERMODE = 6;
inline constexpr qint16 DISTTOFAULTMEASURE = 7;
}  // namespace PanelIds

class ConnectionPanel {
public:
    virtual ~ConnectionPanel() = default;

    // ConnectionState, isConnected, ErrorFlag.
    virtual KVXBasPanelState& linkState() = 0;
    // The menu id of the soft-key panel shown (State); 0 for none.
    virtual qint16 openMenu() const = 0;
    virtual void setOpenMenu(qint16 menuId) = 0;
    virtual qint16 instrumentMode() const = 0;
    virtual void setInstrumentMode(qint16 mode) = 0;
    // The immediate-connect button started the current attempt: the
    // Connection menu lays the window out without showing it.
    virtual bool immediateConnect() const = 0;
    virtual void setImmediateConnect(bool on) = 0;
    // Hides the immediate-connect button.
    virtual void hideImmediateConnect() = 0;
    virtual bool continuousViewRunning() const = 0;
    virtual void setSingleSweepMode(bool on) = 0;

    // The connection clock: start takes the start time now and runs the
    // one-second display; stop halts it; zero shows "00:00:00".
    virtual void startClock() = 0;
    virtual void stopClock() = 0;
    virtual void showClockZero() = 0;

    // Unchecks the power-sensor, channel-power, occupied-bandwidth, TDMA
    // and distance-to-fault option buttons.
    virtual void deselectModeOptions() = 0;
    // Checks the option button of a measurement mode (its handler runs).
    virtual void checkModeOption(qint16 mode) = 0;
    virtual void setCenterLabel(const QString& text) = 0;
    virtual void setSpanLabel(const QString& text) = 0;

    // The identified instrument: connected pictures, soft keys and panel of
    // the FREQ menu, State = Freq, the set-up menu disabled, and with the
    // "BUTTON" command line the immediate-connect button hidden.
    virtual void showConnected() = 0;
    // Connection menu and data entries for a link that is up (true) or down.
    virtual void setConnectedMenus(bool connected) = 0;
    // Fills the FREQ menu's value boxes from the settings record.
    virtual void fillFrequencyFields() = 0;
    // The "online" picture is hidden after a failed identification.
    virtual void hideOnlinePicture() = 0;
    // After a disconnect: State 0, pictures hidden, the immediate-connect
    // button back with "BUTTON", menus visible, a running view stopped, the
    // graph's track mode back to cursors, default pointer.
    virtual void showDisconnected() = 0;
    // The hard keys' pictures with menuId active.
    virtual void setButtonsStatus(qint16 menuId) = 0;
    // The first trace read after a connection (all re-read flags off).
    virtual void readFirstTrace() = 0;
};

// The centre ("FREQ") and span ("SPAN") queries that feed the panel's two
// value labels, shared by the identification and the trace reads. On an
// answer: the record's CenterFrequency or Span := Val of it (Hz), the label
// shows it ("Center: 92.6 MHz", "Span: 10 MHz") and answer holds the text;
// true. Without one nothing changes; false. Pumps events while it waits.
bool readCenterForLabel(ConnectionPanel& panel, QString& answer);
bool readSpanForLabel(ConnectionPanel& panel, QString& answer);

// The registered front panel, or the stand-in when none is.
ConnectionPanel& connectionPanel();
void setConnectionPanel(ConnectionPanel* panel);
