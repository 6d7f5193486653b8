/*
 * Implements the single-row lookup dialog. Open wraps the caller's statement in an inline view
 * followed by the WHERE and ORDER BY marker lines, opens it, runs the dialog modally and reads the
 * chosen column of the current row; the query is closed however the call ends. The afterOpen hook
 * set in build rebinds the grid columns on every open, so the reopen after a title-click sort
 * refreshes them too. m_style, set by Open before the dialog shows, tells FormShow where the focus
 * goes.
 */
#include "framework/C_PesquisaGlobal5.h"

#include <QFrame>
#include <QToolButton>

#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal5.h"

using namespace zerva::ui;

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

using namespace zerva::framework;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : TF_PesquisaComBusca(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal5>())
{
    build();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

void TF_PesquisaGlobal5::build()
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    ui->setupUi(this);

    resize(540, 438);

    montaBusca(*ui, ui->DBGrid1);
    applyToolButtonLook(ui->B_Tabela);
    ui->B_Tabela->setVisible(false);

    // Without this hook the grid would keep the columns of the previous statement; it also hides
    // every column that ehRowid matches.
    Query->afterOpen = [this](zerva::data::Query &q) { QueryAfterOpen(q); };

    retranslate();

    connectGuarded(ui->DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(ui->DBGrid1); });
    connectGuarded(ui->DBGrid1, &DataGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
}

void TF_PesquisaGlobal5::retranslateDesign()
{
    ui->retranslateUi(this);
}

// ---------------------------------------------------------------------------------------
// Open

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    // The query is closed at the end, however the call ends.
    FechaAoSair fecha{Query};

    // 1. The caller's statement as an inline view, with the two marker lines.
    Query->close();
    Query->clearSql();
    QStringList linhas{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), kMarcadorWhere,
                       kMarcadorOrderBy};
    if (!OrderField.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY ") + identificador(OrderField.trimmed());
    Query->setSql(linhas);
    Query->open();

    // 2. The search row, the field list (ROWID is never offered) and the comparison;
    // 3. or none of it in plain style.
    mostraBusca(Style == pgWordSearch);
    if (Style == pgWordSearch)
        preparaBusca(Query->fieldNames(), DefaultField - 1, DefaultOperator, ehRowid);
    // FormShow reads this while ShowModal runs, so it has to be set before the dialog shows.
    m_style = Style;

    // 4.
    if (ShowModal(this) != mrOk)
        return {};
    if (!Query->active() || Query->isEmpty())
        return {};
    // 1-based among the list's columns: with three columns, 2 reads field(1), while 0 or 4 throw;
    // fecha still closes the query as the exception leaves.
    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw zerva::Exception(QStringLiteral("A coluna %1 não existe na pesquisa (%2 colunas).")
                                   .arg(ResultField).arg(Query->fieldCount()));
    return Query->field(ResultField - 1).value();
}

// ---------------------------------------------------------------------------------------
// Handlers

void TF_PesquisaGlobal5::FormShow(QObject *Sender)
{
    if (m_style == pgWordSearch)
        TF_PesquisaComBusca::FormShow(Sender);
    else
        ui->DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal5::DBGrid1DblClick(QObject *)
{
    B_OK->click();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int Column)
{
    // A column index outside the grid, such as -1, leaves the list and its order as they are.
    if (Column < 0 || Column >= ui->DBGrid1->columnCount())
        return;
    Ampulheta ampulheta;
    // The sort replaces the ORDER BY marker and what follows it; the condition stays.
    const QStringList linhas = trocaOrdem(Query->sql(), ui->DBGrid1->column(Column).fieldName);
    Query->close();
    Query->setSql(linhas);   // the word stays bound: the parameter keeps its value
    Query->open();
}

void TF_PesquisaGlobal5::QueryAfterOpen(zerva::data::Query &)
{
    colunasDosCampos(ui->DBGrid1, Query->fieldNames());
    for (int i = 0; i < ui->DBGrid1->columnCount(); ++i)
        ui->DBGrid1->setColumnVisible(i, !ehRowid(ui->DBGrid1->column(i).fieldName));
}
