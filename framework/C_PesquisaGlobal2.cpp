#include "framework/C_PesquisaGlobal2.h"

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

#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal2.h"

using namespace zerva::ui;
using namespace zerva::framework;

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : TF_PesquisaBase(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal2>())
{
    build();
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

void TF_PesquisaGlobal2::build()
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    ui->setupUi(this);
    Panel_ToolBar = ui->Panel_ToolBar;
    ToolBar2 = ui->ToolBar2;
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
    Localizar1 = montaPesquisa({Panel_ToolBar, ui->Panel_TopToolBar, ToolBar2}, ui->B_OK, ui->B_Cancela, DBGrid1,
                               Word_Search, QStringLiteral("Localizar1"));
    B_Pesquisa->setIcon(toolIcon(QStringLiteral("locate")));
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    ComboBox1->setEditable(false);
    ComboBox2->setEditable(false);
    preencheComparacoes(ComboBox2, OrdemDasComparacoes::ContendoPrimeiro);

    Query->afterOpen = [this](zerva::data::Query &q) { colunasDosCampos(DBGrid1, q.fieldNames()); };

    retranslate();

    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(B_Pesquisa); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    connectGuarded(DBGrid1, &DataGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    DBGrid1->installEventFilter(this);
}

void TF_PesquisaGlobal2::retranslateDesign()
{
    ui->retranslateUi(this);
}

void TF_PesquisaGlobal2::retranslate()
{
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("&Localizar"));
    traduzComparacoes(ComboBox2);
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
    return TF_PesquisaBase::eventFilter(watched, event);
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

void TF_PesquisaGlobal2::B_PesquisaClick(QObject *)
{
    Ampulheta ampulheta;
    const CondicaoDePalavra condicao = condicaoDePalavra(ComboBox1->currentText(), comparacaoEscolhida(ComboBox2),
                                                         Word_Search->text(),
                                                         modoDeCaixa(RadioMaiuscula, RadioMinuscula));
    // Only the list is read again: the user confirms, whatever the search found.
    buscaNaLista(Query, condicao);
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

void TF_PesquisaGlobal2::Pesquisar1Click(QObject *)
{
    B_Pesquisa->click();
}

void TF_PesquisaGlobal2::Localizar1Click(QObject *)
{
    B_Pesquisa->click();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}
