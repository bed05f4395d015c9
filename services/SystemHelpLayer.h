#pragma once
// The help layer of the running program: compiled help opens in xchm at the
// context id, web pages in the desktop's browser through xdg-open. Programs
// start detached from an argument list, never through a shell, and only when
// both the viewer and the file exist, so a missing one never hangs the caller.
// GUI thread only.
#include "services/HelpLayer.h"

#include <QStringList>
#include <functional>

// Starts programs; tests replace it to record the exact command lines.
struct ProcessStarter {
    // Starts the program without waiting for it; false when it did not start.
    // The process id goes to pid when it is given.
    std::function<bool(const QString& program, const QStringList& arguments, qint64* pid)> start;
    // The full path of an executable on the search path, empty when missing.
    std::function<QString(const QString& name)> findExecutable;

    static ProcessStarter system();
};

class SystemHelpLayer : public HelpLayer {
public:
    explicit SystemHelpLayer(ProcessStarter starter = ProcessStarter::system());

    qint64 htmlHelp(QWidget* parent, const QString& source, qint32 command, qint32 data) override;
    qint32 winHelp(QWidget* parent, const QString& source, qint32 command, qint32 data) override;
    bool connectedState(qint32& modemFlag) override;
    bool checkConnection(const QString& url) override;
    void shellOpen(const QString& page) override;
    QString privateFolder() override;
    std::unique_ptr<HelpBrowser> createBrowser() override;

private:
    ProcessStarter m_starter;
};
