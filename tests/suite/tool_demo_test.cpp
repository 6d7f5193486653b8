// zerva-suite create: schema creation and upgrade, demo and scale data.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include "tests/support/TestDatabase.h"
#include "platform/data/ConnectionUrl.h"
#include "platform/data/Database.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"

namespace {

// Runs zerva-suite, the executable the ZERVA_SUITE_EXE macro names, and returns its exit code. It
// returns -1 when the tool did not exit normally, so a crash never reads as status 0 or 1.
// Standard error goes to *err when err is given. It waits up to 30 s for the start and 10 minutes
// for the end.
int runTool(const QStringList &args, QString *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(ZERVA_SUITE_EXE), args);
    EXPECT_TRUE(p.waitForStarted(30000));
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(600000)) << "zerva-suite did not finish";
    const QString e = QString::fromUtf8(p.readAllStandardError());
    if (err)
        *err = e;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Turns a date value into a QDate whatever form the query gave it. A QDateTime loses its time and
// a QDate passes through. Anything else is read as text, of which only the first ten characters
// are parsed, so "2026-03-31 14:05:00" gives 31 March 2026.
QDate toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

class SuiteCreate : public ::testing::Test {
protected:
    // The statements of these tests name the suite's tables, as any client of the suite does.
    void SetUp() override { zerva::suite::registerSchemas(); }
    // Appends the options after the URL, e.g. {"--demo"} gives create <url> --demo, and requires
    // status 0, printing the tool's standard error otherwise. An ASSERT in a helper ends only the
    // helper: the calling test goes on after a failed create.
    void create(const QStringList &options = {})
    {
        QString err;
        ASSERT_EQ(runTool(QStringList{QStringLiteral("create"), td.url()} + options, &err), 0)
            << err.toStdString();
    }
    zerva::data::Database &db()
    {
        if (!m_db) {
            m_db = std::make_unique<zerva::data::Database>(QStringLiteral("suite_create_test"));
            m_db->attach(td.connectionName());
        }
        return *m_db;
    }
    // Reads the first column of the first row as a 64-bit integer; besides COUNT(*) it also serves
    // for MAX(...) and a sequence's NEXTVAL below.
    qint64 count(const QString &sql, const zerva::data::Params &p = {})
    {
        return db().selectValue(sql, p).toLongLong();
    }
    // Today by the database's clock rather than this process's, cut to midnight by TRUNC.
    QDate today() { return toDate(db().selectValue(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL"))); }

    zerva::test::TestDatabase td;
    std::unique_ptr<zerva::data::Database> m_db;
};

// Receipts of a company whose order has a slaughter lot on the date, with and without GTA.
const char *const kReceiptsOfDay =
    "SELECT COUNT(*) FROM ZERVA_PEC.RECEBIMENTO_GADO R"
    "  JOIN ZERVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO"
    " WHERE O.CODIGO_EMPRESA = :EMPRESA"
    "   AND EXISTS (SELECT 1 FROM ZERVA_PEC.LOTE_ABATE LO"
    "                WHERE LO.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO AND LO.DATA = :DATA)"
    "   AND %1 EXISTS (SELECT 1 FROM ZERVA_PEC.GTA G WHERE G.ID_RECEBIMENTO_GADO = R.ID_RECEBIMENTO_GADO)";

// An older program pointed at a database a newer one upgraded says so and changes nothing.
TEST_F(SuiteCreate, ANewerDatabaseIsRefusedWithAClearMessage)
{
    create();
    // Records a schema version one past the latest this build knows, as a newer program would have
    // left it; the :v placeholder is bound under the name V.
    db().execute(QStringLiteral("INSERT INTO schema_version (VERSION, NAME, APPLIED_AT) VALUES (:v, 'future', SYSDATE)"),
                 {{QStringLiteral("V"), zerva::suite::latestSchemaVersion() + 1}});
    QString err;
    // Status 1 even with --demo: the refusal comes before any demo data, which the empty GTA table
    // checked next confirms.
    EXPECT_EQ(runTool({QStringLiteral("create"), td.url(), QStringLiteral("--demo")}, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("newer than version %1").arg(zerva::suite::latestSchemaVersion())))
        << err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.GTA")), 0);
}

// A database of the test server whose character type is C (PostgreSQL's "only a to z"),
// dropped at the end.
class CharacterTypeCDatabase {
public:
    // The server comes from ZERVA_TEST_PG_CONNINFO, or from a local socket under /tmp and the
    // postgres database when unset. The name carries this process's id, so runs in separate
    // processes do not collide. PostgreSQL lets a new database have a character type other than
    // its template's only when the template is template0.
    CharacterTypeCDatabase()
    {
        const QByteArray server = qgetenv("ZERVA_TEST_PG_CONNINFO");
        m_server = server.isEmpty() ? QStringLiteral("host=/tmp dbname=postgres") : QString::fromLocal8Bit(server);
        m_name = QStringLiteral("zerva_t_ctype_c_%1").arg(QCoreApplication::applicationPid());
        admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(m_name));
        // The same server settings, with the database name switched to the new one.
        url = QStringLiteral("postgresql:") + zerva::data::conninfoWithDatabase(m_server, m_name);
    }
    ~CharacterTypeCDatabase() { admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name)); }
    QString url;

private:
    // Runs one statement on the server's own database over a short-lived Qt connection named after
    // m_name. The inner block destroys qdb and q before removeDatabase, because Qt expects no
    // QSqlDatabase or QSqlQuery to still use a connection when it is removed.
    void admin(const QString &sql)
    {
        const QString connection = QStringLiteral("ctype_admin_") + m_name;
        {
            QSqlDatabase qdb = zerva::data::openQtConnection(QStringLiteral("postgresql:") + m_server, connection);
            QSqlQuery q(qdb);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            qdb.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    QString m_server;
    QString m_name;
};

TEST_F(SuiteCreate, ADatabaseThatCannotTurnAccentedLettersToUpperCaseIsRefused)
{
    // The tests' databases know accented letters on every engine: created without a word.
    QString err;
    ASSERT_EQ(runTool({QStringLiteral("create"), td.url()}, &err), 0) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("LC_CTYPE"))) << err.toStdString();
    if (!zerva::test::usingPostgres())
        return;   // only PostgreSQL takes upper and lower case from the database's character type

