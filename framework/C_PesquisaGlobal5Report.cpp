/*
 * Drives the report lookup dialog from parametrosPesquisa. Open shows or hides the tick and
 * active-flag panels, reads the wrapped statement through MontaConsulta, binds the fixed grid
 * columns in ligaColunas, fills the search combos, runs the dialog and collects the result in
 * resultado, catching every error and resetting the parameters at the end. FormShow runs the first
 * search with Ativos ticked; each later search, from the button, the Localizar1 action or either
 * status box, reopens the statement and adds the word condition and, when exactly one box is
 * ticked, an active-flag line. desenhaCelula colours the rows as the grid draws them.
 */
#include "framework/C_PesquisaGlobal5Report.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include "framework/FormStatements.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal5Report.h"

using namespace zerva::ui;
using namespace zerva::framework;

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;
const QColor TF_PesquisaGlobal5Report::kFundoSelecionado{10, 36, 106};

namespace {

// In multiple mode the caller's statement supplies this tick field as its first column; resultado
// reads it by name and Open takes it out of ComboBox1.
const QString kCampoMarca = QStringLiteral("SEL");
// Taken as the active flag when the caller names none and the statement's text contains it.
const QString kCampoAtivoPadrao = QStringLiteral("ATIVO");
constexpr int kColunasDeDados = 9;   // grid columns 2 to 10
constexpr int kIndiceAtivo = 10;

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : TF_PesquisaBase(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal5Report>())
{
    build();
    // Starts from the defaults of TParametrosPesquisa, the same state every Open leaves behind.
    LimpaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::build()
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    ui->setupUi(this);

    resize(526, 380);
    Localizar1 = montaPesquisa({ui->Panel_ToolBar, ui->Panel_TopToolBar, ui->ToolBar2, ui->Panel2}, ui->B_OK,
                               ui->B_Cancela, ui->cxGrid1, ui->Word_Search, QStringLiteral("Localizar1"));
    applyToolButtonLook(ui->B_Localiza, QStringLiteral("locate"));
    // Enabled only while Word_Search holds text (Word_SearchChange); FormShow calls the handler
    // directly, so its first search runs even with an empty word.
    ui->B_Localiza->setEnabled(false);
    ui->b_SelecionarTodos->setIcon(toolIcon(QStringLiteral("check-all")));
    ui->b_DesmarcarTodos->setIcon(toolIcon(QStringLiteral("uncheck-all")));
    ui->b_InverterSelecao->setIcon(toolIcon(QStringLiteral("invert")));

    ui->ComboBox1->setEditable(false);
    ui->ComboBox2->setEditable(false);
    preencheComparacoes(ui->ComboBox2, OrdemDasComparacoes::IniciadoPrimeiro);

    UPD_Query = zerva::forms::attachUpdateSql(Query, QStringLiteral("UPD_Query"));
    // Each cell is styled by its row alone; the column is ignored.
    ui->cxGrid1->setOnCustomDrawCell([this](const DataGridColumn &, int row, CellStyle &style) { desenhaCelula(row, style); });

    retranslate();

    connectGuarded(ui->B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(ui->B_Localiza); });
    connectGuarded(ui->chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(ui->chkAtivos); });
    connectGuarded(ui->chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(ui->chkInativos); });
    connectGuarded(ui->b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(ui->b_SelecionarTodos); });
    connectGuarded(ui->b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(ui->b_DesmarcarTodos); });
    connectGuarded(ui->b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(ui->b_InverterSelecao); });
    mirrorButton(Pesquisar1, ui->B_Localiza);
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    connectGuarded(ui->Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(ui->Word_Search); });
    connectGuarded(ui->cxGrid1, &QAbstractItemView::doubleClicked, this, [this] { cxGrid1DblClick(ui->cxGrid1); });
}

void TF_PesquisaGlobal5Report::retranslateDesign()
{
    ui->retranslateUi(this);
}

void TF_PesquisaGlobal5Report::retranslate()
{
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
    traduzComparacoes(ui->ComboBox2);
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    // Sql and nomeCampoAtivo become empty and selection single again, so the next Open detects the
    // ATIVO column anew.
    parametrosPesquisa = TParametrosPesquisa{};
}

