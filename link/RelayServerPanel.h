#pragma once
// What the relay server window uses of the front panel: its caption (the
// relay shows its listening port and instrument rate there too), the Run on
// Startup check mark, whether the program runs in server mode, and ending
// the program at once. The front panel implements it and registers itself;
// while none is registered a stand-in keeps the caption and reports neither
// mark nor server mode. GUI thread only.
#include <QString>

class RelayServerPanel {
public:
    virtual ~RelayServerPanel() = default;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    // Utility > "Run on Startup" is checked.
    virtual bool runOnStartup() const = 0;
    // The command line holds "SERVER": closing the relay ends the program.
    virtual bool serverMode() const = 0;
    // Ends the program without the shutdown question or unload handlers.
    virtual void endProgram() = 0;
};

// The registered front panel, or the stand-in when none is.
RelayServerPanel& relayServerPanel();
void setRelayServerPanel(RelayServerPanel* panel);