    CharacterTypeCDatabase semAcentos;
    // A fresh database whose character type is C gets status 1. The message shows the faulty
    // upper-casing on a sample word and mentions --lc-ctype=C.UTF-8.
    EXPECT_EQ(runTool({QStringLiteral("create"), semAcentos.url}, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("refused: the database turns \"goiânia\" into \"GOIâNIA\"")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("--lc-ctype=C.UTF-8"))) << err.toStdString();
    zerva::data::Database c(QStringLiteral("suite_ctype_c"));
    c.open(semAcentos.url);
    EXPECT_EQ(zerva::suite::schemaVersion(c.qt(), c.dialect()), 0) << "nothing created";

    // A suite database of that kind already in use is upgraded, with the warning.
    zerva::suite::installRoutines();
    // Builds the schema in this process, bypassing the tool's check, so the database stands for
    // one already in use. The tool's next create on it then succeeds and only warns.
    zerva::suite::createOrUpgrade(c);
    c.detach();
    EXPECT_EQ(runTool({QStringLiteral("create"), semAcentos.url}, &err), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("warning: the database turns \"goiânia\" into \"GOIâNIA\"")))
        << err.toStdString();
}

TEST_F(SuiteCreate, CreatingTwiceKeepsSchemaAndData)
{
    // The second create finds the schema in place: the row added in between, under the arbitrary
    // key 77, must still be there exactly once.
    create();
    db().execute(QStringLiteral("INSERT INTO ZERVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (77, 1)"));
    create();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 77")), 1);
}

