/*
 * Opens a raw pseudo-terminal pair, keeps both descriptors and the slave's path, and writes into
 * the master side; PacedWriter feeds lines into a master descriptor from a thread of its own at a
 * serial line's pace. Both write through writeAll. The destructor closes the master through
 * closeMaster, then the slave.
 */
#include "tests/support/PtyPair.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace zerva::test {

namespace {

bool writeAll(int fd, const char *data, qsizetype size)
{
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR is
    // retried, any other error returns false with errno left for the caller's message.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

PtyPair::PtyPair()
{
    char name[256] = {};
    // cfmakeraw on a zeroed termios: bytes pass with no echo and no line or character translation.
    termios raw{};
    ::cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    m_slavePath = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyPair::write(const QByteArray &bytes)
{
    if (!writeAll(m_master, bytes.constData(), bytes.size()))
        throw std::runtime_error(std::string("write to the pseudo-terminal: ") + std::strerror(errno));
}

void PtyPair::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Marked closed so that the destructor, after an explicit closeMaster, does not close the same
    // descriptor number again.
    m_master = -1;
}

PacedWriter::PacedWriter(int masterFd, QList<QByteArray> lines, int baud, int bitsPerChar)
    : m_fd(masterFd), m_lines(std::move(lines)), m_secondsPerChar(double(bitsPerChar) / baud)
{
}

PacedWriter::~PacedWriter()
{
    // Joined before the members go, since the thread reads m_lines, m_fd and the counters through
    // this.
    wait();
}

void PacedWriter::start()
{
    m_thread = std::thread([this] {
        using clock = std::chrono::steady_clock;
        // The first line goes at once; each deadline adds the previous line's time to the last
        // deadline, not to the time the write finished, so the pace does not drift. Example: 10
        // bits at 9600 baud is about 1.04 ms a character, so a 20-byte line puts the next one
        // about 20.8 ms later.
        auto due = clock::now();
        for (const QByteArray &line : m_lines) {
            std::this_thread::sleep_until(due);
            if (!writeAll(m_fd, line.constData(), line.size()))
                break;
            m_written += line.size();
            due += std::chrono::duration_cast<clock::duration>(
                std::chrono::duration<double>(m_secondsPerChar * double(line.size())));
        }
        // Set both when every line was written and when a write failed.
        m_finished = true;
    });
}

void PacedWriter::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace zerva::test
