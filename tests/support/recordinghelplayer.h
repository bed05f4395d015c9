#pragma once
// A help layer that records every call in order and answers from a script.
// It installs itself as the process-wide layer while it lives, so windows'
// F1 handlers and launchers made anywhere reach it. Nothing is ever started.
#include "services/HelpLayer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace testsupport {

class RecordingHelpLayer : public HelpLayer {
public:
    struct ViewerCall {
        QString kind;  // "html" or "winhelp"
        QWidget* parent;
        QString source;
        qint32 command;
        qint32 data;
    };

    // privateFolder: where redirect pages go (a test's temporary folder).
    explicit RecordingHelpLayer(const QString& privateFolder);
    ~RecordingHelpLayer() override;
    RecordingHelpLayer(const RecordingHelpLayer&) = delete;
    RecordingHelpLayer& operator=(const RecordingHelpLayer&) = delete;

    // Scripted answers.
    qint64 htmlHelpResult = 1;
    qint32 winHelpResult = 1;
    bool online = true;
    qint32 modemFlag = 0;
    bool connectionAnswers = true;
    bool offerBrowser = false;
    // Navigate calls (counted over all browsers) that fail.
    int navigateFailures = 0;

    QList<ViewerCall> viewerCalls;
    // Every call in order: "html <source> <command> <data>", "winhelp ...",
    // "online", "check <url>", "open <page>", "browser", "navigate <url>",
    // "top", "quit".
    QStringList log;
    QStringList openedPages;

    qint64 htmlHelp(QWidget* parent, const QString& source, qint32 command, qint32 data) override;
    qint32 winHelp(QWidget* parent, const QString& source, qint32 command, qint32 data) override;
    bool connectedState(qint32& modem) override;
    bool checkConnection(const QString& url) override;
    void shellOpen(const QString& page) override;
    QString privateFolder() override { return m_privateFolder; }
    std::unique_ptr<HelpBrowser> createBrowser() override;

private:
    QString m_privateFolder;
};

}  // namespace testsupport
