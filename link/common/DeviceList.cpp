/*
 * Reads from an INI settings file the names of the communication devices and, per device, numbered
 * setup commands. It also opens and closes the serial port those commands go to. Keys INIT1, INIT2
 * and so on are read in turn until a value that reads as the number 1 ends the run. Per command,
 * it gives the reply time limit and whether a reply is expected at all.
 */
#include "link/common/DeviceList.h"

#include "link/common/INIIO.h"
#include "platform/apperror.h"
#include "platform/runtime/TaggedValue.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/waits.h"

namespace DeviceList {
namespace {

QString iniValue(const QString& file, const QString& section, const QString& key)
{
    TaggedValue value;
    INIIO::INIValue(file, section, key, value, 1);
    return TaggedText::toText(value);
}

// The end marker is any text whose Val is 1, such as "1" or "1.0".
bool readsAsOne(const QString& text) { return vb::Val(text) == 1.0; }

QString initKey(int n) { return QStringLiteral("INIT") + QString::number(n); }

}  // namespace

// "NONE" stands first and the first device overwrites it; later devices are appended. Example:
// INIT1=A, INIT2=B, INIT3=1 gives [A, B]; INIT1=1 gives [NONE].
QStringList ReadCommunicationDevices(const QString& settingsIni)
{
    QStringList list{QStringLiteral("NONE")};
    platform::pumpEvents();
    for (int n = 1;; ++n) {
        const QString value = iniValue(settingsIni, QStringLiteral("DEVICES"), initKey(n));
        if (readsAsOne(value))
            break;
        if (list.last() != QLatin1String("NONE"))
            list.append(QString());
        list.last() = value;
    }
    platform::pumpEvents();
    return list;
}

std::optional<QString> InitCommand(const QString& settingsIni, const QString& device, int n)
{
    const QString value = iniValue(settingsIni, device, initKey(n));
    // The end marker gives nullopt, so callers stop at the first command number without a command.
    if (readsAsOne(value))
        return std::nullopt;
    return value;
}

bool IsNoReplyCommand(const QString& command)
{
    return command == QLatin1String("AT&W") || command == QLatin1String("ATQ1") || command == QLatin1String("AT&W0")
           || command == QLatin1String("AT&W1");
}

int ReplyLimitMs(const QString& command)
{
    // The attach command gets the longer limit; every other command gets kReplyLimitMs.
    return command == QLatin1String("AT+CGATT") ? kAttachReplyLimitMs : kReplyLimitMs;
}

void OpenSetUpPort(platform::SerialControl& port, const QString& portText, const QString& baudText)
{
    QString number = portText.toUpper();
    number.remove(QStringLiteral("COM"));
    // "com3" becomes 3; text that is no number gives 0.
    port.setCommPort(number.toInt());
    port.setDTREnable(true);
    port.setHandshaking(platform::SerialControl::comRTSXOnXOff);
    port.setInBufferSize(1024);
    port.setInputLen(0);
    port.setOutBufferSize(1024);
    port.setRThreshold(1);
    port.setRTSEnable(true);
    // A rate text of "9600 " gives "9600,N,8,1".
    port.setSettings(baudText.trimmed() + QStringLiteral(",N,8,1"));
    port.setSThreshold(1);
    port.setPortOpen(true);
}

// Errors while closing are swallowed, so cleanup paths can call it whether or not the port is
// open.
void ClosePortQuietly(platform::SerialControl& port)
{
    try {
        if (port.PortOpen())
            port.setPortOpen(false);
    } catch (const platform::AppError&) {
    }
}

}  // namespace DeviceList
