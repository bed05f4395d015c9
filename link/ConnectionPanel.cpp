#include "link/ConnectionPanel.h"

namespace {

// Keeps the state of a program part that runs without a front panel.
class DetachedPanel : public ConnectionPanel {
public:
    KVXBasPanelState& linkState() override { return m_state; }
    qint16 openMenu() const override { return m_menu; }
    void setOpenMenu(qint16 menuId) override { m_menu = menuId; }
    qint16 instrumentMode() const override { return m_mode; }
    void setInstrumentMode(qint16 mode) override { m_mode = mode; }
    bool immediateConnect() const override { return m_immediate; }
    void setImmediateConnect(bool on) override { m_immediate = on; }
    void hideImmediateConnect() override {}
    bool continuousViewRunning() const override { return false; }
    void setSingleSweepMode(bool) override {}
    void startClock() override {}
    void stopClock() override {}
    void showClockZero() override {}
    void deselectModeOptions() override {}
    void checkModeOption(qint16) override {}
    void setCenterLabel(const QString&) override {}
    void setSpanLabel(const QString&) override {}
    // Mirrors the connected look's State = Freq, so code that tests the open menu sees the FREQ
    // menu.
    void showConnected() override { m_menu = PanelIds::Freq; }
    void setConnectedMenus(bool) override {}
    void fillFrequencyFields() override {}
    void hideOnlinePicture() override {}
    // Disconnected means State 0, no menu open.
    void showDisconnected() override { m_menu = 0; }
    void setButtonsStatus(qint16) override {}
    void readFirstTrace() override {}

private:
    KVXBasPanelState m_state;
    qint16 m_menu = 0;
    qint16 m_mode = PanelIds::ANALYZER;
    bool m_immediate = false;
};

DetachedPanel g_detached;
ConnectionPanel* g_panel = nullptr;

}  // namespace

ConnectionPanel& connectionPanel() { return g_panel ? *g_panel : g_detached; }

void setConnectionPanel(ConnectionPanel* panel) { g_panel = panel; }