DataGridColumn *TF_PesquisaGlobal5Report::grdColunSelecionado() const
{
    // Null until ligaColunas has built the columns; the calls in this file all come after it.
    return ui->cxGrid1->columnByName(QStringLiteral("grdColunSelecionado"));
}

DataGridColumn *TF_PesquisaGlobal5Report::grdAtivo() const
{
    return ui->cxGrid1->columnByName(QStringLiteral("grdAtivo"));
}

TF_PesquisaGlobal5Report::Comparacao TF_PesquisaGlobal5Report::Predicado(const QString &operador,
                                                                        const QString &valor)
{
    return predicado(operador, valor);
}

void TF_PesquisaGlobal5Report::MontaConsulta()
{
    Query->close();
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UPD_Query);
    // Rebuilt from parametrosPesquisa.Sql on each search, so no condition of an earlier search
    // survives; the marker lines stay for the next condition and sort.
    Query->setSql({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "), kMarcadorWhere,
                   kMarcadorOrderBy});
    Query->open();
}

// The grid's columns bound to the list's fields in order: from the tick column in
// multiple mode, else from the second column (the tick column stays unbound and hidden).
void TF_PesquisaGlobal5Report::ligaColunas()
{
    const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
    const QStringList campos = Query->fieldNames();
    const int primeira = multipla ? 0 : 1;
    // Example: single mode with 9 fields needs 1 + 9 = 10 columns and fits, 10 fields give 11 and
    // throw; multiple mode fits SEL plus 9 fields.
    if (primeira + campos.size() > 1 + kColunasDeDados)
        throw zerva::Exception(QStringLiteral("A pesquisa tem %1 colunas; a lista mostra no máximo %2.")
                                   .arg(campos.size()).arg(kColunasDeDados + (multipla ? 1 : 0)));
    // Entries past the list's fields stay empty, leaving those grid columns unbound.
    QStringList campoDaColuna(1 + kColunasDeDados);
    for (int i = 0; i < campos.size(); ++i)
        campoDaColuna[primeira + i] = campos[i];

    ui->cxGrid1->clearColumns();
    for (int c = 0; c < 1 + kColunasDeDados; ++c) {
        const QString nome = c == 0 ? QStringLiteral("grdColunSelecionado") : QStringLiteral("grdColuna%1").arg(c);
        DataGridColumn &coluna = ui->cxGrid1->addColumn(campoDaColuna[c], campoDaColuna[c], 100);
        coluna.name = nome;
        coluna.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        coluna.editing = false;
        if (c == 0)
            fazColunaDeMarca(coluna);
    }
    // Bound to the flag only when pnlAtivo is visible, so Open has to set that panel before
    // calling ligaColunas; the column has width 0 and stays hidden.
    DataGridColumn &ativo = ui->cxGrid1->addColumn(ui->pnlAtivo->isVisibleTo(this) ? parametrosPesquisa.nomeCampoAtivo
                                                                            : QString(),
                                               QString(), 0);
    ativo.name = QStringLiteral("grdAtivo");
    ativo.visible = false;

    // The tick column shows and takes edits only in multiple mode; in single mode the whole grid
    // is read-only.
    grdColunSelecionado()->visible = multipla;
    grdColunSelecionado()->editing = multipla;
    ui->cxGrid1->setEditable(multipla);
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> lista;
    try {
        const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        // 1.
        ui->pnlMultiplasSelecao->setVisible(multipla);
        // 2. A statement that mentions ATIVO anywhere (INATIVO too) has the active flag.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(kCampoAtivoPadrao))
            parametrosPesquisa.nomeCampoAtivo = kCampoAtivoPadrao;
        // This panel's visibility is what ligaColunas, B_LocalizaClick and desenhaCelula test to
        // know the list has an active flag.
        ui->pnlAtivo->setVisible(!parametrosPesquisa.nomeCampoAtivo.isEmpty());
        // 3.
        MontaConsulta();
        ui->Panel1->setVisible(true);
        ui->B_Localiza->setVisible(true);
        Pesquisar1->setEnabled(true);
        // 4.
        ui->ComboBox1->clear();
        ui->ComboBox1->addItems(Query->fieldNames());
        // Needs pnlAtivo set (step 2) and the query open (step 3).
        ligaColunas();
        const int ativo = ui->ComboBox1->findText(parametrosPesquisa.nomeCampoAtivo);
        // The active flag is never offered as a search column.
        if (!parametrosPesquisa.nomeCampoAtivo.isEmpty() && ativo >= 0)
            ui->ComboBox1->removeItem(ativo);
        // Data columns from n on are hidden. Example: single mode, three fields and no flag: n =
        // 4, columns 4 to 9 hide, leaving 1 to 3; multiple mode, SEL and three fields: SEL still
        // counts here, n = 4, columns 0 to 3 stay.
        const int n = ui->ComboBox1->count() + (multipla ? 0 : 1);
        if (n <= kColunasDeDados)
            for (int c = n; c < 1 + kColunasDeDados; ++c)
                ui->cxGrid1->column(c).visible = false;
        // 5.
        if (multipla)
            grdColunSelecionado()->caption.clear();
        ui->cxGrid1->columnsChanged();
        // With up to three search entries the columns share the grid's width; with more they are
        // fitted to their content.
        ui->cxGrid1->setColumnAutoWidth(ui->ComboBox1->count() <= 3);
        if (ui->ComboBox1->count() > 3)
            ui->cxGrid1->bestFitColumns();
        // 6.
        if (multipla && ui->ComboBox1->count() > 0 && ui->ComboBox1->itemText(0).compare(kCampoMarca, Qt::CaseInsensitive) == 0)
            ui->ComboBox1->removeItem(0);
        // DefaultField 2, the default, preselects the second entry left in ComboBox1 once SEL is
        // gone.
        ui->ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
        ui->ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
        // 7.
        if (ShowModal(this) == mrOk)
            lista = resultado();
        // 9.
        Query->close();
    } catch (...) {
        // Nothing of it reaches the caller, who gets no list.
        lista.reset();
        // The list is closed on failure as well, so it never stays open after Open returns.
        Query->close();
    }
    // Confirmed, cancelled or failed, every call ends with the default parameters; the caller
    // fills them again before the next Open.
    LimpaParametros();
    return lista;
}

