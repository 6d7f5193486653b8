// zerva-suite: creates or upgrades the suite database, seeds demo or scale data, and runs
// Oracle-dialect statements through the same translation the module uses.
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include "suite/tool/AccentedCase.h"
#include "suite/tool/SqlConsole.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "suite/demo/DemoData.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"

namespace {

// Printed whole in two places: to standard output for --help and its aliases, and to standard
// error after the reason of every usage error.
const char *const kUsage =
    "usage:\n"
    "  zerva-suite create URL [--demo] [--scale N]\n"
    "  zerva-suite sql URL [--bind NAME=VALUE ...]\n"
    "  zerva-suite --help | --version\n"
    "\n"
    "URL is sqlite:PATH or postgresql:CONNINFO (libpq key=value pairs, e.g.\n"
    "  \"postgresql:host=/tmp dbname=zerva user=zerva\").\n"
    "\n"
    "create   creates the suite's schema, or upgrades an existing one; running it again\n"
    "         changes nothing. A database that does not turn accented letters to upper\n"
    "         and lower case (PostgreSQL with the character type C) is refused, and an\n"
    "         existing suite database of that kind is upgraded with a warning.\n"
    "  --demo     adds the demo data set (once; a database that has it is left alone):\n"
    "             companies, producers, purchase orders, receipts with and without GTAs,\n"
    "             lots and pens with traced and untraced animals, DIAs, slaughter records,\n"
    "             breeds, motives, the 27 states, cities and postal codes. Slaughter dates\n"
    "             are relative to the database server's date: the window opens on\n"
    "             tomorrow, which shows receipts of company 1 with and without GTAs.\n"
    "  --scale N  adds N receipts for benchmarks to company 1 (N >= 1), 2,000 per\n"
    "             slaughter day: the first 2,000 on tomorrow's date, the next 2,000 on\n"
    "             today's, and so on backwards. Each receipt has its purchase order, one\n"
    "             item, one slaughter lot and pen; 9 of 10 receipts have a GTA with its\n"
    "             producer's invoice, and GTAs of traced pens have one DIA per head.\n"
    "             So --scale 2000 gives one day of 2,000 receipts and their GTAs.\n"
    "\n"
    "sql      reads statements from standard input as SQL*Plus does: each statement or\n"
    "         block (BEGIN ... END;) ends with a line holding only \"/\". They run in order\n"
    "         on one connection; each statement outside a block commits by itself, a\n"
    "         block commits at its COMMIT steps and at its end (a failing block leaves\n"
    "         nothing uncommitted behind). Rows print as a header of column names and one\n"
    "         line per row, tab-separated: NULL as nothing, numbers in plain decimal\n"
    "         notation, dates as YYYY-MM-DD HH:MM:SS; a statement that gives no row\n"
    "         prints nothing. The first failing statement prints the engine's message on\n"
    "         standard error and ends the run with exit status 1.\n"
    "  --bind NAME=VALUE  value of the parameter :NAME of every statement:\n"
    "             null | text:ABC (text: alone is the empty text, i.e. NULL) |\n"
    "             num:12.5 | date:2026-03-31 | date:2026-03-31 14:05:00\n"
    "\n"
    "exit status: 0 done, 1 a statement or the database failed, 2 wrong usage.\n";

// Every usage error prints its reason and then the whole usage text, and returns 2, the exit
// status for wrong usage; callers pass that number straight back to main.
int usageError(const QString &why)
{
    QTextStream err(stderr);
    err << "zerva-suite: " << why << "\n\n" << kUsage;
    return 2;
}

// Prints the message alone, with no usage text, and returns 1, the status for a failed statement
// or database.
int fail(const QString &message)
{
    QTextStream err(stderr);
    err << message << '\n';
    return 1;
}

// All options are checked before the database is opened, so a bad option gives status 2 without
// touching any database; options may come in any order, and when --scale is given twice the last
// value holds.
int runCreate(const QString &url, const QStringList &options)
{
    bool demo = false;
    qint64 scale = 0;
    for (int i = 0; i < options.size(); ++i) {
        const QString &opt = options[i];
        if (opt == QLatin1String("--demo")) {
            demo = true;
        } else if (opt == QLatin1String("--scale") || opt.startsWith(QLatin1String("--scale="))) {
            QString value;
            if (opt.startsWith(QLatin1String("--scale="))) {
                // Skips the 8 characters of "--scale=", so "--scale=2000" leaves "2000".
                value = opt.mid(8);
            } else {
                if (i + 1 >= options.size())
                    return usageError(QStringLiteral("--scale needs a number of receipts"));
                // The pre-increment consumes the number, so the loop does not read it back as an
                // unknown option.
                value = options[++i];
            }
            bool ok = false;
            scale = value.toLongLong(&ok);
            // toLongLong rejects "12.5" and "2,000" outright; accepted values run from 1 to
            // 100,000,000, so "--scale 0" is a usage error.
            if (!ok || scale < 1 || scale > 100000000)
                return usageError(QStringLiteral("--scale needs a whole number of receipts from 1, got \"%1\"").arg(value));
        } else {
            return usageError(QStringLiteral("unknown option for create: \"%1\"").arg(opt));
        }
    }
    try {
        zerva::suite::installRoutines();
        zerva::data::Database db(QStringLiteral("zerva_suite_tool"));
        db.open(url);
        // A database that cannot turn accented letters to upper case would make the module's
        // searches miss rows without a word: a new one is refused, an existing one is upgraded
        // with a warning (its data are there already; only a new database mends it).
        const zerva::suite::AccentedCase accents = zerva::suite::accentedCaseOf(db);
        // When the case behaviour is not known, schemaVersion 0 is read as "no suite schema yet"
        // and the run is refused with status 1; otherwise it prints a warning and goes on to
        // upgrade.
        if (!accents.known()) {
            const QString problem = zerva::suite::accentedCaseProblem(accents);
            if (zerva::suite::schemaVersion(db.qt(), db.dialect()) == 0)
                return fail(QStringLiteral("zerva-suite: refused: ") + problem);
            QTextStream(stderr) << "zerva-suite: warning: " << problem << '\n';
        }
        // Runs whether or not a warning was printed; both seeds come after it, so they find the
        // schema in place.
        zerva::suite::createOrUpgrade(db);
        if (demo)
            zerva::suite::seedDemo(db);
        if (scale > 0)
            zerva::suite::seedScale(db, scale);
        // Statistics are refreshed once, after both seeds, and only when at least one of them ran.
        if (demo || scale > 0)
            zerva::suite::updateStatistics(db);
        // Reached only when every step above returned without throwing.
        db.detach();
    } catch (const zerva::EDatabaseError &e) {
        // For a database error, the failing statement follows on its own line, trimmed, unless its
        // text is empty.
        return fail(e.sql().isEmpty() ? e.message() : e.message() + QStringLiteral("\nstatement: ") + e.sql().trimmed());
    } catch (const zerva::Exception &e) {
        return fail(e.message());
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    return 0;
}

// Like runCreate, it checks all binds before opening the database; each bind is written either as
// "--bind NAME=VALUE" or as "--bind=NAME=VALUE".
int runSql(const QString &url, const QStringList &options)
{
    zerva::data::Params binds;
    for (int i = 0; i < options.size(); ++i) {
        QString bindText;
        if (options[i] == QLatin1String("--bind")) {
            if (i + 1 >= options.size())
                return usageError(QStringLiteral("--bind needs NAME=VALUE"));
            bindText = options[++i];
        } else if (options[i].startsWith(QLatin1String("--bind="))) {
            // Skips the 7 characters of "--bind=".
            bindText = options[i].mid(7);
        } else {
            return usageError(QStringLiteral("unknown option for sql: \"%1\"").arg(options[i]));
        }
        const qsizetype eq = bindText.indexOf(QLatin1Char('='));
        // eq > 0 needs at least one character before the first '='; "=5" and a text with no '='
        // both leave the name empty. For example, ":emp=num:1" gives the name "emp" and the value
        // text "num:1".
        QString name = eq > 0 ? bindText.left(eq).trimmed() : QString();
        if (name.startsWith(QLatin1Char(':')))
            name.remove(0, 1);
        if (name.isEmpty())
            return usageError(QStringLiteral("--bind needs NAME=VALUE, got \"%1\"").arg(bindText));
        QString why;
        const auto value = zerva::suite::parseBindValue(bindText.mid(eq + 1), &why);
        if (!value)
            return usageError(QStringLiteral("--bind %1: %2").arg(name, why));
        // Stored under the upper-case name, so ":emp" is stored as "EMP".
        binds.insert(name.toUpper(), *value);
    }

    try {
        zerva::suite::installRoutines();
        zerva::data::Database db(QStringLiteral("zerva_suite_tool"));
        db.open(url);
        QFile input;
        // Standard input is wrapped in a QFile so the console reads it through a QTextStream; if
        // that open fails, the run ends with status 1 after the database is already open.
        if (!input.open(stdin, QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read standard input"));
        QTextStream in(&input);
        QTextStream out(stdout);
        QTextStream err(stderr);
        // The console's own status, 0 or 1, is returned after detaching; the console reports
        // statement failures itself on err.
        const int status = zerva::suite::runConsole(db, binds, in, out, err);
        db.detach();
        return status;
    } catch (const zerva::Exception &e) {
        return fail(e.message());
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument is the program itself; removing it leaves the command at args[0].
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    // Help and version are checked only as the first argument and before the URL check, so they
    // work with no URL given.
    if (!args.isEmpty() && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")
                            || args[0] == QLatin1String("help"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--version")) {
        // ZERVA_VERSION must expand to a string literal, because it is joined to the literals
        // around it at compile time.
        std::fputs("zerva-suite " ZERVA_VERSION "\n", stdout);
        return 0;
    }
    if (args.size() < 2)
        return usageError(args.isEmpty() ? QStringLiteral("a command is needed")
                                         : QStringLiteral("a database URL is needed"));
    const QString command = args[0];
    const QString url = args[1];
    // The URL is checked before the command name, so "zerva-suite foo bar" reports the URL and not
    // the unknown command.
    if (!zerva::data::isSuiteDatabaseUrl(url))
        return usageError(QStringLiteral("the URL must be sqlite:PATH or postgresql:CONNINFO, got \"%1\"").arg(url));
    const QStringList options = args.mid(2);
    if (command == QLatin1String("create"))
        return runCreate(url, options);
    if (command == QLatin1String("sql"))
        return runSql(url, options);
    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}
