// The pre-summary import against the bare engine, in one run, on the engine of
// ZERVA_TEST_DATABASE (sqlite, the default, or postgresql on the server of
// ZERVA_TEST_PG_CONNINFO), on a database that already holds the scale data set's DIAs.
//   RATIO import_lines        a text file of 10,000 animal lines imported by
//                             ImportacaoPreSumario (file read, lines parsed, the DIA look-up,
//                             the sequence and the insert of each line, the candidate query
//                             once); divided by a bare loop of the same three statements,
//                             translated as the module sends them, prepared once with QSqlQuery
//   VALUE import_lines_per_s  animal lines the import writes a second
//   RATIO import_lines_growth the import's time per line on a file ten times shorter, over
//                             its time per line on the long file: near 1 when the look-up and
//                             the candidate query do not grow with the lines already written
//   VALUE pdf2txt_pages_per_s pages of a 100-page pre-summary PDF the converter's library
//                             reads a second
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include "lots/ImportacaoPreSumario.h"
#include "tools/pdf2txt/PdfText.h"
#include "db/U_ZERVA.h"
#include "platform/data/Database.h"
#include "platform/data/SqlTranslator.h"
#include "platform/data/Values.h"
#include "framework/FormStatements.h"
#include "lots/LotsForms.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "suite/demo/DemoData.h"
#include "bench/BenchSuite.h"

using namespace zerva;
using namespace zerva::data;

using zerva::bench::die;

namespace {

constexpr int kLines = 10000;
constexpr int kRepeats = 2;   // the machine is shared: the better of two runs (each is fsync-bound)
constexpr int kPages = 100;
constexpr int kLinesPerPage = 60;

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

QString animalLine(qint64 number, int i)
{
    return QStringLiteral("%1  %2    %3   %4  NELORE - MS")
        .arg(QStringLiteral("1057%1").arg(number, 11, 10, QLatin1Char('0')))
        .arg(12 + i % 30, 2)
        .arg(i % 3 ? QLatin1Char('M') : QLatin1Char('F'))
        .arg(QStringLiteral("%1/%2/%3").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                 .arg(20 + i % 5));
}

// A pre-summary of `lines` animals from number `first`, under a heading every 500 lines.
QString writeFile(const QString &path, qint64 first, int lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        die(QStringLiteral("cannot write ") + path);
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        if (i % 500 == 0)
            text += i % 1000 ? "Animais conformes\n" : "Animais sem brinco\n";
        text += animalLine(first + i, i).toUtf8() + '\n';
    }
    f.write(text);
    return path;
}

// A purchase order of its own with one lot and one GTA that received `head` head.
qint64 newGta(Database &db, qint64 key, int head)
{
    const Params p{{QStringLiteral("K"), key}, {QStringLiteral("Q"), head},
                   {QStringLiteral("D"), QDateTime(QDate(2026, 1, 5), QTime(0, 0))}};
    db.execute(QStringLiteral("INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (:K, 1)"), p);
    db.execute(QStringLiteral("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (:K, :K, 1, :D)"), p);
    db.execute(QStringLiteral("INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (:K, :K)"), p);
    db.execute(QStringLiteral("INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (:K, :K, :Q)"), p);
    db.execute(QStringLiteral("INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ID_LOTE_ABATE) VALUES (:K, 1, :K, :K)"), p);
    return key;
}

// One statement translated as the module sends it, prepared bare.
struct Bare {
    Bare(Database &db, const QString &oracleSql) : q(db.qt()), dialect(db.dialect())
    {
        const auto tr = translate(oracleSql, db.dialect());
        if (!tr || tr->steps.size() != 1)
            die(QStringLiteral("unexpected translation of ") + oracleSql);
        names = tr->steps.first().occurrences;
        if (!q.prepare(tr->steps.first().sql))
            die(q.lastError().text());
    }
    QSqlQuery &run(const Params &values)
    {
        for (int i = 0; i < names.size(); ++i)
            q.bindValue(i, bindValue(values.value(names[i]), dialect));
        if (!q.exec())
            die(q.lastError().text());
        return q;
    }
    QSqlQuery q;
    Dialect dialect;
    QStringList names;
};

QString statement(const QString &component)
{
    return forms::formStatement(QStringLiteral("ImportacaoPreSumario"), component).join(QLatin1Char('\n'));
}

