#include "C_PesquisaGlobal2.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include "data/DataSource.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "ui/MessageDlg.h"
#include "ui/ToolStrip.h"
#include "ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal2.h"

using namespace zerva::ui;
using namespace zerva::framework;

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : Guarded<QDialog>(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal2>())
{
    build();
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2()
{
    if (DBGrid1)
        DBGrid1->setDataSource(nullptr);
}

void TF_PesquisaGlobal2::build()
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    ui->setupUi(this);
    Panel_ToolBar = ui->Panel_ToolBar;
    ToolBar2 = ui->ToolBar2;
    B_OK = ui->B_OK;
    B_Cancela = ui->B_Cancela;
    Panel1 = ui->Panel1;
    ComboBox1 = ui->ComboBox1;
    ComboBox2 = ui->ComboBox2;
    Word_Search = ui->Word_Search;
    B_Pesquisa = ui->B_Pesquisa;
    RadioMaiuscula = ui->RadioMaiuscula;
    RadioMinuscula = ui->RadioMinuscula;
    RadioIdentico = ui->RadioIdentico;
    DBGrid1 = ui->DBGrid1;

    resize(705, 440);
    for (QWidget *w : {static_cast<QWidget *>(Panel_ToolBar), static_cast<QWidget *>(ui->Panel_TopToolBar),
                       static_cast<QWidget *>(ToolBar2)})
        applyToolStripLook(w);
    applyToolButtonLook(B_OK, QStringLiteral("ok"));
    applyToolButtonLook(B_Cancela, QStringLiteral("cancel"));
    B_Pesquisa->setIcon(toolIcon(QStringLiteral("locate")));
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    ComboBox1->setEditable(false);
    ComboBox2->setEditable(false);
    preencheComparacoes(ComboBox2, OrdemDasComparacoes::ContendoPrimeiro);

    Query = new zerva::data::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    Query->afterOpen = [this](zerva::data::Query &q) { colunasDosCampos(DBGrid1, q.fieldNames()); };
    DataSource1 = new zerva::data::DataSource(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    preparaGradeDaPesquisa(DBGrid1);
    DBGrid1->setDataSource(DataSource1);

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
    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(B_Pesquisa); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    connectGuarded(OK1, &QAction::triggered, this, [this] { OK1Click(OK1); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(Cancela1); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    connectGuarded(DBGrid1, &DataGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    DBGrid1->installEventFilter(this);
}

void TF_PesquisaGlobal2::retranslate()
{
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("&Localizar"));
    traduzComparacoes(ComboBox2);
}

void TF_PesquisaGlobal2::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
    }
    Guarded<QDialog>::changeEvent(event);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event)
{
    Guarded<QDialog>::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
}

bool TF_PesquisaGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the grid is the grid's own key: it confirms through DBGrid1KeyDown, not
    // through the window's menu.
    if (watched == DBGrid1 && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (enter) {
            int k = key->key();
            guarded([&] { DBGrid1KeyDown(DBGrid1, k, key->modifiers()); }, this);
            if (k == 0)
                return true;
        }
    }
    return Guarded<QDialog>::eventFilter(watched, event);
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    struct Fecha {
        zerva::data::Query *q;
        ~Fecha() { q->close(); }
    } fecha{Query};

    Query->close();
    Query->clearSql();
    Query->setSql({QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), kMarcadorWhere, kMarcadorOrderBy});
    Query->open();

    const bool comBusca = Style == pgWordSearch;
    Panel1->setVisible(comBusca);
    Pesquisar1->setEnabled(comBusca);
    if (comBusca) {
        ComboBox1->clear();
        ComboBox1->addItems(Query->fieldNames());
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    if (ShowModal(this) != mrOk || !Query->active() || Query->isEmpty())
        return {};
    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw zerva::Exception(QStringLiteral("A coluna %1 não existe na pesquisa (%2 colunas).")
                                   .arg(ResultField).arg(Query->fieldCount()));
    return Query->field(ResultField - 1).value();
}

TF_PesquisaGlobal2::Comparacao TF_PesquisaGlobal2::Predicado(const QString &operador, const QString &valor)
{
    return predicado(operador, valor);
}

void TF_PesquisaGlobal2::FormShow(QObject *)
{
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal2::B_OKClick(QObject *)
{
    done(mrOk);
}

void TF_PesquisaGlobal2::B_CancelaClick(QObject *)
{
    done(mrCancel);
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject *)
{
    Ampulheta ampulheta;
    const CondicaoDePalavra condicao = condicaoDePalavra(ComboBox1->currentText(), comparacaoEscolhida(ComboBox2),
                                                         Word_Search->text(),
                                                         modoDeCaixa(RadioMaiuscula, RadioMinuscula));
    const QStringList linhas = trocaCondicao(Query->sql(), {condicao.linha});
    Query->close();
    Query->setSql(linhas);
    Query->paramByName(kParametroPalavra).setAsString(condicao.valor);
    // Only the list is read again: the user confirms, whatever the search found.
    Query->open();
}

void TF_PesquisaGlobal2::DBGrid1DblClick(QObject *)
{
    B_OK->click();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int Column)
{
    if (Column < 0 || Column >= DBGrid1->columnCount())
        return;
    Ampulheta ampulheta;
    const QStringList linhas = trocaOrdem(Query->sql(), DBGrid1->column(Column).fieldName);
    Query->close();
    Query->setSql(linhas);   // the word stays bound: the parameter keeps its value
    Query->open();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        B_OK->click();
    }
}

void TF_PesquisaGlobal2::OK1Click(QObject *)
{
    B_OK->click();
}

void TF_PesquisaGlobal2::Cancela1Click(QObject *)
{
    B_Cancela->click();
}

void TF_PesquisaGlobal2::Pesquisar1Click(QObject *)
{
    B_Pesquisa->click();
}

void TF_PesquisaGlobal2::Localizar1Click(QObject *)
{
    B_Pesquisa->click();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}
