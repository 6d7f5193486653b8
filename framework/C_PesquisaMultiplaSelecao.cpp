#include "framework/C_PesquisaMultiplaSelecao.h"

#include <QFrame>
#include <QHeaderView>
#include <QToolButton>

#include "framework/FormStatements.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaMultiplaSelecao.h"

using namespace zerva::ui;
using namespace zerva::framework;

namespace {

// The tick: 0 for every row as the list is read, set in the cached rows only.
const QString kCampoMarca = QStringLiteral("SEL");
constexpr int kColunasDaGrade = 1 + TF_PesquisaMultiplaSelecao::kColunasDoChamador;

QString nomeDaColuna(int numero)
{
    return QStringLiteral("cxGrid1DBTableView1Column%1").arg(numero);
}

bool ehMarca(const QString &campo)
{
    return campo.compare(kCampoMarca, Qt::CaseInsensitive) == 0;
}

} // namespace

TF_PesquisaMultiplaSelecao::TF_PesquisaMultiplaSelecao(QWidget *parent)
    : TF_PesquisaComBusca(parent), ui(std::make_unique<Ui::TF_PesquisaMultiplaSelecao>())
{
    build();
}

TF_PesquisaMultiplaSelecao::~TF_PesquisaMultiplaSelecao() = default;

void TF_PesquisaMultiplaSelecao::build()
{
    setObjectName(QStringLiteral("F_PesquisaMultiplaSelecao"));
    ui->setupUi(this);

    resize(516, 368);

    montaBusca(*ui, ui->cxGrid1);
    ui->b_SelecionarTodos->setIcon(toolIcon(QStringLiteral("check-all")));
    ui->b_DesmarcarTodos->setIcon(toolIcon(QStringLiteral("uncheck-all")));
    ui->b_InverterSelecao->setIcon(toolIcon(QStringLiteral("invert")));

    // The list: ticks are selection state, and the cache is never applied.
    QueryConsulta = Query;
    QueryConsulta->setObjectName(QStringLiteral("QueryConsulta"));
    QueryConsulta->setSelectionFields({kCampoMarca});
    UpdateSQL1 = zerva::forms::attachUpdateSql(QueryConsulta, QStringLiteral("UpdateSQL1"));

    ui->cxGrid1->setEditable(true);   // the tick column only: the others are read-only
    ui->cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ligaColunas();

    retranslate();

    connectGuarded(ui->b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(ui->b_SelecionarTodos); });
    connectGuarded(ui->b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(ui->b_DesmarcarTodos); });
    connectGuarded(ui->b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(ui->b_InverterSelecao); });
}

void TF_PesquisaMultiplaSelecao::retranslateDesign()
{
    ui->retranslateUi(this);
}

DataGridColumn &TF_PesquisaMultiplaSelecao::coluna(int numero) const
{
    DataGridColumn *c = ui->cxGrid1->columnByName(nomeDaColuna(numero));
    if (!c)
        throw zerva::Exception(QStringLiteral("A grade não tem a coluna %1.").arg(numero));
    return *c;
}

