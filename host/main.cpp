// zerva-host: the suite's host application as far as the tracked-lot module needs one. It
// opens the database, leaves its session parameters for the module, loads the module's
// library, calls DBSync, Ex_F_LotesRastreadosD7 and LibExit in that order, and unloads it.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>

#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "suite/demo/DemoData.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "platform/ui/Guard.h"

namespace {

const char *const kUsage =
    "usage: zerva-host [--database URL] [--language N] [--company N] [--modeless]\n"
    "       zerva-host [--database URL] [--language N] [--company N] --cycles N\n"
    "       zerva-host --help | --version\n"
    "\n"
    "Opens the tracked-lot window (\"Lotes Rastreados\") of the module library\n"
    "" ZERVA_MODULE_FILE " beside this program.\n"
    "\n"
    "  --database URL  sqlite:PATH or postgresql:CONNINFO (libpq key=value pairs) of a\n"
    "                  suite database; its schema is brought up to date. Without it: the\n"
    "                  workstation's database, [Database] Url in zerva.ini beside this\n"
    "                  program, or else the demo database in the user's data folder,\n"
    "                  created with the demo data on first run.\n"
    "  --language N    1 Portuguese (default), 2 Spanish, 3 English.\n"
    "  --company N     the session's current company (default 1).\n"
    "  --modeless      opens the window modelessly; the program ends when it is closed.\n"
    "  --cycles N      checks that the module can be loaded and unloaded again and again:\n"
    "                  N times it loads the module, hands it the connection, opens the\n"
    "                  window, searches, closes it, releases the module and unloads it,\n"
    "                  then checks that the library is gone from memory and that the\n"
    "                  connection still works, and prints the cycle's resident memory.\n"
    "                  Stops at the first cycle that fails.\n"
    "\n"
    "The database role password, where the engine uses one, is read by the module from\n"
    "ZERVA_ROLE_PASSWORD or from [Database] RolePassword in zerva.ini beside this program.\n"
    "\n"
    "exit status: 0 done, 1 the database or the module failed (with --cycles: a cycle\n"
    "left the library loaded or the connection failing), 2 wrong usage.\n";

struct Options {
    QString url;
    QString language = QStringLiteral("1");
    double company = 1;
    bool modeless = false;
    int cycles = 0;   // 0: open the window once, as a user does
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

// The workstation's own database, [Database] Url in zerva.ini beside the program; empty
// when it names none.
QString configuredDatabaseUrl()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zerva.ini"));
    if (!QFileInfo::exists(path))
        return {};
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Database/Url")).toString().trimmed();
}

// What the module may know of the connection: never the password.
QList<QPair<QString, QString>> sessionParameters(const Options &o)
{
    const auto url = zerva::data::ConnectionUrl::parse(o.url);
    QString server, user;
    if (url.databaseIsFile()) {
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

void writeSessionParameters(zerva::data::Database &db, const Options &o)
{
    int order = 0;
    for (const auto &[name, value] : sessionParameters(o))
        db.execute(QStringLiteral("insert into zerva.zerva_session (name, c_value, n_value) "
                                  "values (:name, :c_value, :n_value)"),
                   {{QStringLiteral("NAME"), QStringLiteral("*BDE*") + name},
                    {QStringLiteral("C_VALUE"), value},
                    {QStringLiteral("N_VALUE"), ++order}});
}

// The host's own session: its current company, and the parameters for the module.
void prepareSession(zerva::data::Database &db, const Options &o)
{
    // Kept with the session: a connection reopened after it was lost gets it again.
    db.setSessionStep(QStringLiteral("EMPRESA"), QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:empresa); END;"),
                      {{QStringLiteral("EMPRESA"), o.company}});
    writeSessionParameters(db, o);
}

// The module's library and its entry points.
struct Module {
    using DBSyncFn = void (*)(quint32, void *, quint32);
    using ExFn = void (*)(quint32, unsigned char);
    using LibExitFn = void (*)();

    QLibrary library{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZERVA_MODULE_FILE))};
    DBSyncFn dbSync = nullptr;
    ExFn exF = nullptr;
    LibExitFn libExit = nullptr;

    // An empty text when loaded with every entry point, else why not.
    QString load()
    {
        if (!library.load())
            return QStringLiteral("cannot load the module: %1").arg(library.errorString());
        dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
        exF = reinterpret_cast<ExFn>(library.resolve("Ex_F_LotesRastreadosD7"));
        libExit = reinterpret_cast<LibExitFn>(library.resolve("LibExit"));
        if (!dbSync || !exF || !libExit) {
            library.unload();
            return QStringLiteral("the module lacks its entry points: %1").arg(library.fileName());
        }
        return {};
    }
};

