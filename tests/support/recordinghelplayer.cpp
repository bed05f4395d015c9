/*
 * Records help calls by appending a readable line to log, and to viewerCalls or openedPages where
 * they apply, and answers from the scripted fields. The layer installs itself in its constructor
 * and uninstalls in its destructor, and browsers it creates report into the same log.
 */
#include "tests/support/recordinghelplayer.h"

namespace testsupport {
namespace {

class RecordingBrowser : public HelpBrowser {
public:
    explicit RecordingBrowser(RecordingHelpLayer& layer) : m_layer(layer) {}
    bool Navigate(const QString& url) override
    {
        m_layer.log.append(QStringLiteral("navigate ") + url);
        // The failure count lives on the layer, so it is shared by every browser made; with 2, the
        // first two navigations fail and later ones succeed.
        if (m_layer.navigateFailures > 0) {
            --m_layer.navigateFailures;
            return false;
        }
        return true;
    }
    void BringToTop() override { m_layer.log.append(QStringLiteral("top")); }
    void Quit() override { m_layer.log.append(QStringLiteral("quit")); }

private:
    RecordingHelpLayer& m_layer;
};

// Example: kind "html", source "a.chm", command 1 and data 0 give "html a.chm 1 0".
QString describe(const QString& kind, const QString& source, qint32 command, qint32 data)
{
    return kind + u' ' + source + u' ' + QString::number(command) + u' ' + QString::number(data);
}

}  // namespace

RecordingHelpLayer::RecordingHelpLayer(const QString& privateFolder) : m_privateFolder(privateFolder)
{
    setHelpLayer(this);
}

RecordingHelpLayer::~RecordingHelpLayer() { setHelpLayer(nullptr); }

qint64 RecordingHelpLayer::htmlHelp(QWidget* parent, const QString& source, qint32 command, qint32 data)
{
    viewerCalls.append({QStringLiteral("html"), parent, source, command, data});
    log.append(describe(QStringLiteral("html"), source, command, data));
    return htmlHelpResult;
}

qint32 RecordingHelpLayer::winHelp(QWidget* parent, const QString& source, qint32 command, qint32 data)
{
    viewerCalls.append({QStringLiteral("winhelp"), parent, source, command, data});
    log.append(describe(QStringLiteral("winhelp"), source, command, data));
    return winHelpResult;
}

bool RecordingHelpLayer::connectedState(qint32& modem)
{
    log.append(QStringLiteral("online"));
    // The out parameter is set from modemFlag whatever online says.
    modem = modemFlag;
    return online;
}

bool RecordingHelpLayer::checkConnection(const QString& url)
{
    log.append(QStringLiteral("check ") + url);
    return connectionAnswers;
}

void RecordingHelpLayer::shellOpen(const QString& page)
{
    log.append(QStringLiteral("open ") + page);
    openedPages.append(page);
}

std::unique_ptr<HelpBrowser> RecordingHelpLayer::createBrowser()
{
    // Logged before the check, so a refused browser still leaves "browser" in the log.
    log.append(QStringLiteral("browser"));
    if (!offerBrowser)
        return nullptr;
    return std::make_unique<RecordingBrowser>(*this);
}

}  // namespace testsupport
