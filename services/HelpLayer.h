#pragma once
// What the help launcher needs of the system: the help viewers, the network
// state, a web page opener, a private folder and an optional browser object.
// One process-wide layer serves every launcher; tests install a recording
// one. GUI thread only.
#include <QString>
#include <QtGlobal>
#include <memory>

class QWidget;

// A browser window that can be driven (navigated, raised, closed).
class HelpBrowser {
public:
    virtual ~HelpBrowser() = default;
    // False when the browser is gone (the user closed it).
    virtual bool Navigate(const QString& url) = 0;
    virtual void BringToTop() = 0;
    virtual void Quit() = 0;
};

class HelpLayer {
public:
    virtual ~HelpLayer() = default;

    // Opens a compiled HTML help file (an optional ">window" suffix allowed);
    // greater than 0 when a viewer was started.
    virtual qint64 htmlHelp(QWidget* parent, const QString& source, qint32 command, qint32 data) = 0;
    // 1 on success.
    virtual qint32 winHelp(QWidget* parent, const QString& source, qint32 command, qint32 data) = 0;
    // Whether the machine is online; modemFlag 1 means over a modem.
    virtual bool connectedState(qint32& modemFlag) = 0;
    // Whether the server of the URL answers.
    virtual bool checkConnection(const QString& url) = 0;
    // Opens a page in a new window of the user's browser.
    virtual void shellOpen(const QString& page) = 0;
    // A folder that only this user can write, for generated pages.
    virtual QString privateFolder() = 0;
    // A drivable browser, or none.
    virtual std::unique_ptr<HelpBrowser> createBrowser() = 0;
};

// The installed layer, or the system's own when none is installed.
HelpLayer& currentHelpLayer();
// Installs a layer the caller keeps alive; nullptr goes back to the system's.
void setHelpLayer(HelpLayer* layer);