// Runs a call (into the module, or on the database); the text of what it threw, empty
// when it returned.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
        return {};
    } catch (const zerva::EDatabaseError &e) {
        return e.message();
    } catch (const zerva::Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

int runOnce(zerva::data::Database &db, const Options &o)
{
    prepareSession(db, o);
    Module module;
    if (const QString why = module.load(); !why.isEmpty())
        return fail(why);
    QByteArray handle = db.qtConnectionName().toUtf8();
    const QString error = errorOf([&] {
        module.dbSync(0, handle.data(), 0);
        closeWindowsWhenAsked();
        module.exF(0, o.modeless ? 0 : 1);
        if (o.modeless)
            QApplication::exec();   // until the last window is closed
    });
    module.libExit();
    module.library.unload();
    return error.isEmpty() ? 0 : fail(error);
}

// What /proc/self tells of this process: resident memory, the mapped files, and whether
// a file is mapped.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QStringList mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf(" /");
        if (slash >= 0)
            files << QString::fromUtf8(line.mid(slash + 1).trimmed());
    }
    files.removeDuplicates();
    return files;
}

// One cycle: load, DBSync, open the window modelessly and search, close it, LibExit,
// unload; then the library must be gone and the host's connection must still work.
int runCycle(zerva::data::Database &db, const Options &o, int cycle)
{
    writeSessionParameters(db, o);
    Module module;
    if (const QString why = module.load(); !why.isEmpty())
        return fail(why);
    const QString libraryFile = QFileInfo(module.library.fileName()).canonicalFilePath();
    QByteArray handle = db.qtConnectionName().toUtf8();
    const QString error = errorOf([&] {
        module.dbSync(0, handle.data(), 0);
        module.exF(0, 0);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("F_LotesRastreadosD7") || !w->isVisible())
                continue;
            if (auto *localiza = w->findChild<QAbstractButton *>(QStringLiteral("B_Localiza")))
                localiza->click();
            QCoreApplication::processEvents();
            w->close();
        }
    });
    module.libExit();
    module.library.unload();
    if (!error.isEmpty())
        return fail(QStringLiteral("cycle %1: %2").arg(cycle).arg(error));
    if (mappedFiles().contains(libraryFile))
        return fail(QStringLiteral("cycle %1: the module is still loaded after its unload").arg(cycle));
    // The host's connection goes on without the module: a routine call and a read.
    const QString statement = errorOf([&] {
        db.execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:empresa); END;"),
                   {{QStringLiteral("EMPRESA"), o.company}});
        db.selectValue(QStringLiteral("select count(*) from zerva.zerva_session"));
    });
    if (!statement.isEmpty())
        return fail(QStringLiteral("cycle %1: the connection failed after the unload: %2").arg(cycle).arg(statement));
    QTextStream(stdout) << "cycle " << cycle << ": resident " << residentKilobytes() << " kB, mapped files "
                        << mappedFiles().size() << Qt::endl;
    return 0;
}

int run(const Options &o)
{
    zerva::suite::installRoutines();
    zerva::data::Database db(QStringLiteral("zerva_host"));
    db.open(o.url);
    zerva::suite::createOrUpgrade(db);
    if (o.url == demoDatabaseUrl())
        zerva::suite::seedDemo(db);   // once: a database that has the demo is left alone
    int status = 0;
    if (o.cycles == 0) {
        status = runOnce(db, o);
    } else {
        db.execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:empresa); END;"),
                   {{QStringLiteral("EMPRESA"), o.company}});
        for (int cycle = 1; cycle <= o.cycles && status == 0; ++cycle)
            status = runCycle(db, o, cycle);
    }
    // The connection closes after the module is gone: nothing of it may be left on it.
    db.detach();
    return status;
}

// What the command line asks for. Read before any application object exists: --help,
// --version and a wrong usage must answer on a machine without a display (over ssh, say),
// where creating the QApplication aborts. Returns the exit status when the program ends
// here, nothing when it goes on.
std::optional<int> parseCommandLine(const QStringList &args, Options &o)
{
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
        } else if (a == QLatin1String("--version")) {
            std::fputs("zerva-host " ZERVA_VERSION "\n", stdout);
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
        } else if (a == QLatin1String("--cycles")) {
            bool ok = false;
            if (!value(&v) || (o.cycles = v.toInt(&ok), !ok) || o.cycles < 1)
                return usageError(QStringLiteral("--cycles needs a number of cycles, 1 or more"));
        } else {
            return usageError(QStringLiteral("unknown option \"%1\"").arg(a));
        }
    }
    if (o.modeless && o.cycles > 0)
        return usageError(QStringLiteral("--cycles opens the window itself; it takes no --modeless"));
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<int> status = parseCommandLine(args, o))
        return *status;

    QCoreApplication::setOrganizationName(QStringLiteral("Zerva"));
    QCoreApplication::setApplicationName(QStringLiteral("zerva-host"));
    zerva::ui::GuardedApplication app(argc, argv);

    if (o.url.isEmpty()) {
        o.url = configuredDatabaseUrl();
        // The value itself is not repeated: it may carry what should stay out of logs.
        if (!o.url.isEmpty() && !zerva::data::isSuiteDatabaseUrl(o.url))
            return fail(QStringLiteral("[Database] Url in zerva.ini must be sqlite:PATH or postgresql:CONNINFO"));
    }
    if (o.url.isEmpty())
        o.url = demoDatabaseUrl();

    int status = 1;
    const QString error = errorOf([&] { status = run(o); });
    return error.isEmpty() ? status : fail(error);
}
