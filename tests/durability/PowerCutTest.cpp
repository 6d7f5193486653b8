// The clerk's program killed hard at random moments while it stores DIAs, then started again
// to go on: during a burst of numbers from the serial reader into the DIA entry form, and
// during a pre-summary import. Every DIA the window showed as stored is in the database, the
// database is whole, no DIA is stored twice and none half (a disqualified DIA has its motive),
// and once the clerk has gone on to the end each DIA is there exactly once.
//
// The clerk is zerva_durability_clerk, the real windows in a process of its own; it says what
// the window shows, line by line, and the test waits for those lines. Kills per scenario:
// ZERVA_POWERCUT_KILLS (3 unless given; scripts/powercut-long.sh runs 20). The moments come
// from a seeded generator whose seed is printed (ZERVA_DURABILITY_SEED gives it back).
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "tests/durability/KilledChild.h"
#include "tests/lots/ConversorFalso.h"
#include "tests/lots/LotsFixture.h"
#include "tests/support/FileContents.h"
#include "tests/support/PtyPair.h"

namespace zerva::test::dia {
namespace {

const QString kClerk = QStringLiteral(ZERVA_DURABILITY_CLERK);
constexpr qint64 kGta = 11;

int kills()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZERVA_POWERCUT_KILLS", &ok);
    return ok && n > 0 ? n : 3;
}

// DIA number i of the trials (15 characters, stored as read).
QString numero(int i)
{
    return QStringLiteral("1056%1").arg(i, 11, 10, QLatin1Char('0'));
}

// An animal line of a pre-summary (48 characters).
QByteArray linhaAnimal(const QString &dia)
{
    return QStringLiteral("%1  24    M   15/03/21  NELORE - MS").arg(dia, -15).toUtf8();
}

class PowerCut : public DiaFixture {
protected:
    void SetUp() override
    {
        DiaFixture::SetUp();
        db->execute("INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO) VALUES ('SBR', 1, 'Sem brinco')");
        db->execute("INSERT INTO ZERVA_PEC.PARAMETROS_SUMARIO (ID_PARAMETROS_SUMARIO, CODIGO_EMPRESA, MOTIVO_SUMARIO_TAG, "
                    "MOTIVO_SUMARIO_DESCRICAO, MOTIVO_SIGLA_CORVENDA) VALUES (1, 1, 'Animais', 'sem brinco', 'SBR')");
        gta(kGta, recebimento(1, kCabecas), kCabecas);
        rng = seededRng();
    }

    // A clerk on GTA 11: "reader" or "import FILE HOST_FOLDER".
    std::unique_ptr<KilledChild> balconista(const QStringList &modo, const QString &porta = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!porta.isEmpty())
            env.insert(QStringLiteral("ZERVA_SERIAL_PORT"), porta);
        auto child = std::make_unique<KilledChild>(kClerk, QStringList{suite->tdb().url(), QString::number(kGta)} + modo, env);
        EXPECT_TRUE(child->started()) << "cannot start " << kClerk.toStdString();
        EXPECT_TRUE(child->waitUntil([&] { return child->saidLine("ready") || !child->said("fail").isEmpty(); }))
            << "the clerk's window did not open: " << child->lines().join('\n').toStdString()
            << child->stderrText().toStdString();
        return child;
    }

    // After a kill: nothing the clerk saw that a clerk should not see (a box other than an
    // information box where `informacao` allows one); the DIAs its window showed stored (and
    // `tambem`, shown stored otherwise) join `mostrados`; the database.
    void depoisDaMorte(KilledChild &clerk, bool informacao, const QStringList &tambem, QSet<QString> &mostrados,
                       int rodada)
    {
        for (const QString &f : clerk.said(QStringLiteral("fail")))
            ADD_FAILURE() << "clerk: " << f.toStdString();
        for (const QString &b : clerk.said(QStringLiteral("box")))
            if (!informacao || !b.startsWith(ui::kindName(ui::mtInformation) + QLatin1Char(' ')))
                ADD_FAILURE() << "unexpected box: " << b.toStdString();
        for (const QString &n : clerk.said(QStringLiteral("stored")) + tambem)
            mostrados.insert(n);
        verificaBanco(mostrados, rodada);
    }

