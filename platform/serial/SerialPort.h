#pragma once
// A serial port as the windows use it: settings kept while closed, open and close with
// events around them, a connected flag and the bytes received handed over on the thread
// that owns the port (the user-interface thread), as ordinary queued events.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/data/Errors.h"

class QSerialPort;

namespace zerva::serial {

enum class DataBits { Five = 5, Six = 6, Seven = 7, Eight = 8 };
enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };
// Output and input flow control. Hardware: RTS/CTS; Software: XON/XOFF both ways.
enum class FlowControl { None, Hardware, Software };

struct PortSettings {
    QString portName;                 // "ttyS0", "/dev/pts/3", "COM1"
    qint32 baudRate = 9600;
    DataBits dataBits = DataBits::Seven;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    FlowControl flowControl = FlowControl::None;
    // Line states set while the port is open. Under hardware flow control the driver
    // drives RTS itself and `rts` is not applied.
    bool dtr = false;
    bool rts = false;

    // The installation's default port (defaultPortName()), 9600 baud, 7 data bits, no
    // parity, one stop bit, no flow control, DTR and RTS off.
    static PortSettings defaults();
    bool operator==(const PortSettings &) const = default;
};

// The platform's first serial port ("COM1" on Windows, "ttyS0" elsewhere), unless the
// environment variable ZERVA_SERIAL_PORT names another one for this installation.
QString defaultPortName();

// A port that cannot be opened or configured. message() says which port and why.
class ESerialError : public zerva::Exception {
public:
    using zerva::Exception::Exception;
};

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    const PortSettings &settings() const { return m_settings; }
    // While the port is open the line settings (speed, bits, parity, flow, DTR/RTS) take
    // effect at once; a new port name takes effect at the next open(). Throws ESerialError
    // when the open device refuses a setting.
    void setSettings(const PortSettings &settings);
    QString portName() const { return m_settings.portName; }
    void setPortName(const QString &name);
    void setBaudRate(qint32 baud);
    void setDataBits(DataBits bits);
    void setParity(Parity parity);
    void setStopBits(StopBits bits);
    void setFlowControl(FlowControl flow);

    bool connected() const { return m_connected; }

    // Opens the port with its settings; nothing when it is open already. Runs beforeOpen
    // first (a handler that throws cancels the opening), afterOpen once connected. A port
    // that cannot be opened or configured throws ESerialError and stays closed; no
    // after-close event runs then, since it was never connected.
    void open();
    // Closes the port and runs afterClose; nothing when it is closed. Bytes received and
    // not handed over yet are dropped.
    void close();
    void setConnected(bool on) { on ? open() : close(); }

    // Drops what the driver holds in its input and output buffers, and the bytes received
    // but not handed over yet.
    void clearBuffers();

    // Events, run inside open() and close(); an exception they throw reaches the caller.
    using Event = std::function<void(SerialPort &)>;
    Event beforeOpen, afterOpen, afterClose;

signals:
    // Bytes received, handed over in the order they came, only while the port is open.
    void dataReceived(const QByteArray &data);
    // After opening (true) or closing (false), after the afterOpen/afterClose events.
    void connectionChanged(bool connected);
    // Buffers were cleared: a packet being collected is void.
    void buffersCleared();
    // The device failed while open (a reader unplugged): the port has been closed.
    void portFailed(const QString &message);

private:
    void applyLineSettings();
    void onReadyRead();
    void deliver();
    void onError();

    PortSettings m_settings;
    QSerialPort *m_port;
    bool m_connected = false;
    bool m_deliveryQueued = false;
    QByteArray m_pending;
};

} // namespace zerva::serial
