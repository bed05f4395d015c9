/*
 * Opens, reads, writes and closes serial ports through a SerialControl the caller passes in, and
 * lists the machine's serial ports from the registry. OpenComPortByName turns the user's port and
 * baud texts into numbers, raising AppError on a type mismatch or an overflow. It then calls
 * OpenComPort, which reports a port that is already open or cannot be opened with a message box
 * and false. ReadComPort returns data only after a receive event and the gather pause.
 */
#include "link/common/RS232Ops.h"

#include "link/common/cRegistry.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/runtime/TaggedValue.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"

namespace RS232Ops {
namespace {

// The runtime's own failures of an implicit conversion.
constexpr qint32 kOverflow = 6;
constexpr qint32 kTypeMismatch = 13;
const QString kSource = QStringLiteral("RS232Ops");

// The gather between a receive event and Input: keeps a status line and its
// value line together in one send of the relay.
constexpr int kGatherMs = 100;

// Reads the text left once "COM" is removed: "3" gives 3; a text with no number raises type
// mismatch; "70000" does not fit 16 bits and raises overflow.
qint16 toPortNumber(const QString& text)
{
    const std::optional<double> v = vb::LocaleToDouble(text);
    if (!v)
        throw platform::AppError(kTypeMismatch, kSource, QStringLiteral("Type mismatch"));
    const std::optional<qint16> n = vb::ToInt16(*v);
    if (!n)
        throw platform::AppError(kOverflow, kSource, QStringLiteral("Overflow"));
    return *n;
}

}  // namespace

void EnumerateSerialPorts(QStringList& Ports)
{
    cRegistry reg;
    reg.setClassKey(cRegistry::HKEY_LOCAL_MACHINE);
    reg.setSectionKey(QStringLiteral("HARDWARE\\DEVICEMAP\\SERIALCOMM"));
    QStringList names;
    qint32 count = 0;
    reg.EnumerateValues(names, count);
    // Both bounds are checked, so a count that disagrees with the names returned cannot index past
    // the list.
    for (qint32 i = 0; i < count && i < names.size(); ++i) {
        reg.setValueKey(names[i]);
        reg.setValueType(cRegistry::REG_SZ);
        // Each value of the key is read as a string; its data, not its name, is the port name such
        // as "COM1".
        Ports.append(TaggedText::toText(reg.Value()));
    }
}

bool OpenComPortByName(platform::SerialControl& Port, const QString& PortText, const QString& BaudText)
{
    // Upper-casing first lets "com3" and "Com3" lose their prefix too; every "COM" in the text is
    // removed, not only a leading one.
    QString rest = PortText.toUpper();
    rest.remove(QStringLiteral("COM"));
    const qint16 number = toPortNumber(rest);
    // Val reads the leading number of the baud text, so "19200 baud" gives 19200; a value beyond
    // 32 bits raises overflow.
    const std::optional<qint32> baud = vb::ToInt32(vb::Val(BaudText));
    if (!baud)
        throw platform::AppError(kOverflow, kSource, QStringLiteral("Overflow"));
    return OpenComPort(Port, number, *baud);
}

bool OpenComPort(platform::SerialControl& Port, qint16 PortNumber, qint32 Baud)
{
    auto refuse = [] {
        platform::showMessageBox(QStringLiteral("Port already opened!"), platform::MsgIcon::Critical);
        return false;
    };
    // Checked first, so the settings of an open port are never changed.
    if (Port.PortOpen())
        return refuse();
    // An AppError from any setting or from opening ends in the same message as a port that is
    // already open.
    try {
        Port.setCommPort(PortNumber);
        Port.setDTREnable(true);
        Port.setHandshaking(platform::SerialControl::comNone);
        Port.setInBufferSize(4096);
        Port.setInputLen(0);
        Port.setOutBufferSize(2048);
        // Thresholds of 1 make the control raise receive and send events.
        Port.setRThreshold(1);
        Port.setRTSEnable(true);
        // For Baud 19200 the settings read "19200,N,8,1".
        Port.setSettings(vb::Trim(QString::number(Baud)) + QStringLiteral(",N,8,1"));
        Port.setSThreshold(1);
        Port.setPortOpen(true);
    } catch (const platform::AppError&) {
        return refuse();
    }
    return true;
}

QVariant ReadComPort(platform::SerialControl& Port, bool& Binary)
{
    if (!Port.PortOpen()) {
        platform::showMessageBox(QStringLiteral("Not Connected To Port!"), platform::MsgIcon::Critical);
        return {};
    }
    // Any other last event, such as a send event, gives an empty value the caller can ignore.
    if (Port.CommEvent() != platform::SerialControl::comEvReceive)
        return {};
    Port.gatherFor(kGatherMs);
    // The mode is set on every read because the caller may change Binary between calls.
    Port.setInputMode(Binary ? platform::SerialControl::comInputModeBinary : platform::SerialControl::comInputModeText);
    return Port.Input();
}

void WriteComPort(platform::SerialControl& Port, const QString& Text) { Port.setOutput(Text); }

void ClosePortIfOpen(platform::SerialControl& Port)
{
    // A closed port is left alone, so the call can be repeated.
    if (Port.PortOpen())
        Port.setPortOpen(false);
}

}  // namespace RS232Ops