    // A moment after the kill point is reached, up to 20 ms.
    void momentoAleatorio() { std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000)); }

    // The database after a kill: whole, every DIA shown as stored in it exactly once, no
    // number twice, no DIA outside a GTA, no disqualified DIA without its motive.
    void verificaBanco(const QSet<QString> &mostrados, int rodada)
    {
        SCOPED_TRACE(testing::Message() << "after kill " << rodada);
        if (!usingPostgres()) {
            for (const char *pragma : {"PRAGMA integrity_check", "PRAGMA foreign_key_check"}) {
                QSqlQuery q(suite->db());
                ASSERT_TRUE(q.exec(QString::fromLatin1(pragma)));
                QStringList linhas;
                while (q.next())
                    linhas << q.value(0).toString();
                EXPECT_EQ(linhas.join(' ').toStdString(), std::string(pragma) == "PRAGMA integrity_check" ? "ok" : "")
                    << pragma;
            }
        }
        struct Regra { const char *what; const char *sql; };
        const Regra regras[] = {
            {"numbers stored twice",
             "SELECT NUMERO_DIA FROM ZERVA_PEC.DIA GROUP BY NUMERO_DIA HAVING COUNT(*) > 1"},
            {"DIAs outside a GTA",
             "SELECT D.NUMERO_DIA FROM ZERVA_PEC.DIA D WHERE NOT EXISTS "
             "(SELECT 1 FROM ZERVA_PEC.GTA G WHERE G.ID_GTA = D.ID_GTA)"},
            {"disqualified DIAs without their motive",
             "SELECT D.NUMERO_DIA FROM ZERVA_PEC.DIA D WHERE D.DESCLASSIFICADO = 1 AND NOT EXISTS "
             "(SELECT 1 FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA H WHERE H.ID_DIA = D.ID_DIA)"},
            {"motives of no DIA",
             "SELECT H.ID_DIA FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA H WHERE NOT EXISTS "
             "(SELECT 1 FROM ZERVA_PEC.DIA D WHERE D.ID_DIA = H.ID_DIA)"},
        };
        for (const Regra &r : regras) {
            QStringList achados;
            for (const auto &row : db->select(QString::fromLatin1(r.sql)))
                achados << row[0].toString();
            EXPECT_TRUE(achados.isEmpty()) << r.what << ": " << achados.join(' ').toStdString();
        }
        const QSet<QString> gravados = diasGravados();
        for (const QString &n : mostrados)
            EXPECT_TRUE(gravados.contains(n)) << "shown as stored, not in the database: " << n.toStdString();
    }

    QSet<QString> diasGravados()
    {
        QSet<QString> out;
        for (const auto &row : db->select("SELECT NUMERO_DIA FROM ZERVA_PEC.DIA WHERE ID_GTA = :G", {{"G", kGta}}))
            out.insert(row[0].toString());
        return out;
    }

    static constexpr int kCabecas = 2000;
    std::mt19937 rng;
};

// The reader sends a burst, at its line's pace; the program dies after a random number of
// DIAs shown stored, starts again and is sent the numbers it has not shown stored, until the
// burst is through.
TEST_F(PowerCut, ReaderBurstSurvivesKills)
{
    PtyPair pty;
    const int nKills = kills();
    QStringList rajada;
    for (int i = 1; i <= 8 * (nKills + 1); ++i)
        rajada << numero(i);
    QSet<QString> mostrados;
    QStringList porRodada;
    for (int rodada = 0; rodada <= nKills; ++rodada) {
        SCOPED_TRACE(testing::Message() << "round " << rodada);
        const bool ultima = rodada == nKills;
        auto clerk = balconista({QStringLiteral("reader")}, pty.slavePath());
        ASSERT_TRUE(clerk->saidLine("ready"));
        const qsizetype aoAbrir = clerk->said(QStringLiteral("stored")).size();
        for (const QString &n : clerk->said(QStringLiteral("stored")))
            mostrados.insert(n);
        QStringList resto;
        for (const QString &n : rajada)
            if (!mostrados.contains(n))
                resto << n;
        // At the reader's pace (9600 baud, 7N1), so the window stores them one by one.
        QList<QByteArray> leituras;
        for (const QString &n : resto)
            leituras << n.toLatin1() + "\r\n";
        PacedWriter leitor(pty.masterFd(), leituras, 9600, bitsPerCharacter(7, false, 1));
        leitor.start();
        const auto nestaRodada = [&] { return clerk->said(QStringLiteral("stored")).size() - aoAbrir; };
        if (ultima) {
            EXPECT_TRUE(clerk->waitUntil([&] { return nestaRodada() >= resto.size(); }))
                << "the burst's rest was not stored: " << clerk->lines().join('\n').toStdString();
        } else {
            // Dies in the middle of the burst: before its last number is shown stored.
            const qsizetype alvo = qMin<qsizetype>(qsizetype(rng() % 12), qMax<qsizetype>(resto.size() - 1, 0));
            EXPECT_TRUE(clerk->waitUntil([&] { return nestaRodada() >= alvo; }))
                << clerk->lines().join('\n').toStdString();
            momentoAleatorio();
        }
        clerk->sigkill();
        // What the reader sends after the kill waits in the line, and the next program
        // takes nothing received before it opened the port.
        leitor.wait();
        porRodada << QString::number(nestaRodada());
        depoisDaMorte(*clerk, false, {}, mostrados, rodada);
        if (HasFatalFailure())
            return;
    }
    std::printf("reader burst: %d kills; DIAs shown stored per round: %s\n", nKills,
                qPrintable(porRodada.join(' ')));
    EXPECT_EQ(diasGravados(), QSet<QString>(rajada.begin(), rajada.end()));
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE ID_GTA = :G", {{"G", kGta}}).toInt(),
              rajada.size());
}

