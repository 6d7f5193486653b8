#pragma once
// A PostgreSQL server of a test's own (scripts/pg-throwaway.sh in a temporary folder), for
// tests that stop it hard and start it again; stopped at the end. As root the script runs the
// server as the postgres user.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zerva::test {

class ThrowawayServer {
public:
    // Whether this machine has the server's programs.
    static bool available() { return QFile::exists(QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl")); }

    ThrowawayServer() : m_dir(QStringLiteral("/tmp/zerva-pgserver-XXXXXX")) {}
    ~ThrowawayServer()
    {
        if (m_started)
            run(QStringLiteral("stop"));
    }
    ThrowawayServer(const ThrowawayServer &) = delete;
    ThrowawayServer &operator=(const ThrowawayServer &) = delete;

    // Starts it (again, on the same data after a crash); false, with a test failure, when it
    // does not start.
    bool start()
    {
        m_started = true;
        return m_dir.isValid() && run(QStringLiteral("start"), &m_conninfo);
    }
    // Stops it in immediate mode: as a crash, recovery at the next start.
    bool crash() { return run(QStringLiteral("crash")); }

    const QString &conninfo() const { return m_conninfo; }
    QString url() const { return QStringLiteral("postgresql:") + m_conninfo; }

private:
    bool run(const QString &command, QString *out = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral(ZERVA_SOURCE_DIR "/scripts/pg-throwaway.sh"), command, m_dir.path()});
        const bool ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (!ok) {
            QFile log(m_dir.path() + QStringLiteral("/server.log"));
            (void)log.open(QIODevice::ReadOnly);
            ADD_FAILURE() << "pg-throwaway.sh " << command.toStdString() << " failed: "
                          << p.readAllStandardError().toStdString() << log.readAll().toStdString();
        }
        return ok;
    }

    QTemporaryDir m_dir;
    QString m_conninfo;
    bool m_started = false;
};

} // namespace zerva::test
