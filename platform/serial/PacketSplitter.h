#pragma once
// Cuts the bytes a serial port receives into packets that end with a stop string and hands
// over the text before it. What a reader sends is outside input: bytes are read as
// Latin-1 text, a packet that is not text is dropped, and a packet that grows past
// maxPacketSize() without its stop string is dropped whole, the splitter taking up again
// after the next stop string. Memory stays bounded whatever arrives.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

namespace zerva::serial {

class SerialPort;

class PacketSplitter : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultMaxPacketSize = 256;
    // Bytes kept waiting while a packet handler runs (a message box may be up while the
    // reader goes on sending). Past it the waiting bytes are dropped and the splitter takes
    // up again after the next stop string, as after an over-long packet.
    static constexpr int BacklogLimit = 64 * 1024;

    explicit PacketSplitter(SerialPort *port = nullptr, QObject *parent = nullptr);

    SerialPort *port() const { return m_port; }
    void setPort(SerialPort *port);

    // The end of a packet, as Latin-1 text ("\r\n"). Changing it drops a packet being
    // collected. Without a stop string every read is handed over as it came.
    QString stopString() const { return m_stop; }
    void setStopString(const QString &stop);

    // Longest packet handed over, in bytes, stop string not counted.
    int maxPacketSize() const { return m_maxSize; }
    void setMaxPacketSize(int bytes);

    // Drops a packet being collected.
    void reset();

    // Feeds bytes as if the port had received them (the port's data come this way).
    void feed(const QByteArray &data);

    // Bytes held now: a packet being collected, and bytes waiting for a handler.
    qsizetype bufferedBytes() const { return m_buffer.size(); }

    // Packets handed over, and packets dropped as binary or too long (an overrun of the
    // backlog counts as one), since creation.
    qint64 deliveredCount() const { return m_delivered; }
    qint64 droppedCount() const { return m_dropped; }

    // True when the bytes are text: no NUL and no control codes other than tab, line
    // feed, vertical tab, form feed and carriage return (C1 codes 0x80-0x9F neither).
    static bool isText(const QByteArray &bytes);

signals:
    // The text received before the stop string, without it. Runs on the port's thread;
    // connect window handlers through the exception guard (connectGuarded).
    void packet(const QString &text);

private:
    // Both answer false when a handler deleted the splitter: touch nothing then.
    bool process(quint64 generation);
    bool hand(const QByteArray &bytes);
    bool stillListening(quint64 generation) const;

    QPointer<SerialPort> m_port;
    QMetaObject::Connection m_dataConnection, m_stateConnection, m_clearConnection;
    QString m_stop;
    QByteArray m_stopBytes;
    int m_maxSize = DefaultMaxPacketSize;
    QByteArray m_buffer;
    bool m_discarding = false;   // inside a packet that was too long: skip to the next stop
    bool m_processing = false;   // a handler runs (maybe a modal loop): new bytes just queue
    quint64 m_generation = 0;    // bumped by reset(): a packet loop of older bytes stops
    qint64 m_delivered = 0;
    qint64 m_dropped = 0;
};

} // namespace zerva::serial