// The import of one file dies after a random number of its lines, shown done by the progress
// bar; the clerk imports the same file again, until an import runs through.
TEST_F(PowerCut, PreSummaryImportSurvivesKills)
{
    const int nKills = kills();
    // Animals, then a heading that disqualifies the animals under it.
    const int animais = 12 * (nKills + 1);
    QStringList linhas;   // the DIA number of each line of the file, empty for the heading
    QByteArray texto;
    for (int i = 1; i <= animais; ++i) {
        if (i == animais / 3 + 1) {
            linhas << QString();
            texto += "Animais sem brinco\r\n";
        }
        linhas << numero(i);
        texto += linhaAnimal(numero(i)) + "\r\n";
    }
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("presumario.txt"));
    writeFile(arquivo, texto);
    ConversorFalso conversor("exit 1");
    const QStringList modo{QStringLiteral("import"), arquivo, conversor.pasta()};

    QSet<QString> mostrados;
    QStringList porRodada;
    for (int rodada = 0; rodada <= nKills; ++rodada) {
        SCOPED_TRACE(testing::Message() << "round " << rodada);
        const bool ultima = rodada == nKills;
        auto clerk = balconista(modo);
        ASSERT_TRUE(clerk->saidLine("ready"));
        const auto passadas = [&] {
            const QStringList p = clerk->said(QStringLiteral("passed"));
            return p.isEmpty() ? 0 : p.last().toInt();
        };
        const auto caixa = [&] { return !clerk->said(QStringLiteral("box")).isEmpty(); };
        if (ultima) {
            EXPECT_TRUE(clerk->waitUntil(caixa)) << clerk->lines().join('\n').toStdString();
            EXPECT_TRUE(clerk->waitUntil([&] { return clerk->said(QStringLiteral("stored")).size() >= animais; }))
                << "the list does not show every DIA of the file: " << clerk->lines().join('\n').toStdString();
        } else {
            const int alvo = int(rng() % uint(linhas.size()));
            EXPECT_TRUE(clerk->waitUntil([&] { return passadas() >= alvo || caixa(); }))
                << clerk->lines().join('\n').toStdString();
            momentoAleatorio();
        }
        clerk->sigkill();
        // The lines the bar passed were stored (or found stored by an earlier round).
        QStringList passados = linhas.mid(0, passadas());
        passados.removeAll(QString());
        porRodada << QString::number(passadas());
        depoisDaMorte(*clerk, true, passados, mostrados, rodada);
        if (HasFatalFailure())
            return;
    }
    std::printf("pre-summary import: %d kills; lines passed per round: %s\n", nKills,
                qPrintable(porRodada.join(' ')));
    QSet<QString> esperados;
    for (const QString &n : linhas)
        if (!n.isEmpty())
            esperados.insert(n);
    EXPECT_EQ(diasGravados(), esperados);
    // The animals under the heading, and only they, are disqualified with its motive.
    const auto desclassificados = db->select(
        "SELECT NUMERO_DIA FROM ZERVA_PEC.DIA WHERE DESCLASSIFICADO = 1 AND MOTIVO_DESCLASSIFICACAO = 'SBR'");
    EXPECT_EQ(desclassificados.size(), animais - animais / 3);
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA").toInt(), animais - animais / 3);
}

} // namespace
} // namespace zerva::test::dia
