#include "platform/serial/SerialPort.h"

#include <QMetaObject>
#include <QSerialPort>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include "platform/ui/Guard.h"

namespace zerva::serial {

QString defaultPortName()
{
    const QString configured = qEnvironmentVariable("ZERVA_SERIAL_PORT").trimmed();
    if (!configured.isEmpty())
        return configured;
#ifdef Q_OS_WIN
    return QStringLiteral("COM1");
#else
    return QStringLiteral("ttyS0");
#endif
}

PortSettings PortSettings::defaults()
{
    PortSettings s;
    s.portName = defaultPortName();
    return s;
}

namespace {

QSerialPort::DataBits qtDataBits(DataBits b)
{
    switch (b) {
    case DataBits::Five: return QSerialPort::Data5;
    case DataBits::Six: return QSerialPort::Data6;
    case DataBits::Seven: return QSerialPort::Data7;
    case DataBits::Eight: break;
    }
    return QSerialPort::Data8;
}

QSerialPort::Parity qtParity(Parity p)
{
    switch (p) {
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    case Parity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits qtStopBits(StopBits s)
{
    switch (s) {
    case StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case StopBits::Two: return QSerialPort::TwoStop;
    case StopBits::One: break;
    }
    return QSerialPort::OneStop;
}

QSerialPort::FlowControl qtFlow(FlowControl f)
{
    switch (f) {
    case FlowControl::Hardware: return QSerialPort::HardwareControl;
    case FlowControl::Software: return QSerialPort::SoftwareControl;
    case FlowControl::None: break;
    }
    return QSerialPort::NoFlowControl;
}

// A pseudo-terminal (a virtual port, or a test's reader) has no line: data bits and parity
// mean nothing there and some systems refuse them.
bool isPseudoTerminal(QSerialPort &port)
{
#ifdef Q_OS_LINUX
    struct stat st {};
    if (port.isOpen() && ::fstat(port.handle(), &st) == 0 && S_ISCHR(st.st_mode)) {
        const unsigned int major = ::major(st.st_rdev);
        if (major >= 136 && major <= 143)   // Unix98 pseudo-terminal slaves
            return true;
    }
#endif
    return port.portName().startsWith(QLatin1String("/dev/pts/"))
        || port.portName().startsWith(QLatin1String("pts/"));
}

} // namespace

SerialPort::SerialPort(QObject *parent)
    : QObject(parent), m_settings(PortSettings::defaults()), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SerialPort::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialPort::onError);
}

SerialPort::~SerialPort()
{
    // No events from a dying component: the window that owns the handlers may be half gone.
    beforeOpen = afterOpen = afterClose = nullptr;
    if (m_port->isOpen())
        m_port->close();
}

void SerialPort::setSettings(const PortSettings &settings)
{
    m_settings = settings;
    if (m_connected)
        applyLineSettings();
}

void SerialPort::setPortName(const QString &name)
{
    m_settings.portName = name;
}

void SerialPort::setBaudRate(qint32 baud)
{
    PortSettings s = m_settings;
    s.baudRate = baud;
    setSettings(s);
}

void SerialPort::setDataBits(DataBits bits)
{
    PortSettings s = m_settings;
    s.dataBits = bits;
    setSettings(s);
}

void SerialPort::setParity(Parity parity)
{
    PortSettings s = m_settings;
    s.parity = parity;
    setSettings(s);
}

void SerialPort::setStopBits(StopBits bits)
{
    PortSettings s = m_settings;
    s.stopBits = bits;
    setSettings(s);
}

void SerialPort::setFlowControl(FlowControl flow)
{
    PortSettings s = m_settings;
    s.flowControl = flow;
    setSettings(s);
}

void SerialPort::applyLineSettings()
{
    const bool lineless = isPseudoTerminal(*m_port);
    const auto refuse = [this, lineless](const char *what) {
        if (lineless)
            return;
        throw ESerialError(tr("A porta serial %1 recusou %2: %3")
                               .arg(m_settings.portName, tr(what), m_port->errorString()));
    };
    if (m_settings.baudRate <= 0 || !m_port->setBaudRate(m_settings.baudRate))
        refuse(QT_TR_NOOP("a velocidade"));
    if (!m_port->setDataBits(qtDataBits(m_settings.dataBits)))
        refuse(QT_TR_NOOP("os bits de dados"));
    if (!m_port->setParity(qtParity(m_settings.parity)))
        refuse(QT_TR_NOOP("a paridade"));
    if (!m_port->setStopBits(qtStopBits(m_settings.stopBits)))
        refuse(QT_TR_NOOP("os bits de parada"));
    if (!m_port->setFlowControl(qtFlow(m_settings.flowControl)))
        refuse(QT_TR_NOOP("o controle de fluxo"));
    // A pseudo-terminal has no modem lines: failing to set them is not worth refusing a
    // port that otherwise works.
    m_port->setDataTerminalReady(m_settings.dtr);
    if (m_settings.flowControl != FlowControl::Hardware)
        m_port->setRequestToSend(m_settings.rts);
    m_port->clearError();
}

void SerialPort::open()
{
    if (m_connected)
        return;
    if (beforeOpen)
        beforeOpen(*this);
    m_port->setPortName(m_settings.portName);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QString why = m_port->errorString();
        m_port->clearError();
        throw ESerialError(tr("Não foi possível abrir a porta serial %1: %2")
                               .arg(m_settings.portName, why));
    }
    try {
        applyLineSettings();
    } catch (...) {
        m_port->close();
        throw;
    }
    m_pending.clear();
    m_connected = true;
    // The port is open whatever the handler does: the lamp must say so even when it fails.
    try {
        if (afterOpen)
            afterOpen(*this);
    } catch (...) {
        emit connectionChanged(true);
        throw;
    }
    emit connectionChanged(true);
}

