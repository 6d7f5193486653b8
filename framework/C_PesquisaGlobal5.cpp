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
    : Guarded<QDialog>(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal5>())
{
    build();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    // The grid lets go of its source before the query and the source go.
    if (DBGrid1)
        DBGrid1->setDataSource(nullptr);
}

void TF_PesquisaGlobal5::build()
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    ui->setupUi(this);
    Panel_ToolBar = ui->Panel_ToolBar;
    Panel_TopToolBar = ui->Panel_TopToolBar;
    Bevel_Panel = ui->Bevel_Panel;
    ToolBar2 = ui->ToolBar2;
    B_OK = ui->B_OK;
    B_Cancela = ui->B_Cancela;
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

    // Tool strip: white, buttons of the tool-strip look.
    for (QWidget *w : {static_cast<QWidget *>(Panel_ToolBar), static_cast<QWidget *>(Panel_TopToolBar),
                       static_cast<QWidget *>(ToolBar2), static_cast<QWidget *>(Panel2)})
        applyToolStripLook(w);
    applyToolButtonLook(B_OK, QStringLiteral("ok"));
    applyToolButtonLook(B_Cancela, QStringLiteral("cancel"));
    applyToolButtonLook(B_Localiza, QStringLiteral("locate"));
    applyToolButtonLook(B_Tabela);
    B_Localiza->setEnabled(false);
    B_Tabela->setVisible(false);

    ComboBox1->setEditable(false);
    ComboBox2->setEditable(false);
    preencheComparacoes(ComboBox2, OrdemDasComparacoes::IniciadoPrimeiro);

    // The data: a query on "Data_Base" shown by a read-only plain grid with bold titles.
    Query = new zerva::data::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    Query->afterOpen = [this](zerva::data::Query &q) { QueryAfterOpen(q); };
    DataSource1 = new zerva::data::DataSource(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    preparaGradeDaPesquisa(DBGrid1);
    DBGrid1->setDataSource(DataSource1);

    // Menus: PopupMenu1 for the window and the grid, PopupMenu2 for the search box. Enter
    // in the box is taken by Localizar1 before the window's OK1 sees it.
    const MenusDaPesquisa menus = criaMenusDaPesquisa(this, DBGrid1, Word_Search, QStringLiteral("Localizar1"));
    PopupMenu1 = menus.PopupMenu1;
    Pesquisar1 = menus.Pesquisar1;
    N1 = menus.N1;
    OK1 = menus.OK1;
    Cancela1 = menus.Cancela1;
    PopupMenu2 = menus.PopupMenu2;
    Localizar1 = menus.itemDaCaixa;

    retranslate();

    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });
    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    connectGuarded(OK1, &QAction::triggered, this, [this] { OK1Click(OK1); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(Cancela1); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    connectGuarded(DBGrid1, &DataGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    Word_Search->installEventFilter(this);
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
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_selecionarAoAtivar) {
        m_selecionarAoAtivar = false;
        if (focusWidget() == Word_Search)
            Word_Search->selectAll();
    }
    Guarded<QDialog>::changeEvent(event);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    Guarded<QDialog>::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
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
    return Guarded<QDialog>::eventFilter(watched, event);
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

void TF_PesquisaGlobal5::B_OKClick(QObject *)
{
    done(mrOk);
}

void TF_PesquisaGlobal5::B_CancelaClick(QObject *)
{
    done(mrCancel);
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

void TF_PesquisaGlobal5::OK1Click(QObject *)
{
    B_OK->click();
}

void TF_PesquisaGlobal5::Cancela1Click(QObject *)
{
    B_Cancela->click();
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