// 8. The texts the caller gets for a confirmed list.
QStringList TF_PesquisaGlobal5Report::resultado() const
{
    QStringList lista;
    // A list the last search left closed or empty gives an empty list, not an error.
    if (!Query->active() || Query->isEmpty())
        return lista;
    auto textosDaLinha = [this] {
        QStringList textos;
        for (int i = 0; i < Query->fieldCount(); ++i)
            textos << Query->field(i).asString();
        return textos;
    };
    // Single mode, or any list of exactly one row: all texts of the current row, after moving to
    // that row when it is the only one.
    if (!parametrosPesquisa.utilizaMultiplasSelecao || Query->recordCount() == 1) {
        if (Query->recordCount() == 1)
            Query->first();
        return textosDaLinha();
    }
    // 0-based among the list's fields, SEL at 0: 1 reads the caller's first column; an index past
    // the last field throws, which Open turns into no list.
    const int indice = parametrosPesquisa.ResultField.toInt();
    if (indice < 0 || indice >= Query->fieldCount())
        throw zerva::Exception(QStringLiteral("A coluna %1 não existe na pesquisa.").arg(indice));
    // Walks every row from the first, moving the current row; only a tick of exactly 1 counts.
    for (Query->first(); !Query->eof(); Query->next())
        if (Query->fieldByName(kCampoMarca).asInteger() == 1)
            lista << Query->field(indice).asString();
    return lista;
}