void SerialPort::close()
{
    if (!m_connected)
        return;
    m_connected = false;
    m_pending.clear();
    m_port->close();
    m_port->clearError();
    try {
        if (afterClose)
            afterClose(*this);
    } catch (...) {
        emit connectionChanged(false);
        throw;
    }
    emit connectionChanged(false);
}

void SerialPort::clearBuffers()
{
    m_pending.clear();
    if (m_port->isOpen()) {
        m_port->clear(QSerialPort::AllDirections);
        m_port->readAll();   // what Qt had read ahead into its own buffer
    }
    emit buffersCleared();
}

void SerialPort::onReadyRead()
{
    // Read now, hand over later: a handler may run a modal loop, and the device does not
    // signal again while its readyRead is still being handled.
    m_pending += m_port->readAll();
    if (!m_connected || m_pending.isEmpty()) {
        m_pending.clear();
        return;
    }
    if (!m_deliveryQueued) {
        m_deliveryQueued = true;
        QMetaObject::invokeMethod(this, &SerialPort::deliver, Qt::QueuedConnection);
    }
}

void SerialPort::deliver()
{
    m_deliveryQueued = false;
    if (!m_connected || m_pending.isEmpty())
        return;
    const QByteArray data = std::exchange(m_pending, {});
    // Straight from the event loop: a handler connected without the guard must not let
    // an exception through.
    ui::guarded([&] { emit dataReceived(data); }, this);
}

void SerialPort::onError()
{
    const QSerialPort::SerialPortError error = m_port->error();
    if (error == QSerialPort::NoError || !m_connected)
        return;
    // Errors while open that leave the device unusable (unplugged, hung up: reads fail
    // again at every notification): close it, so the connected flag and the lamp tell
    // the truth. Others (a modem line a virtual port lacks) are left alone.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError
        && error != QSerialPort::PermissionError && error != QSerialPort::DeviceNotFoundError)
        return;
    const QString message = tr("A porta serial %1 falhou: %2")
                                .arg(m_settings.portName, m_port->errorString());
    // Called from the device's signal: nothing may leave towards the event loop.
    QMetaObject::invokeMethod(this, [this, message] {
        if (!m_connected)
            return;
        ui::guarded([this] { close(); }, this);
        emit portFailed(message);
    }, Qt::QueuedConnection);
}

} // namespace zerva::serial
