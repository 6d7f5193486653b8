#include "C_PesquisaGlobal5.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include "data/DataSource.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "ui/Guard.h"
#include "ui/KeyPreview.h"
#include "ui/MessageDlg.h"
#include "ui/ToolStrip.h"
#include "ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal5.h"
#include "PesquisaPorPalavra.h"

using namespace zerva::ui;

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

using namespace zerva::framework;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : TF_PesquisaBase(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal5>())
{
    build();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

void TF_PesquisaGlobal5::build()
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    ui->setupUi(this);
    Panel_ToolBar = ui->Panel_ToolBar;
    Panel_TopToolBar = ui->Panel_TopToolBar;
    Bevel_Panel = ui->Bevel_Panel;
    ToolBar2 = ui->ToolBar2;
    ToolButton2 = ui->ToolButton2;
    Panel2 = ui->Panel2;
    B_Localiza = ui->B_Localiza;
    B_Tabela = ui->B_Tabela;
    Panel1 = ui->Panel1;
    ComboBox1 = ui->ComboBox1;
    ComboBox2 = ui->ComboBox2;
    Word_Search = ui->Word_Search;
    RadioMaiuscula = ui->RadioMaiuscula;
    RadioMinuscula = ui->RadioMinuscula;
    RadioIdentico = ui->RadioIdentico;
    DBGrid1 = ui->DBGrid1;

    resize(540, 438);

    // Menus: PopupMenu1 for the window and the grid, PopupMenu2 for the search box. Enter
    // in the box is taken by Localizar1 before the window's OK1 sees it.
    Localizar1 = montaPesquisa({Panel_ToolBar, Panel_TopToolBar, ToolBar2, Panel2}, ui->B_OK, ui->B_Cancela, DBGrid1,
                               Word_Search, QStringLiteral("Localizar1"));
    applyToolButtonLook(B_Localiza, QStringLiteral("locate"));
    applyToolButtonLook(B_Tabela);
    B_Localiza->setEnabled(false);
    B_Tabela->setVisible(false);

    ComboBox1->setEditable(false);
    ComboBox2->setEditable(false);
    preencheComparacoes(ComboBox2, OrdemDasComparacoes::IniciadoPrimeiro);

    Query->afterOpen = [this](zerva::data::Query &q) { QueryAfterOpen(q); };

    retranslate();

    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    connectGuarded(DBGrid1, &DataGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    Word_Search->installEventFilter(this);
}

void TF_PesquisaGlobal5::retranslateDesign()
{
    ui->retranslateUi(this);
}

void TF_PesquisaGlobal5::retranslate()
{
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
    traduzComparacoes(ComboBox2);
}

void TF_PesquisaGlobal5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_selecionarAoAtivar) {
        m_selecionarAoAtivar = false;
        if (focusWidget() == Word_Search)
            Word_Search->selectAll();
    }
    TF_PesquisaBase::changeEvent(event);
}

bool TF_PesquisaGlobal5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        int k = key->key();
        guarded([&] { Word_SearchKeyDown(Word_Search, k, key->modifiers()); }, this);
        if (k == 0)
            return true;
    }
    return TF_PesquisaBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Open

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    // The query is closed at the end, however the call ends.
    struct Fecha {
        zerva::data::Query *q;
        ~Fecha() { q->close(); }
    } fecha{Query};

    // 1. The caller's statement as an inline view, with the two marker lines.
    Query->close();
    Query->clearSql();
    QStringList linhas{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), kMarcadorWhere,
                       kMarcadorOrderBy};
    if (!OrderField.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY ") + identificador(OrderField.trimmed());
    Query->setSql(linhas);
    Query->open();

    if (Style == pgWordSearch) {
        // 2. The search row, the field list (ROWID is never offered) and the comparison.
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        ComboBox1->addItems(Query->fieldNames());
        ComboBox1->setCurrentIndex(DefaultField - 1);
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ehRowid(ComboBox1->itemText(i)))
                ComboBox1->removeItem(i);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        m_style = pgWordSearch;
    } else {
        // 3.
        B_Localiza->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
        m_style = pgSingle;
    }

    // 4.
    if (ShowModal(this) != mrOk)
        return {};
    if (!Query->active() || Query->isEmpty())
        return {};
    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw zerva::Exception(QStringLiteral("A coluna %1 não existe na pesquisa (%2 colunas).")
                                   .arg(ResultField).arg(Query->fieldCount()));
    return Query->field(ResultField - 1).value();
}

TF_PesquisaGlobal5::Comparacao TF_PesquisaGlobal5::Predicado(const QString &operador, const QString &valor)
{
    return predicado(operador, valor);
}

// ---------------------------------------------------------------------------------------
// Handlers

void TF_PesquisaGlobal5::FormShow(QObject *)
{
    if (m_style == pgWordSearch) {
        // The word of the previous use stays, selected, so typing replaces it.
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
        // The box's own focus handling may drop the selection as the window comes up:
        // select again when the window becomes active.
        m_selecionarAoAtivar = true;
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject *)
{
    m_searchCompleted = false;
    Ampulheta ampulheta;

    // The previous condition goes: the lines from the WHERE marker up to the ORDER BY marker.
    const CondicaoDePalavra condicao = condicaoDePalavra(ComboBox1->currentText(), comparacaoEscolhida(ComboBox2),
                                                         Word_Search->text(),
                                                         modoDeCaixa(RadioMaiuscula, RadioMinuscula));
    const QStringList linhas = trocaCondicao(Query->sql(), {condicao.linha});
    Query->close();
    Query->setSql(linhas);
    Query->paramByName(kParametroPalavra).setAsString(condicao.valor);
    Query->open();

    const int linhasAchadas = Query->recordCount();
    if (linhasAchadas >= 2) {
        // Several: the first is current, and whatever started the search ends here.
        Query->first();
        zerva::Abort();
    }
    if (linhasAchadas == 1) {
        B_OK->click();
        return;
    }
    m_searchCompleted = true;
}

void TF_PesquisaGlobal5::DBGrid1DblClick(QObject *)
{
    B_OK->click();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int Column)
{
    if (Column < 0 || Column >= DBGrid1->columnCount())
        return;
    Ampulheta ampulheta;
    // The sort replaces the ORDER BY marker and what follows it; the condition stays.
    const QStringList linhas = trocaOrdem(Query->sql(), DBGrid1->column(Column).fieldName);
    Query->close();
    Query->setSql(linhas);   // the word stays bound: the parameter keeps its value
    Query->open();
}

void TF_PesquisaGlobal5::Pesquisar1Click(QObject *)
{
    B_Localiza->click();
}

void TF_PesquisaGlobal5::Localizar1Click(QObject *)
{
    m_searchCompleted = false;
    B_Localiza->click();
    // Not after a search that closed the dialog, failed or ended early (several rows).
    if (!B_Localiza->isEnabled() || (m_searchCompleted && isVisible()))
        DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject *)
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::Word_SearchKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        B_Localiza->click();
        Key = 0;
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen(zerva::data::Query &)
{
    colunasDosCampos(DBGrid1, Query->fieldNames());
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->setColumnVisible(i, !ehRowid(DBGrid1->column(i).fieldName));
}
