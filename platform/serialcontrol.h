#pragma once
// The serial-port control of both programs: a COM port by number, opened
// through the port map, with the properties, input modes and the OnComm event
// the link code was written against. Bytes pass unchanged; text is one
// character per byte (Latin-1), so every byte 0-255 survives a round trip.
//
// Properties are set before PortOpen unless noted. Failures (opening a
// missing or busy device, Input on a closed port, a bad Settings text) throw
// platform::AppError. OnComm is raised on the window thread from the
// event loop, never from inside Input or Output, so a caller that polls
// without pumping events never sees its handler run meanwhile.
// GUI thread only; milliseconds where a time is given.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform {

class SerialControl : public QObject {
    Q_OBJECT
public:
    // CommEvent codes.
    static constexpr int comEvSend = 1;
    static constexpr int comEvReceive = 2;
    static constexpr int comEvCTS = 3;
    static constexpr int comEvDSR = 4;
    static constexpr int comEvCD = 5;
    static constexpr int comEvRing = 6;
    static constexpr int comEvEOF = 7;
    static constexpr int comEventBreak = 1001;
    static constexpr int comEventFrame = 1004;
    static constexpr int comEventOverrun = 1006;
    static constexpr int comEventRxOver = 1008;
    static constexpr int comEventRxParity = 1009;
    static constexpr int comEventTxFull = 1010;
    static constexpr int comEventDCB = 1011;

    // Handshaking values.
    static constexpr int comNone = 0;
    static constexpr int comXOnXoff = 1;
    static constexpr int comRTS = 2;
    static constexpr int comRTSXOnXOff = 3;

    // InputMode values.
    static constexpr int comInputModeText = 0;
    static constexpr int comInputModeBinary = 1;

    explicit SerialControl(QObject* parent = nullptr);
    ~SerialControl() override;

    int CommPort() const { return m_commPort; }
    void setCommPort(int port);

    // "<baud>,<parity>,<data bits>,<stop bits>", e.g. "19200,N,8,1". Any whole
    // rate above 0 is taken. Applied at once when the port is open.
    QString Settings() const { return m_settings; }
    void setSettings(const QString& settings);

    bool DTREnable() const { return m_dtr; }
    void setDTREnable(bool on);
    bool RTSEnable() const { return m_rts; }
    void setRTSEnable(bool on);

    int Handshaking() const { return m_handshaking; }
    void setHandshaking(int mode);

    // Kept for the callers; the receive buffer itself is never limited.
    int InBufferSize() const { return m_inBufferSize; }
    void setInBufferSize(int size) { m_inBufferSize = size; }
    int OutBufferSize() const { return m_outBufferSize; }
    void setOutBufferSize(int size) { m_outBufferSize = size; }

    // 0 takes everything waiting; n takes at most n bytes per Input.
    int InputLen() const { return m_inputLen; }
    void setInputLen(int len) { m_inputLen = len; }

    // 0: no receive events; n > 0: a receive event when data arrives.
    int RThreshold() const { return m_rThreshold; }
    void setRThreshold(int n) { m_rThreshold = n; }
    // 0: no send events; n > 0: a send event at the end of each Output.
    int SThreshold() const { return m_sThreshold; }
    void setSThreshold(int n) { m_sThreshold = n; }

    bool PortOpen() const;
    // true opens COM<CommPort> through the port map, false closes. A failed
    // open leaves the port closed and throws.
    void setPortOpen(bool open);

    int InputMode() const { return m_inputMode; }
    void setInputMode(int mode);

    // Everything waiting (or InputLen bytes), also bytes the system holds
    // that no event has brought in yet: a QString in text mode, a QByteArray
    // in binary mode. Empty when nothing waits.
    QVariant Input();
    // The same bytes without the mode switch.
    QByteArray InputBytes();
    QString InputText();

    // Sends the text as it is (Latin-1) and returns when the bytes have left
    // this process.
    void setOutput(const QString& text);
    void setOutput(const QByteArray& bytes);

    // Waits without handling events until input waits or ms pass: 1 input
    // waits, 0 time-out, -1 the device cannot be waited on (closed, hung up).
    int waitForInput(int ms);

    // Brings in what arrives during ms without handling any event (a gather
    // between a receive event and Input); runs the full time.
    void gatherFor(int ms);

    // The last event; 0 before any.
    int CommEvent() const { return m_commEvent; }

    // Device path the port was opened on (empty while closed).
    QString devicePath() const;

Q_SIGNALS:
    void OnComm();

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void queueEvent(int code);
    void deliverEvent(int code, quint64 generation);
    void applySettings();
    void applyHandshaking();
    void applyLines();
    void closePort();
    void pollDevice();
    bool isReadFailure() const;
    bool recoverFromReadFailure();

    std::unique_ptr<QSerialPort> m_port;
    QString m_path;
    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    qint32 m_baud = 9600;
    QSerialPort::Parity m_parity = QSerialPort::NoParity;
    QSerialPort::DataBits m_dataBits = QSerialPort::Data8;
    QSerialPort::StopBits m_stopBits = QSerialPort::OneStop;
    bool m_dtr = false;
    bool m_rts = false;
    int m_handshaking = comNone;
    int m_inBufferSize = 1024;
    int m_outBufferSize = 512;
    int m_inputLen = 0;
    int m_rThreshold = 0;
    int m_sThreshold = 0;
    int m_inputMode = comInputModeText;
    int m_commEvent = 0;
    bool m_receiveDue = false;
    bool m_checkingRead = false;
    quint64 m_generation = 0;
};

}  // namespace platform
