// Lot-level disqualification against the bare engine, in one run, on the engine of
// ZERVA_TEST_DATABASE (sqlite, the default, or postgresql on the server of
// ZERVA_TEST_PG_CONNINFO): a receipt with 1,000 slaughter records and 3 motives chosen.
//   RATIO disqualify_lot     from the confirmed choice to the committed transaction as the
//                            editor runs it: key list 10 emptied and written through
//                            LimpaClausulaIn/GravaClausulaIn, a transaction, the recording
//                            (GTA lock, conflict check, the set-based block) through
//                            DesclassificacaoLote, the GTA's disqualification columns
//                            written, commit; divided by the same translated statements run
//                            bare with QSqlQuery between BEGIN and COMMIT
//   VALUE disqualify_lot_ms  the module's time for it
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include "lots/DesclassificacaoLote.h"
#include "lots/LotsForms.h"
#include "db/U_ZERVA.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/SqlTranslator.h"
#include "platform/data/Values.h"
#include "framework/FormStatements.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "suite/demo/DemoData.h"
#include "bench/BenchSuite.h"

using namespace zerva;
using namespace zerva::data;

using zerva::bench::die;

namespace {

// Slaughter records of the receipt; with 3 motives the recording must write 1,000 × 3 = 3,000
// anomaly rows.
constexpr int kRecords = 1000;
constexpr int kRepeats = 7;   // the machine is shared: the best of several runs
const QStringList kMotives = {QStringLiteral("SBR"), QStringLiteral("IDA"), QStringLiteral("VAC")};
// The receipt's keys count up from here: order +0, receipt +1, item +2, lot +3, GTA +4, pens +10
// and +11, records +1000 to +1999.
constexpr qint64 kBase = 900000000;   // keys of the benchmark's rows, past the demo's

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

const QString kGravaGta = QStringLiteral(
    "UPDATE ZERVA_PEC.GTA SET DESCLASSIFICADO = :DESCLASSIFICADO, DATA_DESCLASSIFICACAO = :DATA, "
    "USUARIO_DESCLASSIFICACAO = :USUARIO WHERE ID_GTA = :ID_GTA");

// The receipt: its order (destination 3), one item, one lot with two pens of it (every
// record reached twice), its slaughter records and its GTA.
void writeReceipt(Database &db)
{
    // Every key is fixed, so the receipt can only be written once per database.
    const qint64 order = kBase, receipt = kBase + 1, item = kBase + 2, lot = kBase + 3, gta = kBase + 4;
    db.execute("INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_DESTINO_ABATE) "
               "VALUES (:O, 1, 3)", {{"O", order}});
    db.execute("INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (:R, :O)",
               {{"R", receipt}, {"O", order}});
    db.execute("INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) "
               "VALUES (:I, :R, :Q)", {{"I", item}, {"R", receipt}, {"Q", kRecords}});
    db.execute("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
               "VALUES (:L, :O, 1, SYSDATE)", {{"L", lot}, {"O", order}});
    for (int pen = 0; pen < 2; ++pen)
        db.execute("INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
                   "QUANTIDADE) VALUES (:C, :L, :I, :Q)", {{"C", kBase + 10 + pen}, {"L", lot}, {"I", item}, {"Q", kRecords / 2}});
    // The 1,000 record inserts run as one atomic unit rather than one by one.
    db.runAtomically([&] {
        for (int i = 0; i < kRecords; ++i)
            db.execute("INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, SEQUENCIA_ABATE) "
                       "VALUES (:R, :L, :S)", {{"R", kBase + 1000 + i}, {"L", lot}, {"S", i + 1}});
    });
    db.execute("INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO) VALUES (:G, 1, :R)",
               {{"G", gta}, {"R", receipt}});
}

// Removes the anomaly rows of the benchmark's records and its GTA, so each side starts with no
// motives recorded and the conflict check finds none.
void undo(Database &db)
{
    db.execute(QStringLiteral("DELETE FROM ZERVA_PEC.HISTORICO_ANOMALIA WHERE ID_REGISTRO_ABATE >= :B"), {{"B", kBase}});
    db.execute(QStringLiteral("DELETE FROM ZERVA_PEC.HISTORICO_ANOMALIA_GTA WHERE ID_GTA = :G"), {{"G", kBase + 4}});
}

// One statement or block, translated once and run bare with its values.
struct Bare {
    QVector<EngineStatement> steps;
    Params values;
};

// Each step is prepared inside the timed run and bound by position from its occurrences. When
// firstValue is given, the first column of a step's first row is stored there; with several steps,
// the last step returning a row wins.
void runBare(QSqlDatabase qdb, const Bare &b, Dialect dialect, qint64 *firstValue = nullptr)
{
    for (const EngineStatement &st : b.steps) {
        QSqlQuery q(qdb);
        q.setForwardOnly(true);
        if (!q.prepare(st.sql))
            die(q.lastError().text() + QStringLiteral(" in ") + st.sql);
        for (int k = 0; k < st.occurrences.size(); ++k)
            q.bindValue(k, bindValue(b.values.value(st.occurrences[k]), dialect));
        if (!q.exec())
            die(q.lastError().text() + QStringLiteral(" in ") + st.sql);
        if (firstValue && q.next())
            *firstValue = q.value(0).toLongLong();
    }
}

// The translation happens here, outside the timing, so the bare side measures only prepare, bind
// and execute.
Bare bare(const QString &oracle, const Params &values, Dialect dialect)
{
    const auto tr = translate(oracle, dialect);
    return Bare{tr->steps, values};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    try {
        zerva::bench::BenchSuite suiteDb;
        Database &db = suiteDb.db();
        suiteDb.seedDemo();
        writeReceipt(db);
        suiteDb.updateStatistics();
        QSqlDatabase qdb = db.qt();
        const Dialect dialect = db.dialect();
        const QVariant receipt = kBase + 1, gta = kBase + 4;

        // Loaded before statement() reads the DesclassificacaoLote form's statements.
        lots::lotsForms();
        // A form statement's lines joined by newlines into one SQL text.
        auto statement = [](const char *c) {
            return forms::formStatement(QStringLiteral("DesclassificacaoLote"), QString::fromLatin1(c)).join(QLatin1Char('\n'));
        };
        // What the module sends, bare: the key list, the lock, the check, the block, the GTA.
        const Params gtaParam{{"ID_GTA", gta}};
        // Taken once, so both sides write the same date and user on the GTA.
        const QDateTime agora = QDateTime::currentDateTime();
        const QString usuario = db::UsuarioBanco();
        QVector<Bare> steps;
        steps << bare(QStringLiteral("DELETE ZERVA.CLAUSULA_IN WHERE CHAVE = :Chave"), {{"CHAVE", 10}}, dialect);
        for (const QString &m : kMotives)
            steps << bare(QStringLiteral("INSERT INTO ZERVA.CLAUSULA_IN ( CHAVE , \nCARACTER ) \nVALUES ( :CHAVE , :DADOS )"),
                          {{"CHAVE", 10}, {"DADOS", m}}, dialect);
        // The 4 key-list statements (one delete, three inserts) run before BEGIN, as the module
        // empties and fills the list before its transaction.
        const int beforeTransaction = int(steps.size());
        steps << bare(statement("TravaGta"), gtaParam, dialect);
        // The conflict check is step 5 after the lock at 4; its first value is watched for motives
        // already recorded.
        const int check = int(steps.size());
        steps << bare(statement("MotivosJaGravados"), gtaParam, dialect);
        steps << bare(statement("Q_Insere_Anomalia"), {{"ID_RECEBIMENTO_GADO", receipt}, {"ID_GTA", gta}}, dialect);
        steps << bare(kGravaGta, {{"DESCLASSIFICADO", 1}, {"DATA", agora}, {"USUARIO", usuario}, {"ID_GTA", gta}}, dialect);
        const QString begin = QString::fromLatin1(db.traits().beginStatement);

        double bareTime = 1e9, module = 1e9;
        // 1,000 records × 3 motives = 3,000 anomaly rows expected after each side.
        const qint64 expected = qint64(kRecords) * kMotives.size();
        for (int rep = 0; rep < kRepeats; ++rep) {
            undo(db);
            {
                const auto t0 = Clock::now();
                for (int i = 0; i < beforeTransaction; ++i)
                    runBare(qdb, steps[i], dialect);
                zerva::bench::run(qdb, begin);
                for (int i = beforeTransaction; i < steps.size(); ++i) {
                    qint64 found = 0;
                    // Only the check step reports a value; a first value other than zero stops the
                    // benchmark.
                    runBare(qdb, steps[i], dialect, i == check ? &found : nullptr);
                    if (found)
                        die(QStringLiteral("motives already recorded"));
                }
                zerva::bench::run(qdb, QStringLiteral("COMMIT"));
                bareTime = std::min(bareTime, seconds(t0, Clock::now()));
            }
            // Each side's count is checked on its own, with undo between them, so a side that
            // records too few or too many is caught.
            if (db.selectValue("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA WHERE ID_REGISTRO_ABATE >= :B",
                               {{"B", kBase}}).toLongLong() != expected)
                die(QStringLiteral("the bare statements recorded the wrong number of carcass motives"));
            undo(db);
            {
                const auto t0 = Clock::now();
                // The key list is written before the transaction starts, matching steps 0 to 3 of
                // the bare side.
                db::LimpaClausulaIn(lots::DesclassificacaoLote::kChaveMotivos);
                for (const QString &m : kMotives)
                    db::GravaClausulaIn(lots::DesclassificacaoLote::kChaveMotivos, m);
                db.startTransaction();
                // The recording runs inside the transaction, and the GTA update follows before
                // commit, as in the bare steps 4 to 7.
                lots::DesclassificacaoLote().InsereAnomalia(receipt, gta);
                db.execute(kGravaGta, {{"DESCLASSIFICADO", 1}, {"DATA", agora}, {"USUARIO", usuario}, {"ID_GTA", gta}});
                db.commit();
                module = std::min(module, seconds(t0, Clock::now()));
            }
            if (db.selectValue("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA WHERE ID_REGISTRO_ABATE >= :B",
                               {{"B", kBase}}).toLongLong() != expected)
                die(QStringLiteral("the module recorded the wrong number of carcass motives"));
        }
        // Above 1 means the module is slower than its translated statements run bare.
        std::printf("RATIO disqualify_lot %.3f\n", module / bareTime);
        std::printf("VALUE disqualify_lot_ms %.1f ms\n", module * 1000);
        std::fprintf(stderr, "disqualify_bench: bare %.4fs module %.4fs\n", bareTime, module);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "disqualify_bench: %s\n", e.what());
        status = 1;
    }
    return status;
}
