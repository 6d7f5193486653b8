/*
 * Runs the accounting inconsistency pass and builds the window that lists its results. The pass
 * runs a database block that records the inconsistencies. It then opens a fresh window whose query
 * reads them and shows that window modally only when the query returns rows. Afterwards it frees
 * the window and runs the clearing block. A failed clearing sets a module flag, and the next pass
 * deletes the leftover rows before it records again. The window binds its grid to the query
 * through a data source, and its print button passes that query and the header texts built in
 * FormCreate to the report.
 */
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include <QEvent>
#include <QToolButton>

#include "errors/InconsistencyReport.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "db/U_ZERVA.h"
#include "framework/FormStatements.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_U_ProcessarContabilizacaoInconsistencia.h"

using namespace zerva;

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

static void initFormStatements()
{
    Q_INIT_RESOURCE(errors_forms);
}

namespace {

QStringList statementLines(const QString &unit, const QString &component)
{
    // The resource holding the form statements is registered only once, on the first look-up,
    // through a function-local static that C++ initialises only once even across threads.
    static const bool registered = [] {
        initFormStatements();
        return true;
    }();
    (void)registered;
    return forms::formStatement(unit, component);
}

using db::dataBase;

} // namespace

QString blocoGravaInconsistencia()
{
    // The pieces are joined without line breaks; the leading spaces of each statement keep it
    // apart from BEGIN in the single text sent.
    return QStringLiteral("BEGIN")
         + QStringLiteral("  ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
         + QStringLiteral("END;");
}

QString blocoZeraInconsistencia()
{
    // The package clears first, then the table rows are deleted in the same block.
    return QStringLiteral("BEGIN")
         + QStringLiteral("  ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
         + QStringLiteral("  DELETE ZERVA_FIS.INCONSISTENCIA_CONTABILIZACAO;")
         + QStringLiteral("END;");
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent, Inherited{}), ui(std::make_unique<Ui::TF_ProcessarContabilizacaoInconsistencia>())
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    ui->setupUi(this);
    B_Imprime = ui->B_Imprime;
    cxGrid1 = ui->cxGrid1;
    ui::applyToolButtonLook(B_Imprime, QStringLiteral("print"));
    addToToolBar(B_Imprime);
    addToClientArea(ui->Panel_Grid);
    resize(760, 420);

    Q_Inconsistencia = new data::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // The SQL text comes from the registered form statements, keyed by unit name and component
    // name.
    Q_Inconsistencia->setSql(statementLines(QStringLiteral("U_ProcessarContabilizacaoInconsistencia"),
                                            QStringLiteral("Q_Inconsistencia")));

    DS_Inconsistencia = new data::DataSource(Q_Inconsistencia, this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setAutoEdit(false);
    // Data properties (field names, the summary's format) never pass through tr().
    for (const char *field : {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO"})
        cxGrid1->addColumn(QString::fromLatin1(field), QString(), 90).name =
            QStringLiteral("cxGrid1DBTableView1") + QString::fromLatin1(field);
    // The first column's footer counts the listed rows.
    cxGrid1->column(0).footerKind = ui::SummaryKind::Count;
    cxGrid1->column(0).footerFormat = QStringLiteral("Total:,0");
    cxGrid1->column(5).width = 300;
    atualizaTitulos();
    cxGrid1->setEditable(false);
    cxGrid1->setFooterVisible(true);
    cxGrid1->setDataSource(DS_Inconsistencia);

    m_relatorio = std::make_unique<InconsistencyReport>(Q_Inconsistencia);
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });

    FormCreate(this);
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Grid, model, source and dataset go in that order, while this window is still whole.
    cxGrid1->setDataSource(nullptr);
    delete DS_Inconsistencia;
    delete Q_Inconsistencia;
}

void TF_ProcessarContabilizacaoInconsistencia::atualizaTitulos()
{
    const QStringList captions = {tr("Empresa"), tr("Data"), tr("Chave"), tr("Espécie"), tr("Documento"),
                                  tr("Descrição")};
    // Both bounds are checked, so a grid with fewer columns takes only the first captions.
    for (int i = 0; i < captions.size() && i < cxGrid1->columnCount(); ++i)
        cxGrid1->column(i).caption = captions[i];
    cxGrid1->columnsChanged();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // Header texts of the accounting report.
    sEmpresaContabil = db::NomeEmpresa(db::EmpresaAtual().toDouble());
    const QString hoje = data::formatDateTime(QStringLiteral("dd/mm/yyyy"), db::DataServidor());
    // The period spans a single day: both ends are the server's current date.
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    // The header texts are copied into the report on each print, so it always uses the values set
    // in FormCreate.
    InconsistencyReport &r = *m_relatorio;
    r.empresa = sEmpresaContabil;
    r.periodo = sPeriodoContabil;
    r.Relatorio.deviceType = zerva::report::Report::Device::Printer;
    r.Relatorio.print(this);
}

void TF_ProcessarContabilizacaoInconsistencia::changeEvent(QEvent *event)
{
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        atualizaTitulos();
    }
}

namespace {
// The clearing of an earlier pass failed: what that pass recorded is still in the list, and
// recording again would list each of its inconsistencies twice.
bool g_listaPorLimpar = false;

void limpa()
{
    // On failure the flag is set before the error travels on; it is cleared only after a clearing
    // that succeeds.
    try {
        dataBase().execute(blocoZeraInconsistencia());
    } catch (...) {
        g_listaPorLimpar = true;
        throw;
    }
    g_listaPorLimpar = false;
}
} // namespace

void ProcessarContabilizacaoInconsistencia()
{
    // Rows left by a failed clearing are deleted first. If that delete throws, the flag stays set
    // and nothing is recorded.
    if (g_listaPorLimpar) {
        dataBase().execute(QStringLiteral("DELETE ZERVA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
        g_listaPorLimpar = false;
    }
    // If recording throws, no window exists yet and nothing is cleared.
    dataBase().execute(blocoGravaInconsistencia());
    // The pass's own window: a pass started while an earlier one still shows its window
    // (an error raised inside that modal loop) must not free the window in use.
    TF_ProcessarContabilizacaoInconsistencia *janela = nullptr;
    // The global is reset only while it still points at this pass's window, so a nested pass
    // leaves an outer pass's pointer alone.
    const auto libera = [&janela] {
        if (F_ProcessarContabilizacaoInconsistencia == janela)
            F_ProcessarContabilizacaoInconsistencia = nullptr;
        delete janela;
        janela = nullptr;
    };
    try {
        janela = new TF_ProcessarContabilizacaoInconsistencia(nullptr);
        F_ProcessarContabilizacaoInconsistencia = janela;
        // Closing and reopening re-runs the query, so it reads the rows just recorded.
        janela->Q_Inconsistencia->close();
        janela->Q_Inconsistencia->open();
        if (!janela->Q_Inconsistencia->isEmpty())
            ui::ShowModal(janela);
    } catch (...) {
        // The window is freed and the rows cleared before the error is rethrown; if the clearing
        // itself throws, its error replaces the original one.
        libera();
        limpa();
        throw;
    }
    libera();
    limpa();
}
