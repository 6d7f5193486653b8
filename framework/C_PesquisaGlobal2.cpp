/*
 * Runs the lookup dialog whose statement is passed to Open. Open wraps that statement as a
 * subquery followed by the condition and order markers, then opens it so ComboBox1 can list its
 * fields. It shows the dialog modally and returns the chosen column of the current row.
 * B_PesquisaClick builds a field/comparison/word condition from the search row and rereads the
 * list with it. A title click reorders the statement, and Enter or a double click on the grid
 * confirms through B_OK. The query is closed whenever Open returns.
 */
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
#include "platform/ui/EnterKey.h"
#include "platform/ui/KeyPreview.h"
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

    resize(705, 440);
    Localizar1 = montaPesquisa({ui->Panel_ToolBar, ui->Panel_TopToolBar, ui->ToolBar2}, ui->B_OK, ui->B_Cancela, ui->DBGrid1,
                               ui->Word_Search, QStringLiteral("Localizar1"));
    ui->B_Pesquisa->setIcon(toolIcon(QStringLiteral("locate")));
    ui->B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    ui->ComboBox1->setEditable(false);
    ui->ComboBox2->setEditable(false);
    // Open selects the comparison by position in this list, so DefaultOperator counts from 1 in
    // the order filled here.
    preencheComparacoes(ui->ComboBox2, OrdemDasComparacoes::ContendoPrimeiro);

    Query->afterOpen = [this](zerva::data::Query &q) { colunasDosCampos(ui->DBGrid1, q.fieldNames()); };

    retranslate();

    connectGuarded(ui->B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(ui->B_Pesquisa); });
    mirrorButton(Pesquisar1, ui->B_Pesquisa);
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    connectGuarded(ui->DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(ui->DBGrid1); });
    connectGuarded(ui->DBGrid1, &DataGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    ui->DBGrid1->installEventFilter(this);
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
    // The comparison texts are filled in code, so they are retranslated here along with the
    // actions.
    traduzComparacoes(ui->ComboBox2);
}

bool TF_PesquisaGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the grid is the grid's own key: it confirms through DBGrid1KeyDown, not
    // through the window's menu.
    if (watched == ui->DBGrid1 && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = isEnterKey(key->key());
        // Accepting the override on Enter keeps any window shortcut from claiming the key, so the
        // KeyPress then reaches this filter.
        if (enter && event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (enter) {
            int k = key->key();
            // k is passed by reference. DBGrid1KeyDown sets it to 0 when it confirms, and only
            // then is the key consumed; otherwise the base filter handles it.
            guarded([&] { DBGrid1KeyDown(ui->DBGrid1, k, key->modifiers()); }, this);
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
    // Wrapping the caller's statement as a subquery lets the markers add a condition and an order
    // over its columns, whatever the statement itself holds.
    Query->setSql({QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), kMarcadorWhere, kMarcadorOrderBy});
    // Opened before the dialog is shown, so the field names are available to ComboBox1 and to the
    // grid.
    Query->open();

    const bool comBusca = Style == pgWordSearch;
    ui->Panel1->setVisible(comBusca);
    Pesquisar1->setEnabled(comBusca);
    if (comBusca) {
        ui->ComboBox1->clear();
        ui->ComboBox1->addItems(Query->fieldNames());
        // DefaultField and DefaultOperator are 1-based: DefaultField 2 selects the statement's
        // second field.
        ui->ComboBox1->setCurrentIndex(DefaultField - 1);
        ui->ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    // Returns null when the user cancels, when the query is no longer open, or when the list is
    // empty.
    if (ShowModal(this) != mrOk || !Query->active() || Query->isEmpty())
        return {};
    // A ResultField outside 1..fieldCount raises an exception that names the column and the count,
    // for example column 5 of 3.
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
    // The word box takes focus only when the search row is shown and enabled.
    if (ui->Word_Search->isVisibleTo(this) && ui->Word_Search->isEnabled())
        ui->Word_Search->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject *)
{
    Ampulheta ampulheta;
    const CondicaoDePalavra condicao = condicaoDePalavra(ui->ComboBox1->currentText(), comparacaoEscolhida(ui->ComboBox2),
                                                         ui->Word_Search->text(),
                                                         modoDeCaixa(ui->RadioMaiuscula, ui->RadioMinuscula));
    // Only the list is read again: the user confirms, whatever the search found.
    buscaNaLista(Query, condicao);
}

void TF_PesquisaGlobal2::DBGrid1DblClick(QObject *)
{
    B_OK->click();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int Column)
{
    if (Column < 0 || Column >= ui->DBGrid1->columnCount())
        return;
    Ampulheta ampulheta;
    const QStringList linhas = trocaOrdem(Query->sql(), ui->DBGrid1->column(Column).fieldName);
    Query->close();
    Query->setSql(linhas);   // the word stays bound: the parameter keeps its value
    Query->open();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (isEnterKey(Key)) {
        // Setting Key to 0 tells eventFilter that Enter was consumed.
        Key = 0;
        B_OK->click();
    }
}

void TF_PesquisaGlobal2::Localizar1Click(QObject *)
{
    // Goes through the button, so a different B_PesquisaClick handler also runs; the list then
    // takes focus.
    ui->B_Pesquisa->click();
    ui->DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal2::Pesquisar1Click(QObject *)
{
    ui->B_Pesquisa->click();
}
