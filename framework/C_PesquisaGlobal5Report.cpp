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

#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal5Report.h"

using namespace zerva::ui;
using namespace zerva::framework;

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;
const QColor TF_PesquisaGlobal5Report::kFundoSelecionado{10, 36, 106};

namespace {

const QString kCampoMarca = QStringLiteral("SEL");
const QString kCampoAtivoPadrao = QStringLiteral("ATIVO");
constexpr int kColunasDeDados = 9;   // grid columns 2 to 10
constexpr int kIndiceAtivo = 10;

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : TF_PesquisaBase(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal5Report>())
{
    build();
    LimpaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::build()
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    ui->setupUi(this);
    Panel_ToolBar = ui->Panel_ToolBar;
    B_Localiza = ui->B_Localiza;
    Panel1 = ui->Panel1;
    ComboBox1 = ui->ComboBox1;
    ComboBox2 = ui->ComboBox2;
    Word_Search = ui->Word_Search;
    RadioMaiuscula = ui->RadioMaiuscula;
    RadioMinuscula = ui->RadioMinuscula;
    RadioIdentico = ui->RadioIdentico;
    pnlAtivo = ui->pnlAtivo;
    chkAtivos = ui->chkAtivos;
    chkInativos = ui->chkInativos;
    cxGrid1 = ui->cxGrid1;
    pnlMultiplasSelecao = ui->pnlMultiplasSelecao;
    b_SelecionarTodos = ui->b_SelecionarTodos;
    b_DesmarcarTodos = ui->b_DesmarcarTodos;
    b_InverterSelecao = ui->b_InverterSelecao;

    resize(526, 380);
    Localizar1 = montaPesquisa({Panel_ToolBar, ui->Panel_TopToolBar, ui->ToolBar2, ui->Panel2}, ui->B_OK,
                               ui->B_Cancela, cxGrid1, Word_Search, QStringLiteral("Localizar1"));
    applyToolButtonLook(B_Localiza, QStringLiteral("locate"));
    B_Localiza->setEnabled(false);
    b_SelecionarTodos->setIcon(toolIcon(QStringLiteral("check-all")));
    b_DesmarcarTodos->setIcon(toolIcon(QStringLiteral("uncheck-all")));
    b_InverterSelecao->setIcon(toolIcon(QStringLiteral("invert")));

    ComboBox1->setEditable(false);
    ComboBox2->setEditable(false);
    preencheComparacoes(ComboBox2, OrdemDasComparacoes::IniciadoPrimeiro);

    UPD_Query = new zerva::data::UpdateSql(this);
    UPD_Query->setObjectName(QStringLiteral("UPD_Query"));
    UPD_Query->setDataSet(Query);
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UPD_Query);
    cxGrid1->setOnCustomDrawCell([this](const DataGridColumn &, int row, CellStyle &style) { desenhaCelula(row, style); });

    retranslate();

    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    connectGuarded(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(chkAtivos); });
    connectGuarded(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(chkInativos); });
    connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(b_SelecionarTodos); });
    connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(b_DesmarcarTodos); });
    connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(b_InverterSelecao); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    connectGuarded(cxGrid1, &QAbstractItemView::doubleClicked, this, [this] { cxGrid1DblClick(cxGrid1); });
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
    traduzComparacoes(ComboBox2);
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

DataGridColumn *TF_PesquisaGlobal5Report::grdColunSelecionado() const
{
    return cxGrid1->columnByName(QStringLiteral("grdColunSelecionado"));
}

DataGridColumn *TF_PesquisaGlobal5Report::grdAtivo() const
{
    return cxGrid1->columnByName(QStringLiteral("grdAtivo"));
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
    if (primeira + campos.size() > 1 + kColunasDeDados)
        throw zerva::Exception(QStringLiteral("A pesquisa tem %1 colunas; a lista mostra no máximo %2.")
                                   .arg(campos.size()).arg(kColunasDeDados + (multipla ? 1 : 0)));
    QStringList campoDaColuna(1 + kColunasDeDados);
    for (int i = 0; i < campos.size(); ++i)
        campoDaColuna[primeira + i] = campos[i];

    cxGrid1->clearColumns();
    for (int c = 0; c < 1 + kColunasDeDados; ++c) {
        const QString nome = c == 0 ? QStringLiteral("grdColunSelecionado") : QStringLiteral("grdColuna%1").arg(c);
        DataGridColumn &coluna = cxGrid1->addColumn(campoDaColuna[c], campoDaColuna[c], 100);
        coluna.name = nome;
        coluna.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        coluna.editing = false;
        if (c == 0)
            fazColunaDeMarca(coluna);
    }
    DataGridColumn &ativo = cxGrid1->addColumn(pnlAtivo->isVisibleTo(this) ? parametrosPesquisa.nomeCampoAtivo
                                                                            : QString(),
                                               QString(), 0);
    ativo.name = QStringLiteral("grdAtivo");
    ativo.visible = false;

    grdColunSelecionado()->visible = multipla;
    grdColunSelecionado()->editing = multipla;
    cxGrid1->setEditable(multipla);
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> lista;
    try {
        const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        // 1.
        pnlMultiplasSelecao->setVisible(multipla);
        // 2. A statement that mentions ATIVO anywhere (INATIVO too) has the active flag.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(kCampoAtivoPadrao))
            parametrosPesquisa.nomeCampoAtivo = kCampoAtivoPadrao;
        pnlAtivo->setVisible(!parametrosPesquisa.nomeCampoAtivo.isEmpty());
        // 3.
        MontaConsulta();
        Panel1->setVisible(true);
        B_Localiza->setVisible(true);
        Pesquisar1->setEnabled(true);
        // 4.
        ComboBox1->clear();
        ComboBox1->addItems(Query->fieldNames());
        ligaColunas();
        const int ativo = ComboBox1->findText(parametrosPesquisa.nomeCampoAtivo);
        if (!parametrosPesquisa.nomeCampoAtivo.isEmpty() && ativo >= 0)
            ComboBox1->removeItem(ativo);
        const int n = ComboBox1->count() + (multipla ? 0 : 1);
        if (n <= kColunasDeDados)
            for (int c = n; c < 1 + kColunasDeDados; ++c)
                cxGrid1->column(c).visible = false;
        // 5.
        if (multipla)
            grdColunSelecionado()->caption.clear();
        cxGrid1->columnsChanged();
        cxGrid1->setColumnAutoWidth(ComboBox1->count() <= 3);
        if (ComboBox1->count() > 3)
            cxGrid1->bestFitColumns();
        // 6.
        if (multipla && ComboBox1->count() > 0 && ComboBox1->itemText(0).compare(kCampoMarca, Qt::CaseInsensitive) == 0)
            ComboBox1->removeItem(0);
        ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
        ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
        // 7.
        if (ShowModal(this) == mrOk)
            lista = resultado();
        // 9.
        Query->close();
    } catch (...) {
        // Nothing of it reaches the caller, who gets no list.
        lista.reset();
        Query->close();
    }
    LimpaParametros();
    return lista;
}