TEST_F(SuiteCreate, DemoGivesTheScreensTheirData)
{
    create({QStringLiteral("--demo")});
    const QDate tomorrow = today().addDays(1);
    // Lot dates are compared with = in the queries, so the bound value is midnight of the day; a
    // time part would match no row.
    const QDateTime tomorrowAt0(tomorrow, QTime(0, 0));

    // tomorrow, company 1 (one GTA per receipt) and company 2 (one GTA per lot)
    for (int company : {1, 2}) {
        // For each company, %1 left empty counts tomorrow's receipts that have a GTA, and %1 = NOT
        // counts those that have none; both kinds must exist.
        const zerva::data::Params p{{QStringLiteral("EMPRESA"), company}, {QStringLiteral("DATA"), tomorrowAt0}};
        EXPECT_GE(count(QString::fromLatin1(kReceiptsOfDay).arg(QString()), p), 1) << company;
        EXPECT_GE(count(QString::fromLatin1(kReceiptsOfDay).arg(QStringLiteral("NOT")), p), 1) << company;
    }
    // Exactly one parameter row has per-lot GTA on; NVL counts a NULL as off, so at least one
    // other row has it off.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.PARAMETROS WHERE CADASTRAR_GTA_LOTE_ABATE = 1")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.PARAMETROS WHERE NVL(CADASTRAR_GTA_LOTE_ABATE, 0) = 0")), 1);

    // a receipt with two GTAs, traced and untraced pens, a lot of company 2 still without GTA
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID_RECEBIMENTO_GADO FROM ZERVA_PEC.GTA"
                                   " GROUP BY ID_RECEBIMENTO_GADO HAVING COUNT(*) > 1) X")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.LOTE_ABATE_CURRAL WHERE RASTREADO = 1")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.LOTE_ABATE_CURRAL WHERE RASTREADO = 0")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.LOTE_ABATE LA"
                                   "  JOIN ZERVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO"
                                   " WHERE O.CODIGO_EMPRESA = 2 AND LA.DATA = :DATA"
                                   "   AND NOT EXISTS (SELECT 1 FROM ZERVA_PEC.GTA G WHERE G.ID_LOTE_ABATE = LA.ID_LOTE_ABATE)"),
                    {{QStringLiteral("DATA"), tomorrowAt0}}), 1);

    // lot disqualification and DIA transfer: a purchase order with two receipts whose cattle
    // are slaughtered with ear tags, and motives that disqualify for a destination or not
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.REGISTRO_ABATE R"
                                   "  JOIN ZERVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                                   " WHERE R.NUMERO_BRINCO IS NOT NULL AND L.ID_ORDEM_COMPRA_GADO IN"
                                   "   (SELECT ID_ORDEM_COMPRA_GADO FROM ZERVA_PEC.RECEBIMENTO_GADO"
                                   "     GROUP BY ID_ORDEM_COMPRA_GADO HAVING COUNT(*) > 1)")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DESTINO_ABATE_MOTIVO WHERE DESCLASSIFICA = 1")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DESTINO_ABATE_MOTIVO WHERE DESCLASSIFICA = 0")), 1);

    // the closed schedule: today for company 1, not tomorrow
    const QString closed = QStringLiteral(
        " select l.id_lote_abate "
        "   from zerva_pec.lote_abate l "
        "       ,zerva_pec.ordem_compra_gado o"
        "       ,zerva_pcp.linha_producao lp "
        "  where l.id_ordem_compra_gado = o.id_ordem_compra_gado "
        "    and lp.id_linha_producao = o.id_linha_producao "
        "    and lp.codigo_empresa = :codigo_empresa "
        "    and l.data = :data_abate "
        "    and l.data_fechamento is not null ");
    // The closed schedule reaches the company through the order's production line, not the order's
    // own CODIGO_EMPRESA. A closed lot exists today for company 1, and none tomorrow.
    EXPECT_FALSE(db().select(closed, {{QStringLiteral("CODIGO_EMPRESA"), 1},
                                      {QStringLiteral("DATA_ABATE"), QDateTime(today(), QTime(0, 0))}}).isEmpty());
    EXPECT_TRUE(db().select(closed, {{QStringLiteral("CODIGO_EMPRESA"), 1},
                                     {QStringLiteral("DATA_ABATE"), tomorrowAt0}}).isEmpty());
    // on the closed day a receipt still lacks its GTA, so New meets the closed schedule
    EXPECT_GE(count(QString::fromLatin1(kReceiptsOfDay).arg(QStringLiteral("NOT")),
                    {{QStringLiteral("EMPRESA"), 1}, {QStringLiteral("DATA"), QDateTime(today(), QTime(0, 0))}}), 1);

    // reference data
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_MAT.ESTADO")), 27);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_MAT.ESTADO WHERE UF = 'MT' AND NOME = 'Mato Grosso'")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.RACA")), 10);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.MOTIVO_DESCLASSIFICACAO"
                                   " WHERE VISIB_CURRAL = 1 AND NVL(ATIVO, 1) = 1")), 5);
    // every property's postal code leads to a city
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.PROPRIEDADE_RURAL PR"
                                   " WHERE NOT EXISTS (SELECT 1 FROM ZERVA_FIN.CEP C JOIN ZERVA_FIN.CIDADE CI"
                                   "   ON CI.ID_CIDADE = C.CODIGO_CIDADE WHERE C.CEP = PR.CEP)")), 0);

    // DIAs: 15 digits, unique; some disqualified with their motive history
    const qint64 dias = count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DIA"));
    // There are more than 100 DIAs and as many distinct numbers as rows, so no NUMERO_DIA repeats.
    EXPECT_GT(dias, 100);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT NUMERO_DIA) FROM ZERVA_PEC.DIA")), dias);
    // Each number must have 15 characters, start with 105 and hold only digits. ASSERT stops at
    // the first bad one rather than reporting every row.
    const auto numbers = db().select(QStringLiteral("SELECT NUMERO_DIA FROM ZERVA_PEC.DIA"));
    for (const auto &row : numbers) {
        const QString n = row[0].toString();
        ASSERT_EQ(n.size(), 15) << n.toStdString();
        ASSERT_TRUE(n.startsWith(QLatin1String("105"))) << n.toStdString();
        for (QChar c : n)
            ASSERT_TRUE(c.isDigit()) << n.toStdString();
    }
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA H"
                                   " JOIN ZERVA_PEC.DIA D ON D.ID_DIA = H.ID_DIA WHERE D.DESCLASSIFICADO = 1")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA_GTA")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.REGISTRO_ABATE WHERE ID_DIA IS NOT NULL")), 1);

    // the windows draw new keys past the demo's
    const qint64 maxGta = count(QStringLiteral("SELECT MAX(ID_GTA) FROM ZERVA_PEC.GTA"));
    // The sequences must stand past the demo's highest keys, otherwise a key drawn for a new GTA
    // or DIA would clash with a demo row. Each NEXTVAL here uses up one value.
    EXPECT_GT(count(QStringLiteral("SELECT ZERVA_PEC.SQ_GTA.NEXTVAL FROM DUAL")), maxGta);
    const qint64 maxDia = count(QStringLiteral("SELECT MAX(ID_DIA) FROM ZERVA_PEC.DIA"));
    EXPECT_GT(count(QStringLiteral("SELECT ZERVA_PEC.SQ_DIA.NEXTVAL FROM DUAL")), maxDia);
}

