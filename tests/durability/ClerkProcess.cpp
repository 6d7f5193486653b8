// A clerk at work, as a process of its own that the power-cut tests kill: the real browser,
// GTA editor and DIA page on a database, working one GTA as a clerk does. It says on stdout,
// one line each, what the clerk sees:
//   "stored NUMBER"  the DIA list shows the DIA as stored (a row of the list that holds no
//                    change waiting to be written); every row already stored when the list
//                    opens is said too
//   "ready"          the DIA entry form is open with its reader connected (reader), or the
//                    DIA page is shown and the import is about to be chosen (import)
//   "passed N"       the import's progress bar shows N lines of the file done
//   "box KIND TEXT"  a message box, answered as OK or No
//   "fail TEXT"      something a clerk would not see go that way
//
//   zerva_durability_clerk URL ID_GTA reader
//       the DIA entry form on the GTA, reading from the port ZERVA_SERIAL_PORT names
//   zerva_durability_clerk URL ID_GTA import FILE HOST_FOLDER
//       the pre-summary import of FILE, with the converter's folder HOST_FOLDER
//
// The process never ends by itself: the test kills it.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "framework/C_PesquisaGlobal5.h"
#include "lots/PaginaDia.h"
#include "lots/ProgressoPreSumario.h"
#include "lots/U_LotesRastreadosD7.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "lots/U_LotesRastreadosD7DetalheDia.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/data/DataGrid.h"
#include "suite/SuiteRoutines.h"
#include "tests/support/ScriptedMessageService.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

using namespace zerva;

namespace {

void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Every box is said and answered at once: OK, or No where it asks.
class Boxes : public ui::ScriptedMessageService {
public:
    Boxes()
    {
        allowUnscripted(ui::mrOk);
        setFailureHandler([](const QString &m) { say(QStringLiteral("fail ") + m.simplified()); });
        install();
    }
    ui::TModalResult messageDlg(const ui::MessageRequest &request) override
    {
        say(QStringLiteral("box %1 %2").arg(ui::kindName(request.kind), request.text.simplified()));
        if (request.kind == ui::mtConfirmation)
            return ui::mrNo;
        return ScriptedMessageService::messageDlg(request);
    }
};

// The DIA numbers the list shows as stored, said once each, as the list changes (a row
// added, a value changed, the list read again) and whenever the program has nothing else to
// do: a row whose save is still under way (posted, not yet committed and taken as stored)
// holds a change and is not said.
class StoredRows : public QObject {
public:
    explicit StoredRows(ui::DataGrid &grid) : m_grid(grid)
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { look(); });
        QAbstractItemModel *model = grid.model();
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { look(); });
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { look(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { look(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { look(); });
    }
    void look()
    {
        data::Query *dias = m_grid.dataSet();
        const ui::DataGridColumn *numero = m_grid.columnByField(QStringLiteral("NUMERO_DIA"));
        if (!dias || !dias->active() || !numero)
            return;
        const int column = m_grid.indexOf(numero);
        const bool editing = dias->state() == data::DataSetState::Insert || dias->state() == data::DataSetState::Edit;
        for (int view = 0; view < m_grid.visibleRowCount(); ++view) {
            const int row = m_grid.datasetRow(view);
            if (row < 0 || dias->rowStatus(row) != data::UpdateStatus::Unmodified
                || (editing && row == dias->recNo() - 1))
                continue;
            const QString text = m_grid.textAt(view, column).trimmed();
            if (!text.isEmpty() && !m_said.contains(text)) {
                m_said.insert(text);
                say(QStringLiteral("stored ") + text);
            }
        }
    }

private:
    ui::DataGrid &m_grid;
    QSet<QString> m_said;
};

// The import's progress bar, said as it moves.
class ProgressWatch : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *progresso = qobject_cast<lots::ProgressoPreSumario *>(o))
                if (auto *barra = progresso->findChild<QProgressBar *>(); barra && !m_watched.contains(barra)) {
                    m_watched.insert(barra);
                    connect(barra, &QProgressBar::valueChanged, this, [](int v) {
                        if (v > 0)
                            say(QStringLiteral("passed %1").arg(v));
                    });
                }
        return false;
    }

private:
    QSet<QObject *> m_watched;
};

// Stays in the window until the test kills the process.
[[noreturn]] void workUntilKilled()
{
    QEventLoop loop;
    loop.exec();
    say(QStringLiteral("fail the event loop ended"));
    std::_Exit(3);
}

int usage()
{
    std::fprintf(stderr, "usage: zerva_durability_clerk URL ID_GTA reader\n"
                         "       zerva_durability_clerk URL ID_GTA import FILE HOST_FOLDER\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return usage();
    const QString url = args[1];
    const qint64 idGta = args[2].toLongLong();
    const bool import = args[3] == QLatin1String("import");
    if (import && args.size() < 6)
        return usage();

    data::Database db(QStringLiteral("Data_Base"));
    try {
        suite::installRoutines();
        db.open(url);
        db.execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;"), {{QStringLiteral("E"), 1}});
    } catch (const Exception &e) {
        say(QStringLiteral("fail open ") + e.message().simplified());
        return 1;
    }

    Boxes boxes;
    ProgressWatch progress;
    std::unique_ptr<StoredRows> stored;
    TF_PesquisaGlobal5 pesquisa;
    F_PesquisaGlobal5 = &pesquisa;
    TF_LotesRastreadosD7 browser;
    browser.show();
    data::Query &gtas = *browser.MainTable;
    if (!gtas.locate(QStringLiteral("ID_GTA"), idGta)) {
        say(QStringLiteral("fail GTA %1 is not listed").arg(idGta));
        return 1;
    }

    boxes.expectModal(QStringLiteral("TF_LotesRastreadosD7Detalhe"), [&](QDialog *) {
        TF_LotesRastreadosD7Detalhe &editor = *browser.detalhe();
        editor.ui->PageControlGTA->setCurrentWidget(editor.ui->TabSheet2);
        stored = std::make_unique<StoredRows>(*editor.ui->cxGrid3);
        stored->look();
        if (import) {
            editor.pastaDoHost = args[5];
            boxes.expectModal(QStringLiteral("OpenDialog1"), [&](QDialog *d) {
                d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(args[4]);
                d->accept();
            });
            say(QStringLiteral("ready"));
            editor.ui->B_ImportarPreSumario->click();
        } else {
            boxes.expectModal(QStringLiteral("TF_LotesRastreadosD7DetalheDia"), [&](QDialog *) {
                if (!F_LotesRastreadosD7DetalheDia->ComPort->connected()) {
                    say(QStringLiteral("fail the reader's port did not open"));
                    return;
                }
                say(QStringLiteral("ready"));
                workUntilKilled();
            });
            editor.ui->B_Adiciona->click();
        }
        workUntilKilled();
    });
    try {
        browser.detalhe()->AlteraRegistro(gtas);
    } catch (const std::exception &e) {
        say(QStringLiteral("fail ") + QString::fromUtf8(e.what()).simplified());
    }
    say(QStringLiteral("fail the editor closed"));
    return 1;
}