double bareLoop(Database &db, qint64 gta, qint64 first, int lines)
{
    Bare check(db, statement(QStringLiteral("Q_VerificaDIA")));
    Bare next(db, QStringLiteral("SELECT ZERVA_PEC.SQ_DIA.NEXTVAL SEQUENCIAL FROM DUAL"));
    Bare insert(db, statement(QStringLiteral("InsereDia")));
    const auto t0 = Clock::now();
    for (int i = 0; i < lines; ++i) {
        const QString number = QStringLiteral("1057%1").arg(first + i, 11, 10, QLatin1Char('0'));
        QSqlQuery &c = check.run({{QStringLiteral("NUMERO_DIA"), number}});
        if (c.next())
            continue;
        c.finish();
        QSqlQuery &n = next.run({});
        if (!n.next())
            die(QStringLiteral("no sequence value"));
        const QVariant id = n.value(0);
        n.finish();
        insert.run({{QStringLiteral("ID_DIA"), id}, {QStringLiteral("NUMERO_DIA"), number}, {QStringLiteral("ID_GTA"), gta},
                    {QStringLiteral("SEXO"), QStringLiteral("M")},
                    {QStringLiteral("DATA_NASCIMENTO"), QDateTime(QDate(2021, 3, 15), QTime(0, 0))},
                    {QStringLiteral("DESCLASSIFICADO"), 0}, {QStringLiteral("IDADE_MESES"), 24.0},
                    {QStringLiteral("MOTIVO_DESCLASSIFICACAO"), QVariant()}});
    }
    return seconds(t0, Clock::now());
}

double moduleImport(qint64 gta, const QString &file, int lines)
{
    lots::ImportacaoPreSumario imp(lots::GtaDaImportacao{gta, gta, gta, 1}, nullptr);
    const auto t0 = Clock::now();
    const lots::ResultadoImportacao r = imp.importa(file);
    const double s = seconds(t0, Clock::now());
    if (!r.sucesso() || r.inseridos != lines)
        die(QStringLiteral("import: %1 of %2 lines, %3").arg(r.inseridos).arg(lines).arg(r.mensagem()));
    return s;
}

double converterPagesPerSecond(const QString &dir)
{
    QStringList lines;
    for (int i = 0; i < kPages * kLinesPerPage; ++i)
        lines << (i % 50 == 0 ? QStringLiteral("Animais sem brinco") : animalLine(900000 + i, i));
    const QString txt = dir + QStringLiteral("/paginas.txt");
    const QString pdf = dir + QStringLiteral("/paginas.pdf");
    QFile f(txt);
    if (!f.open(QIODevice::WriteOnly))
        die(QStringLiteral("cannot write ") + txt);
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    f.close();
    QProcess draw;
    draw.start(QStringLiteral(PRESUMARIO_SAMPLES_EXE),
               {QStringLiteral("--lines-per-page"), QString::number(kLinesPerPage), pdf, txt});
    if (!draw.waitForFinished(300000) || draw.exitCode() != 0)
        die(QStringLiteral("cannot draw the PDF: ") + QString::fromLocal8Bit(draw.readAllStandardError()));
    double best = 1e9;
    size_t got = 0;
    for (int rep = 0; rep < kRepeats; ++rep) {
        const auto t0 = Clock::now();
        got = pdftext::convertFile(pdf.toStdString(), pdftext::Options()).size();
        best = std::min(best, seconds(t0, Clock::now()));
    }
    if (got != size_t(lines.size()))
        die(QStringLiteral("the converter gave %1 lines of %2").arg(got).arg(lines.size()));
    return kPages / best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    int status = 0;
    try {
        lots::lotsForms();
        zerva::bench::BenchSuite suiteDb;
        Database &db = suiteDb.db();
        suiteDb.seedScale(1);
        suiteDb.updateStatistics();

        double bare = 1e9, module = 1e9, moduleShort = 1e9;
        qint64 key = 90000000, number = 0;
        for (int rep = 0; rep < kRepeats; ++rep) {
            bare = std::min(bare, bareLoop(db, newGta(db, ++key, kLines), number, kLines));
            number += kLines;
            const QString file = writeFile(dir.filePath(QStringLiteral("linhas.txt")), number, kLines);
            module = std::min(module, moduleImport(newGta(db, ++key, kLines), file, kLines));
            number += kLines;
            const QString shortFile = writeFile(dir.filePath(QStringLiteral("curto.txt")), number, kLines / 10);
            moduleShort = std::min(moduleShort, moduleImport(newGta(db, ++key, kLines / 10), shortFile, kLines / 10));
            number += kLines / 10;
        }
        std::printf("RATIO import_lines %.3f\n", module / bare);
        std::printf("VALUE import_lines_per_s %.0f lines/s\n", kLines / module);
        std::printf("RATIO import_lines_growth %.3f\n", (moduleShort / (kLines / 10)) / (module / kLines));
        std::printf("VALUE pdf2txt_pages_per_s %.1f pages/s\n", converterPagesPerSecond(dir.path()));
        std::fprintf(stderr, "import_bench: bare %.3fs, import %.3fs, short import %.3fs\n", bare, module, moduleShort);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "import_bench: %s\n", e.what());
        status = 1;
    }
    return status;
}
