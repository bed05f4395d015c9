#include "platform/serialcontrol.h"

#include "platform/apperror.h"
#include "platform/serialportmap.h"

#include "platform/waits.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QStringList>
#include <poll.h>
#include <termios.h>

namespace platform {
namespace {

const QString kSource = QStringLiteral("SerialControl");

Q_LOGGING_CATEGORY(lcSerial, "panelcast.serial")

constexpr int kInvalidPropertyValue = 380;
constexpr int kInvalidPortNumber = 8002;
constexpr int kPortAlreadyOpen = 8005;
constexpr int kPortOpenFailed = 8015;
constexpr int kPortNotOpen = 8018;
constexpr int kWriteTimeout = 8020;
// A pseudo-terminal or a USB adapter takes a block this size within moments;
// longer means the device is stuck.
constexpr int kOutputTimeoutMs = 10000;

}  // namespace

SerialControl::SerialControl(QObject* parent) : QObject(parent) {}

SerialControl::~SerialControl() { closePort(); }

void SerialControl::setCommPort(int port)
{
    if (port < 1 || port > 16383)
        throw AppError(kInvalidPortNumber, kSource, QStringLiteral("Invalid Port Number"));
    if (PortOpen())
        throw AppError(kPortAlreadyOpen, kSource, QStringLiteral("Port already open"));
    m_commPort = port;
}

void SerialControl::setSettings(const QString& settings)
{
    const QStringList parts = settings.trimmed().split(QLatin1Char(','));
    auto invalid = [] { return AppError(kInvalidPropertyValue, kSource, QStringLiteral("Invalid property value")); };
    if (parts.size() != 4)
        throw invalid();
    bool ok = false;
    const qint32 baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        throw invalid();

    QSerialPort::Parity parity;
    const QString p = parts[1].trimmed().toUpper();
    if (p == QLatin1String("N"))
        parity = QSerialPort::NoParity;
    else if (p == QLatin1String("E"))
        parity = QSerialPort::EvenParity;
    else if (p == QLatin1String("O"))
        parity = QSerialPort::OddParity;
    else if (p == QLatin1String("M"))
        parity = QSerialPort::MarkParity;
    else if (p == QLatin1String("S"))
        parity = QSerialPort::SpaceParity;
    else
        throw invalid();

    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        throw invalid();

    QSerialPort::StopBits stop;
    const QString s = parts[3].trimmed();
    if (s == QLatin1String("1"))
        stop = QSerialPort::OneStop;
    else if (s == QLatin1String("1.5"))
        stop = QSerialPort::OneAndHalfStop;
    else if (s == QLatin1String("2"))
        stop = QSerialPort::TwoStop;
    else
        throw invalid();

    m_settings = settings;
    m_baud = baud;
    m_parity = parity;
    m_dataBits = static_cast<QSerialPort::DataBits>(bits);
    m_stopBits = stop;
    if (PortOpen())
        applySettings();
}

void SerialControl::setDTREnable(bool on)
{
    m_dtr = on;
    if (PortOpen())
        applyLines();
}

void SerialControl::setRTSEnable(bool on)
{
    m_rts = on;
    if (PortOpen())
        applyLines();
}

void SerialControl::setHandshaking(int mode)
{
    if (mode < comNone || mode > comRTSXOnXOff)
        throw AppError(kInvalidPropertyValue, kSource, QStringLiteral("Invalid property value"));
    m_handshaking = mode;
    if (PortOpen())
        applyHandshaking();
}

void SerialControl::setInputMode(int mode)
{
    if (mode != comInputModeText && mode != comInputModeBinary)
        throw AppError(kInvalidPropertyValue, kSource, QStringLiteral("Invalid property value"));
    m_inputMode = mode;
}

bool SerialControl::PortOpen() const { return m_port && m_port->isOpen(); }

QString SerialControl::devicePath() const { return PortOpen() ? m_path : QString(); }

void SerialControl::setPortOpen(bool open)
{
    if (!open) {
        closePort();
        return;
    }
    if (PortOpen())
        throw AppError(kPortAlreadyOpen, kSource, QStringLiteral("Port already open"));

    const QString path = serialDevicePath(m_commPort);
    if (path.isEmpty())
        throw AppError(kInvalidPortNumber, kSource, QStringLiteral("Invalid Port Number"));

    auto port = std::make_unique<QSerialPort>();
    port->setPortName(path);
    // The line settings go with the open, so the device never runs at its
    // previous rate; they are checked again below.
    port->setBaudRate(m_baud);
    port->setParity(m_parity);
    port->setDataBits(m_dataBits);
    port->setStopBits(m_stopBits);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        const QString why = port->errorString();
        throw AppError(kPortOpenFailed, kSource, QStringLiteral("Could not open %1: %2").arg(path, why));
    }
    m_port = std::move(port);
    m_path = path;
    ++m_generation;
    m_receiveDue = false;
    connect(m_port.get(), &QSerialPort::readyRead, this, &SerialControl::onReadyRead);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, &SerialControl::onError);
    try {
        applySettings();
        applyHandshaking();
        applyLines();
    } catch (...) {
        closePort();
        throw;
    }
}