void TF_PesquisaGlobal5Report::FormShow(QObject *)
{
    ui->Word_Search->setFocus(Qt::OtherFocusReason);
    ui->Word_Search->selectAll();
    // Each show starts listing active rows only, when the list has the flag.
    ui->chkAtivos->setChecked(true);
    ui->chkInativos->setChecked(false);
    // The first search belongs to Open, whose errors reach nobody: the dialog closes and
    // the caller gets no list.
    try {
        // Called directly rather than through the button, so the first search runs whatever the
        // button's state.
        B_LocalizaClick(this);
    } catch (const zerva::EAbort &) {
        throw;   // several rows: the search ends there, the list stays
    } catch (...) {
        done(mrCancel);
    }
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject *)
{
    const bool comAtivo = ui->pnlAtivo->isVisibleTo(this);
    // With the flag panel shown, one status at least must be ticked; the message is followed by an
    // abort that ends the search.
    if (comAtivo && !ui->chkAtivos->isChecked() && !ui->chkInativos->isChecked()) {
        MessageDlg(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), mtInformation, mbOK);
        zerva::Abort();
    }
    // Cleared first, so a search that throws leaves it false for Localizar1Click.
    m_buscaConcluida = false;
    Ampulheta ampulheta;
    // A fresh text: the earlier condition goes.
    MontaConsulta();
    const CondicaoDePalavra condicao = condicaoDePalavra(ui->ComboBox1->currentText(), comparacaoEscolhida(ui->ComboBox2),
                                                         ui->Word_Search->text(),
                                                         modoDeCaixa(ui->RadioMaiuscula, ui->RadioMinuscula));
    QStringList linhasDoAtivo;
    // Exactly one box ticked: Ativos adds "= 1", Inativos "= 0"; both ticked add no line and every
    // row is listed.
    if (comAtivo && ui->chkAtivos->isChecked() != ui->chkInativos->isChecked())
        linhasDoAtivo << QStringLiteral("AND %1 = %2")
                                .arg(identificador(parametrosPesquisa.nomeCampoAtivo))
                                .arg(ui->chkAtivos->isChecked() ? 1 : 0);
    buscaNaLista(Query, condicao, linhasDoAtivo);
    // Records whether concluiBusca saw the search through; Localizar1Click reads it to decide the
    // focus.
    m_buscaConcluida = concluiBusca(Query, B_OK);
}

void TF_PesquisaGlobal5Report::chkAtivosClick(QObject *)
{
    // Every change of either box searches again with the current word and boxes.
    B_LocalizaClick(ui->chkAtivos);
}

void TF_PesquisaGlobal5Report::chkInativosClick(QObject *)
{
    B_LocalizaClick(ui->chkInativos);
}

void TF_PesquisaGlobal5Report::cxGrid1DblClick(QObject *)
{
    if (!Query->active() || Query->isEmpty())
        return;
    // In multiple mode the double-clicked row is ticked before confirming, so it joins the rows
    // ticked earlier in the result.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->edit();
        Query->fieldByName(kCampoMarca).setAsInteger(1);
        Query->post();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5Report::desenhaCelula(int row, CellStyle &style) const
{
    // recNo is 1-based and grid rows 0-based: recNo 3 highlights row 2.
    const int atual = Query->recNo() - 1;
    if (row == atual) {
        style.background = kFundoSelecionado;
        style.foreground = Qt::white;
        return;
    }
    style.foreground = Qt::black;
    // Without the flag panel every row but the current one stays black.
    if (!ui->pnlAtivo->isVisibleTo(this))
        return;
    const zerva::data::Field *ativo = Query->findField(parametrosPesquisa.nomeCampoAtivo);
    const QString valor = ativo ? ativo->textOf(Query->rowValue(row, ativo->index())) : QString();
    // Any text other than "1" turns red, such as 0 or an empty value, or no value when the field
    // is not found.
    if (valor != QLatin1String("1"))
        style.foreground = Qt::red;
}

void TF_PesquisaGlobal5Report::Localizar1Click(QObject *)
{
    m_buscaConcluida = false;
    // QAbstractButton::click does nothing on a disabled button, so with an empty word no search
    // runs and the focus goes straight to the grid.
    ui->B_Localiza->click();
    // Not after a search that closed the dialog, failed or ended early (several rows).
    if (!ui->B_Localiza->isEnabled() || (m_buscaConcluida && isVisible()))
        ui->cxGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal5Report::Word_SearchChange(QObject *)
{
    ui->B_Localiza->setEnabled(!ui->Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject *)
{
    marcaLinhas(ui->cxGrid1, Query, kCampoMarca, [](int) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject *)
{
    marcaLinhas(ui->cxGrid1, Query, kCampoMarca, [](int) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject *)
{
    // Any nonzero tick becomes 0, and 0 becomes 1.
    marcaLinhas(ui->cxGrid1, Query, kCampoMarca, [](int marca) { return marca != 0 ? 0 : 1; });
}

void TF_PesquisaGlobal5Report::Pesquisar1Click(QObject *)
{
    // Goes through the button's own click, so with an empty word it does nothing.
    ui->B_Localiza->click();
}
