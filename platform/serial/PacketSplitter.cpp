#include "platform/serial/PacketSplitter.h"

#include "platform/serial/SerialPort.h"

namespace zerva::serial {

PacketSplitter::PacketSplitter(SerialPort *port, QObject *parent)
    : QObject(parent)
{
    setPort(port);
}

void PacketSplitter::setPort(SerialPort *port)
{
    disconnect(m_dataConnection);
    disconnect(m_stateConnection);
    disconnect(m_clearConnection);
    m_port = port;
    reset();
    if (!port)
        return;
    m_dataConnection = connect(port, &SerialPort::dataReceived, this, &PacketSplitter::feed);
    // Opening, closing and clearing the buffers void whatever was being collected.
    m_stateConnection = connect(port, &SerialPort::connectionChanged, this, &PacketSplitter::reset);
    m_clearConnection = connect(port, &SerialPort::buffersCleared, this, &PacketSplitter::reset);
}

void PacketSplitter::setStopString(const QString &stop)
{
    if (stop == m_stop)
        return;
    m_stop = stop;
    m_stopBytes = stop.toLatin1();
    reset();
}

void PacketSplitter::setMaxPacketSize(int bytes)
{
    m_maxSize = qMax(1, bytes);
    reset();
}

void PacketSplitter::reset()
{
    m_buffer.clear();
    m_discarding = false;
    ++m_generation;
}

bool PacketSplitter::isText(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && (b < 0x09 || b > 0x0D))
            return false;
        if (b >= 0x7F && b <= 0x9F)
            return false;
    }
    return true;
}

void PacketSplitter::feed(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    // A handler that runs a modal loop may let more bytes in: they wait in the buffer and
    // the loop below takes them, in order, once the handler is back.
    if (m_processing) {
        if (m_buffer.size() + data.size() > qMax<qsizetype>(BacklogLimit, 2 * m_maxSize)) {
            ++m_dropped;
            m_buffer.clear();
            m_discarding = !m_stopBytes.isEmpty();
            return;
        }
        m_buffer += data;
        return;
    }
    m_buffer += data;
    m_processing = true;
    try {
        // A handler that reset the splitter (closed and reopened the port) ends the loop
        // over the old bytes; what came in after the reset is taken in a new round.
        for (;;) {
            const quint64 generation = m_generation;
            if (!process(generation))
                return;   // a handler deleted the splitter
            if (generation == m_generation || m_buffer.isEmpty())
                break;
        }
    } catch (...) {
        m_processing = false;
        throw;
    }
    m_processing = false;
}

bool PacketSplitter::stillListening(quint64 generation) const
{
    return generation == m_generation && (!m_port || m_port->connected());
}

bool PacketSplitter::process(quint64 generation)
{
    if (m_stopBytes.isEmpty()) {
        while (!m_buffer.isEmpty() && stillListening(generation)) {
            if (!hand(std::exchange(m_buffer, {})))
                return false;
        }
        return true;
    }
    const qsizetype stopSize = m_stopBytes.size();
    while (stillListening(generation)) {
        const qsizetype at = m_buffer.indexOf(m_stopBytes);
        if (at < 0) {
            // Keep at most what may still become a packet: its bytes so far plus the
            // first bytes of a stop string. A packet already too long is dropped now and
            // only a possible start of the stop string is kept.
            if (m_buffer.size() - (stopSize - 1) > m_maxSize) {
                if (!m_discarding)
                    ++m_dropped;
                m_discarding = true;
                m_buffer = m_buffer.right(stopSize - 1);
            }
            return true;
        }
        QByteArray bytes = m_buffer.left(at);
        m_buffer.remove(0, at + stopSize);
        if (m_discarding) {
            m_discarding = false;   // the end of the dropped packet: in step again
            continue;
        }
        if (bytes.size() > m_maxSize) {
            ++m_dropped;
            continue;
        }
        if (!hand(bytes))
            return false;
    }
    return true;
}

bool PacketSplitter::hand(const QByteArray &bytes)
{
    if (!isText(bytes)) {
        ++m_dropped;
        return true;
    }
    ++m_delivered;
    const QPointer<PacketSplitter> alive(this);
    emit packet(QString::fromLatin1(bytes));
    return !alive.isNull();
}

} // namespace zerva::serial