void SerialControl::applySettings()
{
    const bool ok = m_port->setBaudRate(m_baud) && m_port->setParity(m_parity) && m_port->setDataBits(m_dataBits)
                    && m_port->setStopBits(m_stopBits);
    if (!ok) {
        const QString why = m_port->errorString();
        m_port->clearError();
        throw AppError(kPortOpenFailed, kSource, QStringLiteral("Could not set the line settings: %1").arg(why));
    }
}

void SerialControl::applyHandshaking()
{
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    if (m_handshaking == comXOnXoff)
        flow = QSerialPort::SoftwareControl;
    else if (m_handshaking == comRTS || m_handshaking == comRTSXOnXOff)
        flow = QSerialPort::HardwareControl;
    if (!m_port->setFlowControl(flow)) {
        const QString why = m_port->errorString();
        m_port->clearError();
        throw AppError(kPortOpenFailed, kSource, QStringLiteral("Could not set the handshaking: %1").arg(why));
    }
    if (m_handshaking == comRTSXOnXOff) {
        // Qt offers one flow control at a time; the device set-up wants both.
        termios tio{};
        const int fd = static_cast<int>(m_port->handle());
        if (::tcgetattr(fd, &tio) != 0)
            throw AppError(kPortOpenFailed, kSource, QStringLiteral("Could not set the handshaking"));
        tio.c_cflag |= CRTSCTS;
        tio.c_iflag |= IXON | IXOFF;
        if (::tcsetattr(fd, TCSANOW, &tio) != 0)
            throw AppError(kPortOpenFailed, kSource, QStringLiteral("Could not set the handshaking"));
    }
}

void SerialControl::applyLines()
{
    // Modem-control lines do not exist on every device (a pseudo-terminal has
    // none); the link works without them, so a refusal is only logged.
    if (!m_port->setDataTerminalReady(m_dtr)) {
        qCInfo(lcSerial) << "DTR not set on" << m_port->portName() << ":" << m_port->errorString();
        m_port->clearError();
    }
    if (!m_port->setRequestToSend(m_rts)) {
        qCInfo(lcSerial) << "RTS not set on" << m_port->portName() << ":" << m_port->errorString();
        m_port->clearError();
    }
}

void SerialControl::closePort()
{
    if (!m_port)
        return;
    ++m_generation;  // drops events still queued for this opening
    m_receiveDue = false;
    m_port->disconnect(this);
    m_port->close();
    m_port.reset();
}

void SerialControl::pollDevice()
{
    // Without the event loop Qt's buffer only fills inside a wait; a zero
    // wait brings in what the system holds. Its time-out error is noise.
    while (m_port && m_port->isOpen()) {
        pollfd p{int(m_port->handle()), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !m_port->waitForReadyRead(0))
            break;
    }
    if (!m_port)
        return;
    if (m_port->error() == QSerialPort::TimeoutError) {
        m_port->clearError();
    } else if (isReadFailure() && !recoverFromReadFailure()) {
        // A device that went away under a poll that runs no events: the
        // queued close would never come, and every poll would fail again.
        closePort();
    }
}

int SerialControl::waitForInput(int ms)
{
    if (!PortOpen())
        return -1;
    if (m_port->bytesAvailable() > 0)
        return 1;
    pollfd p{int(m_port->handle()), POLLIN, 0};
    const int r = ::poll(&p, 1, ms < 0 ? 0 : ms);
    if (r <= 0)
        return r < 0 ? -1 : 0;
    return (p.revents & POLLIN) ? 1 : -1;
}

void SerialControl::gatherFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
        if (!m_port || !m_port->isOpen()) {
            sleepMs(int(left));
            break;
        }
        m_port->waitForReadyRead(int(left));
    }
    if (m_port && m_port->error() == QSerialPort::TimeoutError)
        m_port->clearError();
}

QByteArray SerialControl::InputBytes()
{
    if (!PortOpen())
        throw AppError(kPortNotOpen, kSource, QStringLiteral("Operation valid only when the port is open"));
    pollDevice();
    if (!m_port)
        return {};
    return m_inputLen > 0 ? m_port->read(m_inputLen) : m_port->readAll();
}

QString SerialControl::InputText() { return QString::fromLatin1(InputBytes()); }