TEST_F(SuiteCreate, DemoTwiceAddsNothing)
{
    create({QStringLiteral("--demo")});
    // Packs three counts into one number, e.g. 200 GTAs, 150 DIAs and 2 companies give
    // 200,001,502. The fields stay apart while there are fewer than 10 companies and fewer than
    // 100,000 DIAs.
    const QString counts = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM ZERVA_PEC.GTA) * 1000000 + (SELECT COUNT(*) FROM ZERVA_PEC.DIA) * 10"
        "       + (SELECT COUNT(*) FROM ZERVA_FIS.EMPRESA) FROM DUAL");
    const qint64 before = count(counts);
    create({QStringLiteral("--demo")});
    EXPECT_EQ(count(counts), before);
}

TEST_F(SuiteCreate, DemoIsTheSameOnEveryRun)
{
    create({QStringLiteral("--demo")});
    // A second, separate database filled by its own demo run must agree with the first row for
    // row, ordered by ID_DIA, so the demo data cannot vary between runs. The inner join covers
    // only DIAs that have a GTA.
    zerva::test::TestDatabase other;
    QString err;
    ASSERT_EQ(runTool({QStringLiteral("create"), other.url(), QStringLiteral("--demo")}, &err), 0) << err.toStdString();
    zerva::data::Database otherDb(QStringLiteral("suite_create_other"));
    otherDb.attach(other.connectionName());
    const QString sql = QStringLiteral("SELECT D.NUMERO_DIA, D.SEXO, D.ID_RACA, G.NUMERO_GTA, G.FAIXA2_M"
                                       "  FROM ZERVA_PEC.DIA D JOIN ZERVA_PEC.GTA G ON G.ID_GTA = D.ID_GTA"
                                       " ORDER BY D.ID_DIA");
    EXPECT_EQ(db().select(sql), otherDb.select(sql));
}

TEST_F(SuiteCreate, ScaleFillsTomorrowWithTwoThousandReceipts)
{
    // --scale 2003 gives company 1 exactly 2000 receipts tomorrow and 3 today, as checked below.
    create({QStringLiteral("--scale"), QStringLiteral("2003")});
    const QDate t = today();
    auto receipts = [&](int day, const char *withGta) {
        return count(QString::fromLatin1(kReceiptsOfDay).arg(QLatin1String(withGta)),
                     {{QStringLiteral("EMPRESA"), 1}, {QStringLiteral("DATA"), QDateTime(t.addDays(day), QTime(0, 0))}});
    };
    const qint64 tomorrowWith = receipts(1, "");
    const qint64 tomorrowWithout = receipts(1, "NOT");
    EXPECT_EQ(tomorrowWith + tomorrowWithout, 2000);
    EXPECT_GT(tomorrowWith, 1600);
    EXPECT_GT(tomorrowWithout, 0);
    EXPECT_EQ(receipts(0, "") + receipts(0, "NOT"), 3);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DIA")), 10000);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT NUMERO_DIA) FROM ZERVA_PEC.DIA")), 0);
    // The planner knows how big the tables now are (asked in the engine's own terms).
    QSqlQuery stats(db().qt());
    // After --scale the tables must carry planner statistics. On PostgreSQL, pg_class.reltuples
    // holds an estimated row count that is not positive until the table is analysed. On SQLite,
    // ANALYZE writes rows to sqlite_stat1, where schema and table appear joined by two
    // underscores.
    ASSERT_TRUE(stats.exec(zerva::test::usingPostgres()
                               ? QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = 'zerva_pec.gta'::regclass")
                               : QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'ZERVA_PEC__GTA'")))
        << stats.lastError().text().toStdString();
    ASSERT_TRUE(stats.next());
    EXPECT_GT(stats.value(0).toDouble(), 0);
}

} // namespace
