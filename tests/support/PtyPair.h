#pragma once
// A pseudo-terminal pair standing in for a serial reader: the component under test opens
// the slave side by its path, the test writes what the reader sends into the master side.
// Also used by benchmarks, which feed lines at a serial line's pace (PacedWriter).
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <thread>

namespace zerva::test {

class PtyPair {
public:
    // Opens the pair (raw mode, so nothing is echoed or translated before the port sets
    // its own modes). Throws std::runtime_error when the system has no pseudo-terminals.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // "/dev/pts/N": the name to give the port.
    const QString &slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }
    // The test's own descriptor of the slave side. It stays open so the pair lives on
    // while the port is closed and reopened; tcgetattr() on it shows the port's modes.
    int slaveFd() const { return m_slave; }

    // Writes every byte to the master side (the reader sending).
    void write(const QByteArray &bytes);
    // The reader goes away: the master side is closed.
    void closeMaster();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

// Character time of a serial line: start bit, data bits, parity bit if any, stop bits.
constexpr int bitsPerCharacter(int dataBits, bool parity, int stopBits)
{
    return 1 + dataBits + (parity ? 1 : 0) + stopBits;
}

// Writes lines into a master side from a thread of its own, each line after the time the
// previous one takes on the line (baud / bits per character), as a reader at that speed
// would: 9600 baud 7N1 is about 1,066 characters a second.
class PacedWriter {
public:
    PacedWriter(int masterFd, QList<QByteArray> lines, int baud, int bitsPerChar);
    ~PacedWriter();   // waits for the thread
    void start();
    void wait();
    bool finished() const { return m_finished.load(); }
    // Bytes written so far (a failed write stops the writer).
    qint64 bytesWritten() const { return m_written.load(); }

private:
    int m_fd;
    QList<QByteArray> m_lines;
    double m_secondsPerChar;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    std::atomic<qint64> m_written{0};
};

} // namespace zerva::test
