// zerva-host: the suite's host application as far as the tracked-lot module needs one. It
// opens the database, leaves its session parameters for the module, loads the module's
// library, calls DBSync, Ex_F_LotesRastreadosD7 and LibExit in that order, and unloads it.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

#include "data/Database.h"
#include "data/Errors.h"
#include "demo/DemoData.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "ui/Guard.h"

namespace {

const char *const kUsage =
    "usage: zerva-host [--database URL] [--language N] [--company N] [--modeless]\n"
    "\n"
    "Opens the tracked-lot window (\"Lotes Rastreados\") of the module library\n"
    "" ZERVA_MODULE_FILE " beside this program.\n"
    "\n"
    "  --database URL  sqlite:PATH or postgresql:CONNINFO (libpq key=value pairs) of a\n"
    "                  suite database; its schema is brought up to date. Without it: the\n"
    "                  demo database in the user's data folder, created with the demo\n"
    "                  data on first run.\n"
    "  --language N    1 Portuguese (default), 2 Spanish, 3 English.\n"
    "  --company N     the session's current company (default 1).\n"
    "  --modeless      opens the window modelessly; the program ends when it is closed.\n"
    "\n"
    "The database role password, where the engine uses one, is read by the module from\n"
    "ZERVA_ROLE_PASSWORD or from [Database] RolePassword in zerva.ini beside this program.\n"
    "\n"
    "exit status: 0 done, 1 the database or the module failed, 2 wrong usage.\n";

struct Options {
    QString url;
    QString language = QStringLiteral("1");
    double company = 1;
    bool modeless = false;
};

int usageError(const QString &why)
{
    QTextStream(stderr) << "zerva-host: " << why << "\n\n" << kUsage;
    return 2;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "zerva-host: " << message << '\n';
    return 1;
}

QString demoDatabaseUrl()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    return QStringLiteral("sqlite:") + QDir(folder).filePath(QStringLiteral("demo.db"));
}

// What the module may know of the connection: never the password.
QList<QPair<QString, QString>> sessionParameters(const Options &o)
{
    const auto url = zerva::data::ConnectionUrl::parse(o.url);
    QString server, user;
    if (url.driver == QLatin1String("QSQLITE")) {
        server = url.rest;
    } else {
        const QString port = url.value(QStringLiteral("port"));
        server = url.value(QStringLiteral("host")) + (port.isEmpty() ? QString() : QLatin1Char(':') + port)
                 + QLatin1Char('/') + url.value(QStringLiteral("dbname"));
        user = url.value(QStringLiteral("user"));
    }
    return {
        {QStringLiteral("SERVER NAME"), server},
        {QStringLiteral("USER NAME"), user},
        {QStringLiteral("LANGUAGE"), o.language},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(o.company, 'g', 15)},
    };
}

// For unattended runs (tests, screenshots): ZERVA_HOST_CLOSE_AFTER_MS=N closes every window
// N ms after it appears, printing its name, title and button captions first.
void closeWindowsWhenAsked()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZERVA_HOST_CLOSE_AFTER_MS", &ok);
    if (!ok || ms < 0)
        return;
    auto *timer = new QTimer(qApp);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, qApp, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            QStringList captions;
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                if (!b->text().isEmpty())
                    captions << b->text();
            QTextStream(stdout) << "window " << w->objectName() << " \"" << w->windowTitle()
                                << "\" buttons: " << captions.join(QLatin1Char('|')) << Qt::endl;
            w->close();
        }
    });
    timer->start();
}

int run(const Options &o)
{
    zerva::suite::installRoutines();
    zerva::data::Database db(QStringLiteral("zerva_host"));
    db.open(o.url);
    zerva::suite::createOrUpgrade(db);
    if (o.url == demoDatabaseUrl())
        zerva::suite::seedDemo(db);   // once: a database that has the demo is left alone
    // The host's own session: its current company, and the parameters for the module.
    db.execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:empresa); END;"),
               {{QStringLiteral("EMPRESA"), o.company}});
    int order = 0;
    for (const auto &[name, value] : sessionParameters(o))
        db.execute(QStringLiteral("insert into zerva.zerva_session (name, c_value, n_value) "
                                  "values (:name, :c_value, :n_value)"),
                   {{QStringLiteral("NAME"), QStringLiteral("*BDE*") + name},
                    {QStringLiteral("C_VALUE"), value},
                    {QStringLiteral("N_VALUE"), ++order}});

    const QString libraryPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZERVA_MODULE_FILE));
    QLibrary module(libraryPath);
    if (!module.load())
        return fail(QStringLiteral("cannot load the module: %1").arg(module.errorString()));
    using DBSyncFn = void (*)(quint32, void *, quint32);
    using ExFn = void (*)(quint32, unsigned char);
    using LibExitFn = void (*)();
    auto dbSync = reinterpret_cast<DBSyncFn>(module.resolve("DBSync"));
    auto exF = reinterpret_cast<ExFn>(module.resolve("Ex_F_LotesRastreadosD7"));
    auto libExit = reinterpret_cast<LibExitFn>(module.resolve("LibExit"));
    if (!dbSync || !exF || !libExit) {
        module.unload();
        return fail(QStringLiteral("the module lacks its entry points: %1").arg(libraryPath));
    }

    int status = 0;
    QByteArray handle = db.qtConnectionName().toUtf8();
    try {
        dbSync(0, handle.data(), 0);
        closeWindowsWhenAsked();
        exF(0, o.modeless ? 0 : 1);
        if (o.modeless)
            QApplication::exec();   // until the last window is closed
    } catch (const zerva::EDatabaseError &e) {
        status = fail(e.message());
    } catch (const zerva::Exception &e) {
        status = fail(e.message());
    } catch (const std::exception &e) {
        status = fail(QString::fromUtf8(e.what()));
    }
    libExit();
    // The module registered its SQLite functions on this connection: close it while the
    // module's code is still loaded.
    db.detach();
    module.unload();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Zerva"));
    QCoreApplication::setApplicationName(QStringLiteral("zerva-host"));
    zerva::ui::GuardedApplication app(argc, argv);

    Options o;
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString *out) {
            if (i + 1 >= args.size())
                return false;
            *out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == QLatin1String("--database")) {
            if (!value(&o.url))
                return usageError(QStringLiteral("--database needs a URL"));
            if (!zerva::data::isSuiteDatabaseUrl(o.url))
                return usageError(QStringLiteral("the URL must be sqlite:PATH or postgresql:CONNINFO, got \"%1\"").arg(o.url));
        } else if (a == QLatin1String("--language")) {
            if (!value(&o.language))
                return usageError(QStringLiteral("--language needs a number"));
        } else if (a == QLatin1String("--company")) {
            bool ok = false;
            if (!value(&v) || (o.company = v.toDouble(&ok), !ok))
                return usageError(QStringLiteral("--company needs a company code"));
        } else if (a == QLatin1String("--modeless")) {
            o.modeless = true;
        } else {
            return usageError(QStringLiteral("unknown option \"%1\"").arg(a));
        }
    }
    if (o.url.isEmpty())
        o.url = demoDatabaseUrl();

    try {
        return run(o);
    } catch (const zerva::EDatabaseError &e) {
        return fail(e.message());
    } catch (const zerva::Exception &e) {
        return fail(e.message());
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
}