// The grid's ten columns bound to the list's fields by name, in order: the tick column to
// SEL, the next ones to the caller's columns. Columns that get no field are hidden; a list
// with more fields than columns is refused.
void TF_PesquisaMultiplaSelecao::ligaColunas()
{
    const QStringList campos = QueryConsulta->active() ? QueryConsulta->fieldNames() : QStringList();
    if (campos.size() > kColunasDaGrade)
        throw zerva::Exception(tr("A pesquisa tem %1 colunas; a lista mostra no máximo %2.")
                                   .arg(campos.size() - 1)
                                   .arg(kColunasDoChamador));
    ui->cxGrid1->clearColumns();
    for (int i = 0; i < kColunasDaGrade; ++i) {
        const QString campo = campos.value(i);
        DataGridColumn &c = ui->cxGrid1->addColumn(campo, campo, 100);
        c.name = nomeDaColuna(i + 1);
        c.visible = !campo.isEmpty();
        if (i == 0) {
            fazColunaDeMarca(c);
            c.caption.clear();
        } else {
            c.editing = false;
        }
    }
    ui->cxGrid1->columnsChanged();
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao::Open(const QString &SQL, int ResultField, int DefaultField,
                                                             int DefaultOperator, const QString &OrderField)
{
    // The list (and its ticks) goes at the end, however the call ends.
    FechaAoSair fecha{QueryConsulta};

    // 1. The tick column, then the caller's statement as an inline view, with the markers.
    QueryConsulta->close();
    QueryConsulta->clearSql();
    QStringList linhas{QStringLiteral("SELECT 0 SEL, V.* FROM ("), QStringLiteral("SELECT * FROM ("), SQL,
                       QStringLiteral(")) V"), kMarcadorWhere, kMarcadorOrderBy};
    if (!OrderField.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY V.") + identificador(OrderField.trimmed());
    QueryConsulta->setSql(linhas);
    QueryConsulta->open();

    // 2.
    mostraBusca(true);
    // 3, 4. Columns bound and fitted, the tick column without a heading.
    ligaColunas();
    ui->cxGrid1->bestFitColumns();
    // 5. SEL is entry 0 while the caller's column is preselected, and is never searched.
    preparaBusca(QueryConsulta->fieldNames(), DefaultField, DefaultOperator, ehMarca);

    // 6.
    if (ShowModal(this) != mrOk)
        return std::nullopt;
    // 7.
    return marcados(ResultField);
}

// The values, as text, of column ResultField of the rows the grid shows that are ticked,
// in the grid's order; of the one row of a one-row list whatever its tick. A list the last
// search could not read gives an empty list.
QStringList TF_PesquisaMultiplaSelecao::marcados(int ResultField) const
{
    QStringList lista;
    if (!QueryConsulta->active() || QueryConsulta->isEmpty())
        return lista;
    if (ResultField < 1 || ResultField >= QueryConsulta->fieldCount())
        throw zerva::Exception(QStringLiteral("A coluna %1 não existe na pesquisa (%2 colunas).")
                                   .arg(ResultField)
                                   .arg(QueryConsulta->fieldCount() - 1));
    const zerva::data::Field &resultado = QueryConsulta->field(ResultField);
    if (QueryConsulta->recordCount() == 1)
        return {resultado.textOf(QueryConsulta->rowValue(0, ResultField))};
    const int marca = QueryConsulta->fieldByName(kCampoMarca).index();
    for (int v = 0; v < ui->cxGrid1->visibleRowCount(); ++v) {
        const int linha = ui->cxGrid1->datasetRow(v);
        if (linha >= 0 && QueryConsulta->rowValue(linha, marca).toDouble() == 1)
            lista << resultado.textOf(QueryConsulta->rowValue(linha, ResultField));
    }
    return lista;
}

// ---------------------------------------------------------------------------------------
// Tick buttons: the rows the grid shows, the current row kept

void TF_PesquisaMultiplaSelecao::FormShow(QObject *Sender)
{
    TF_PesquisaComBusca::FormShow(Sender);
    // Fitting measures the rows on screen; before the window was laid out there were none,
    // and a long description would stay cut at its heading's width.
    ui->cxGrid1->bestFitColumns();
}

void TF_PesquisaMultiplaSelecao::b_SelecionarTodosClick(QObject *)
{
    marcaLinhas(ui->cxGrid1, QueryConsulta, kCampoMarca, [](int) { return 1; });
}

void TF_PesquisaMultiplaSelecao::b_DesmarcarTodosClick(QObject *)
{
    marcaLinhas(ui->cxGrid1, QueryConsulta, kCampoMarca, [](int) { return 0; });
}

void TF_PesquisaMultiplaSelecao::b_InverterSelecaoClick(QObject *)
{
    marcaLinhas(ui->cxGrid1, QueryConsulta, kCampoMarca, [](int marca) { return marca != 0 ? 0 : 1; });
}
