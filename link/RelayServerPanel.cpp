#include "link/RelayServerPanel.h"

namespace {

class StandInPanel final : public RelayServerPanel {
public:
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override { m_caption = caption; }
    bool runOnStartup() const override { return false; }
    bool serverMode() const override { return false; }
    void endProgram() override {}

private:
    QString m_caption;
};

RelayServerPanel* g_panel = nullptr;

}  // namespace

RelayServerPanel& relayServerPanel()
{
    static StandInPanel standIn;
    return g_panel ? *g_panel : standIn;
}

void setRelayServerPanel(RelayServerPanel* panel) { g_panel = panel; }
