#pragma once
// What the crash tests share: a generator whose seed is printed (and can be given back), and
// a child process read line by line, whose lines tell the test what happened, and killed hard.
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

namespace zerva::test {

// Seeded from ZERVA_DURABILITY_SEED, or at random; the seed is printed either way.
inline std::mt19937 seededRng()
{
    const QByteArray env = qgetenv("ZERVA_DURABILITY_SEED");
    const unsigned seed = env.isEmpty() ? std::random_device{}() : env.toUInt();
    std::printf("durability seed %u (ZERVA_DURABILITY_SEED reproduces it)\n", seed);
    std::fflush(stdout);
    return std::mt19937(seed);
}

// Only complete lines count: a line cut short by the kill was never said.
class KilledChild {
public:
    KilledChild(const QString &program, const QStringList &args, const QProcessEnvironment &env)
    {
        m_process.setProcessEnvironment(env);
        m_process.start(program, args);
    }
    ~KilledChild() { sigkill(); }
    KilledChild(const KilledChild &) = delete;
    KilledChild &operator=(const KilledChild &) = delete;

    bool started() { return m_process.waitForStarted(30000); }
    bool running() const { return m_process.state() == QProcess::Running; }

    // Reads until `enough` holds (checked after each complete line), the process ends or
    // time runs out; whether `enough` held.
    bool waitUntil(const std::function<bool()> &enough, int timeoutMs = 120000)
    {
        QDeadlineTimer deadline(timeoutMs);
        readLines();
        while (!enough()) {
            if (m_process.state() != QProcess::Running || deadline.hasExpired())
                return false;
            if (m_process.waitForReadyRead(50))
                readLines();
        }
        return true;
    }

    void sigkill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(30000);
        readLines();
    }

    const QStringList &lines() const { return m_lines; }
    // The rest of each line that starts with `prefix` and a blank.
    QStringList said(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : m_lines)
            if (line.startsWith(prefix + QLatin1Char(' ')))
                out << line.mid(prefix.size() + 1);
        return out;
    }
    bool saidLine(const QString &line) const { return m_lines.contains(line); }
    QString stderrText() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    void readLines()
    {
        m_pending += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            m_lines << QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
        }
    }

    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};

} // namespace zerva::test
