// The DIA reader path of the DIA entry form against the serial line's own rate, in one run,
// on the engine of ZERVA_TEST_DATABASE (sqlite, the default, or postgresql on the server of
// ZERVA_TEST_PG_CONNINFO). The form runs inside its GTA editor on an offscreen application,
// with its port on the slave side of a pseudo-terminal pair; 1,000 reader lines (a 15-digit
// number, CR LF) are written into the master side as fast as the terminal takes them, and
// every one goes the form's way: packet, duplicate check, save (the DIA list's checks,
// insert, commit), next row.
//   VALUE reader_vs_line_rate    DIAs stored per second, sustained over the 1,000, divided
//                                by the lines per second a reader sends at 9600 baud 7N1
//                                (about 63): above 1 the form keeps up with a reader
//   VALUE reader_dias_per_second the DIAs stored per second
// The run fails unless the table holds each of the 1,000 numbers exactly once and no
// message box other than the closing question showed.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <thread>

#include "tests/support/PtyPair.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "lots/U_LotesRastreadosD7DetalheDia.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/serial/SerialPort.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "platform/ui/MessageDlg.h"
#include "bench/BenchSuite.h"

using namespace zerva;
using namespace zerva::data;

using zerva::bench::die;
using zerva::bench::run;

namespace {

constexpr int kLines = 1000;
constexpr int kTimeoutMs = 300000;

// Boxes are counted and answered No (the closing question: the next DIA is dropped); modal
// windows run as usual.
class CountingMessages : public ui::MessageService {
public:
    ui::TModalResult messageDlg(const ui::MessageRequest &request) override
    {
        texts << request.text;
        return ui::mrNo;
    }
    ui::TModalResult showModal(QDialog *dialog) override { return ui::modalResultOf(dialog->exec()); }
    QStringList texts;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int status = 0;
    try {
        zerva::bench::BenchSuite suiteDb;
        Database &db = suiteDb.db();
        const char *fixture[] = {
            "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorifico Um')",
            "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (10, 1)",
            "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (11, 10)",
            "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA, FECHADO) "
            "VALUES (1, 1, 11, 445566, 0)",
            "INSERT INTO ZERVA_PEC.RACA (ID_RACA, DESCRICAO) VALUES (3, 'Nelore')",
        };
        for (const char *s : fixture)
            db.execute(QString::fromUtf8(s));

        test::PtyPair pty;
        qputenv("ZERVA_SERIAL_PORT", pty.slavePath().toLocal8Bit());
        CountingMessages messages;
        ui::setMessageService(&messages);

        // The GTA editor on GTA 1 with its DIA list open, and its DIA entry form.
        TF_LotesRastreadosD7Detalhe editor;
        Query gta;
        gta.setSqlText(QStringLiteral("SELECT G.* FROM ZERVA_PEC.GTA G WHERE G.ID_GTA = 1"));
        gta.open();
        editor.MainTable = &gta;
        editor.paginaDia->Q_Dia->paramByName(QStringLiteral("GTA")).setAsInteger(1);
        editor.paginaDia->Q_Dia->open();
        TF_LotesRastreadosD7DetalheDia *form = editor.F_LotesRastreadosD7DetalheDia;
        if (!form)
            die(QStringLiteral("the GTA editor made no DIA entry form"));

        QByteArray lines;
        QSet<QString> expected;
        for (int i = 0; i < kLines; ++i) {
            const QString n = QString::number(105000000000000LL + i);   // 15 digits
            expected.insert(n);
            lines += n.toLatin1() + "\r\n";
        }
        const double charsPerLine = double(lines.size()) / kLines;
        const double lineRate = 9600.0 / test::bitsPerCharacter(7, false, 1) / charsPerLine;

        QSqlDatabase qdb = db.qt();
        const QString countSql = suiteDb.engineSql(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE ID_GTA = 1"));
        auto stored = [&] {
            QSqlQuery q(qdb);
            if (!q.exec(countSql) || !q.next())
                die(q.lastError().text());
            return q.value(0).toInt();
        };

        std::thread writer;
        QElapsedTimer clock;
        double elapsed = -1;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (!form->isVisible())
                return;
            if (!writer.joinable()) {
                if (!form->ComPort->connected())
                    die(QStringLiteral("the form's port did not open on %1").arg(pty.slavePath()));
                clock.start();
                writer = std::thread([&] { pty.write(lines); });
                return;
            }
            if (clock.elapsed() > kTimeoutMs) {
                std::fprintf(stderr, "reader_bench: timed out with %d stored\n", stored());
                form->B_Sair->click();
                return;
            }
            if (stored() >= kLines && elapsed < 0) {
                elapsed = clock.nsecsElapsed() / 1e9;
                form->B_Sair->click();
            }
        });
        poll.start();
        form->NovoRegistro(*editor.paginaDia->Q_Dia);
        poll.stop();
        if (writer.joinable())
            writer.join();
        ui::setMessageService(nullptr);

        // Every number once, nothing else; no box but the closing question.
        QSqlQuery q(qdb);
        if (!q.exec(suiteDb.engineSql(QStringLiteral("SELECT NUMERO_DIA FROM ZERVA_PEC.DIA WHERE ID_GTA = 1"))))
            die(q.lastError().text());
        QSet<QString> found;
        int rows = 0;
        while (q.next()) {
            ++rows;
            found.insert(q.value(0).toString());
        }
        if (elapsed < 0)
            die(QStringLiteral("not every number was stored: %1 of %2").arg(rows).arg(kLines));
        if (rows != kLines || found != expected)
            die(QStringLiteral("stored %1 rows, %2 distinct; expected each of %3 once").arg(rows).arg(found.size()).arg(kLines));
        if (messages.texts.size() != 1)
            die(QStringLiteral("message boxes: %1").arg(messages.texts.join(QStringLiteral(" | "))));

        const double rate = kLines / elapsed;
        std::printf("VALUE reader_vs_line_rate %.2f times\n", rate / lineRate);
        std::printf("VALUE reader_dias_per_second %.1f per_second\n", rate);
        std::fprintf(stderr, "reader_bench: %d DIAs in %.2fs, line rate %.1f lines/s\n", kLines, elapsed, lineRate);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "reader_bench: %s\n", e.what());
        status = 1;
    }
    return status;
}