QVariant SerialControl::Input()
{
    const QByteArray bytes = InputBytes();
    if (m_inputMode == comInputModeBinary)
        return QVariant(bytes);
    return QVariant(QString::fromLatin1(bytes));
}

void SerialControl::setOutput(const QString& text) { setOutput(text.toLatin1()); }

void SerialControl::setOutput(const QByteArray& bytes)
{
    if (!PortOpen())
        throw AppError(kPortNotOpen, kSource, QStringLiteral("Operation valid only when the port is open"));
    if (!bytes.isEmpty()) {
        if (m_port->write(bytes) != bytes.size()) {
            const QString why = m_port->errorString();
            m_port->clearError();
            throw AppError(kWriteTimeout, kSource, QStringLiteral("Write failed: %1").arg(why));
        }
        // Callers sleep or poll right after a send without pumping events, so
        // the bytes must leave now, not when the event loop next runs.
        while (m_port && m_port->bytesToWrite() > 0) {
            if (!m_port->waitForBytesWritten(kOutputTimeoutMs)) {
                if (m_port && m_port->bytesToWrite() == 0)
                    break;
                throw AppError(kWriteTimeout, kSource, QStringLiteral("Write timed out"));
            }
        }
        if (m_port && m_port->error() == QSerialPort::TimeoutError)
            m_port->clearError();
    }
    // The send event is set here, not from Qt's bytesWritten: that signal
    // comes later through the event loop and would overwrite a receive event.
    m_commEvent = comEvSend;
    if (m_sThreshold > 0)
        queueEvent(comEvSend);
}

void SerialControl::onReadyRead()
{
    if (m_rThreshold <= 0 || m_receiveDue)
        return;
    m_receiveDue = true;
    queueEvent(comEvReceive);
}

void SerialControl::onError(QSerialPort::SerialPortError error)
{
    int code = 0;
    switch (error) {
    case QSerialPort::ReadError: code = comEventOverrun; break;
    case QSerialPort::ResourceError: code = comEventDCB; break;
    case QSerialPort::WriteError: code = comEventTxFull; break;
    case QSerialPort::UnknownError: code = comEventDCB; break;
    default: return;  // time-outs of polls, refused line controls, open errors
    }
    if (m_checkingRead)
        return;  // the check below decides
    qCInfo(lcSerial) << "serial error" << error << (m_port ? m_port->errorString() : QString());
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) {
        queueEvent(code);
        return;
    }
    // Decide from the event loop, not inside Qt's own signal emission: a
    // device that is gone gets the error event and is closed; a wake that
    // only found nothing to read is no error at all.
    const quint64 gen = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, code, gen] {
            if (gen != m_generation || !m_port)
                return;
            if (recoverFromReadFailure())
                return;
            deliverEvent(code, gen);
            if (gen == m_generation)
                closePort();
        },
        Qt::QueuedConnection);
}

bool SerialControl::isReadFailure() const
{
    if (!m_port)
        return false;
    const QSerialPort::SerialPortError error = m_port->error();
    return error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
}

bool SerialControl::recoverFromReadFailure()
{
    // Qt reports a read that finds nothing as it reports a lost device. That
    // happens when the bytes that woke the port were taken by an Input call
    // made earlier in the same event-loop pass. Only a hang-up, or a device
    // that reports data and still fails to deliver it, is a lost device.
    pollfd p{int(m_port->handle()), POLLIN, 0};
    if (::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return false;
    m_checkingRead = true;
    m_port->clearError();
    bool alive = true;
    if (p.revents & POLLIN) {
        m_port->waitForReadyRead(0);
        alive = !isReadFailure();
        if (alive && m_port->error() == QSerialPort::TimeoutError)
            m_port->clearError();
    }
    m_checkingRead = false;
    if (!alive)
        return false;
    // Qt stops watching the device after such a failure; this starts it again.
    m_port->setReadBufferSize(m_port->readBufferSize());
    qCInfo(lcSerial) << "empty read on" << m_port->portName() << "ignored";
    if (m_port->bytesAvailable() > 0)
        onReadyRead();
    return true;
}

void SerialControl::queueEvent(int code)
{
    const quint64 gen = m_generation;
    QMetaObject::invokeMethod(
        this, [this, code, gen] { deliverEvent(code, gen); }, Qt::QueuedConnection);
}

void SerialControl::deliverEvent(int code, quint64 generation)
{
    if (generation != m_generation)
        return;  // the port was closed (or reopened) since
    if (code == comEvReceive)
        m_receiveDue = false;
    if (code == comEvSend) {
        if (m_commEvent != comEvSend)
            return;  // a later event took its place
    } else {
        m_commEvent = code;
    }
    Q_EMIT OnComm();
}

}  // namespace platform
