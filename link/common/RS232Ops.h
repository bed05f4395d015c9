#pragma once
// Serial-port procedures of the relay server and Echobench. Each takes the
// control it works on first and keeps nothing between calls. Failures of the
// control that a procedure does not report itself propagate as
// platform::AppError. GUI thread only.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {
class SerialControl;
}

namespace RS232Ops {

// Appends the port names ("COM1", "COM2", ...) of the machine's serial-port
// key, in its order.
void EnumerateSerialPorts(QStringList& Ports);

// "com3", "19200": the text upper-cased without every "COM" is the port
// number (16-bit; no number or out of range raises), the baud text's leading
// number rounded to 32 bits (out of range raises); then OpenComPort.
bool OpenComPortByName(platform::SerialControl& Port, const QString& PortText, const QString& BaudText);

// Opens COM<PortNumber> at Baud with 4096/2048 buffers, no handshaking, DTR
// and RTS on and receive and send events. "Port already opened!" (critical)
// and false when it is open already or cannot be opened.
bool OpenComPort(platform::SerialControl& Port, qint16 PortNumber, qint32 Baud);

// After a receive event (CommEvent 2): gathers for 100 ms without handling
// events, then returns everything waiting, as bytes (QByteArray) when Binary
// is set, else as text (QString). Any other last event: an empty value. A
// closed port: "Not Connected To Port!" (critical) and an empty value.
QVariant ReadComPort(platform::SerialControl& Port, bool& Binary);

// Sends the text as it is.
void WriteComPort(platform::SerialControl& Port, const QString& Text);

void ClosePortIfOpen(platform::SerialControl& Port);

}  // namespace RS232Ops