// 8. The texts the caller gets for a confirmed list.
QStringList TF_PesquisaGlobal5Report::resultado() const
{
    QStringList lista;
    if (!Query->active() || Query->isEmpty())
        return lista;
    auto textosDaLinha = [this] {
        QStringList textos;
        for (int i = 0; i < Query->fieldCount(); ++i)
            textos << Query->field(i).asString();
        return textos;
    };
    if (!parametrosPesquisa.utilizaMultiplasSelecao || Query->recordCount() == 1) {
        if (Query->recordCount() == 1)
            Query->first();
        return textosDaLinha();
    }
    const int indice = parametrosPesquisa.ResultField.toInt();
    if (indice < 0 || indice >= Query->fieldCount())
        throw zerva::Exception(QStringLiteral("A coluna %1 não existe na pesquisa.").arg(indice));
    for (Query->first(); !Query->eof(); Query->next())
        if (Query->fieldByName(kCampoMarca).asInteger() == 1)
            lista << Query->field(indice).asString();
    return lista;
}

void TF_PesquisaGlobal5Report::FormShow(QObject *)
{
    Word_Search->setFocus(Qt::OtherFocusReason);
    Word_Search->selectAll();
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    B_LocalizaClick(this);
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject *)
{
    const bool comAtivo = pnlAtivo->isVisibleTo(this);
    if (comAtivo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        MessageDlg(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), mtInformation, mbOK);
        zerva::Abort();
    }
    Ampulheta ampulheta;
    // A fresh text: the earlier condition goes.
    MontaConsulta();
    const CondicaoDePalavra condicao = condicaoDePalavra(ComboBox1->currentText(), comparacaoEscolhida(ComboBox2),
                                                         Word_Search->text(),
                                                         modoDeCaixa(RadioMaiuscula, RadioMinuscula));
    QStringList linhasDoAtivo;
    if (comAtivo && chkAtivos->isChecked() != chkInativos->isChecked())
        linhasDoAtivo << QStringLiteral("AND %1 = %2")
                                .arg(identificador(parametrosPesquisa.nomeCampoAtivo))
                                .arg(chkAtivos->isChecked() ? 1 : 0);
    buscaNaLista(Query, condicao, linhasDoAtivo);
    concluiBusca(Query, B_OK);
}

void TF_PesquisaGlobal5Report::chkAtivosClick(QObject *)
{
    B_LocalizaClick(chkAtivos);
}

void TF_PesquisaGlobal5Report::chkInativosClick(QObject *)
{
    B_LocalizaClick(chkInativos);
}

void TF_PesquisaGlobal5Report::cxGrid1DblClick(QObject *)
{
    if (!Query->active() || Query->isEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->edit();
        Query->fieldByName(kCampoMarca).setAsInteger(1);
        Query->post();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5Report::desenhaCelula(int row, CellStyle &style) const
{
    const int atual = Query->recNo() - 1;
    if (row == atual) {
        style.background = kFundoSelecionado;
        style.foreground = Qt::white;
        return;
    }
    style.foreground = Qt::black;
    if (!pnlAtivo->isVisibleTo(this))
        return;
    const zerva::data::Field *ativo = Query->findField(parametrosPesquisa.nomeCampoAtivo);
    const QString valor = ativo ? ativo->textOf(Query->rowValue(row, ativo->index())) : QString();
    if (valor != QLatin1String("1"))
        style.foreground = Qt::red;
}

void TF_PesquisaGlobal5Report::Pesquisar1Click(QObject *)
{
    B_Localiza->click();
}

void TF_PesquisaGlobal5Report::Localizar1Click(QObject *)
{
    B_Localiza->click();
    if (isVisible())
        cxGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal5Report::Word_SearchChange(QObject *)
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject *)
{
    marcaLinhas(cxGrid1, Query, kCampoMarca, [](int) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject *)
{
    marcaLinhas(cxGrid1, Query, kCampoMarca, [](int) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject *)
{
    marcaLinhas(cxGrid1, Query, kCampoMarca, [](int marca) { return marca != 0 ? 0 : 1; });
}
