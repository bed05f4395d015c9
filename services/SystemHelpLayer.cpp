#include "services/SystemHelpLayer.h"

#include <QFileInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUrl>

namespace {

// The topic commands of HTML help that the viewer can honour.
constexpr qint32 kDisplayTopic = 0;
constexpr qint32 kDisplaySearch = 3;
constexpr qint32 kHelpContext = 15;
constexpr int kConnectionCheckMs = 3000;

}  // namespace

ProcessStarter ProcessStarter::system()
{
    ProcessStarter s;
    s.start = [](const QString& program, const QStringList& arguments, qint64* pid) {
        return QProcess::startDetached(program, arguments, QString(), pid);
    };
    s.findExecutable = [](const QString& name) { return QStandardPaths::findExecutable(name); };
    return s;
}

SystemHelpLayer::SystemHelpLayer(ProcessStarter starter) : m_starter(std::move(starter)) {}

qint64 SystemHelpLayer::htmlHelp(QWidget*, const QString& source, qint32 command, qint32 data)
{
    // The viewer takes the file alone; a window name has no meaning to it.
    const QString file = source.section(u'>', 0, 0);
    if (!QFileInfo(file).isFile())
        return 0;
    QStringList arguments;
    if (command == kHelpContext)
        arguments << QStringLiteral("--contextid=") + QString::number(data) << file;
    else if (command >= kDisplayTopic && command <= kDisplaySearch)
        arguments << file;
    else
        return 0;
    const QString viewer = m_starter.findExecutable(QStringLiteral("xchm"));
    if (viewer.isEmpty())
        return 0;
    return m_starter.start(viewer, arguments, nullptr) ? 1 : 0;
}

qint32 SystemHelpLayer::winHelp(QWidget*, const QString&, qint32, qint32)
{
    // No viewer for the old help format exists here.
    return 0;
}

bool SystemHelpLayer::connectedState(qint32& modemFlag)
{
    modemFlag = 0;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& ni : interfaces) {
        const auto flags = ni.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack) && !ni.addressEntries().isEmpty())
            return true;
    }
    return false;
}

bool SystemHelpLayer::checkConnection(const QString& url)
{
    const QUrl parsed(url);
    if (parsed.host().isEmpty())
        return false;
    QTcpSocket socket;
    socket.connectToHost(parsed.host(), static_cast<quint16>(parsed.port(80)));
    const bool ok = socket.waitForConnected(kConnectionCheckMs);
    socket.abort();
    return ok;
}

void SystemHelpLayer::shellOpen(const QString& page)
{
    const QString opener = m_starter.findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        m_starter.start(opener, {page}, nullptr);
}

QString SystemHelpLayer::privateFolder()
{
    // $XDG_RUNTIME_DIR, or a folder of mode 0700 that Qt makes when it is unset.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

std::unique_ptr<HelpBrowser> SystemHelpLayer::createBrowser()
{
    // No browser here can be driven from outside; pages open through xdg-open.
    return nullptr;
}
