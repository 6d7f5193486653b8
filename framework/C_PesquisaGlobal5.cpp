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

using namespace zerva::ui;

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {

const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");
const QString kParametro = QStringLiteral("PALAVRA");

// The comparisons of ComboBox2, in its order. The list shows them translated; the search
// goes by position, so these names are what Predicado receives.
const char *const kOperadores[] = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
constexpr int kOperadoresLike = 3;   // the first three are LIKE forms

// A column name as a quoted identifier: in double quotes, inner double quotes doubled.
QString identificador(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

int ultimaLinhaCom(const QStringList &linhas, const QString &texto)
{
    for (int i = int(linhas.size()) - 1; i >= 0; --i)
        if (linhas[i].contains(texto))
            return i;
    return -1;
}

bool ehRowid(const QString &nome)
{
    return nome.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

// The hourglass for the length of a search or sort, back to the default cursor at the
// end, also when it fails.
struct Ampulheta {
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;
};

} // namespace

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
    for (int i = 0; i < int(std::size(kOperadores)); ++i)
        ComboBox2->addItem(QString());

    // The data: a query on "Data_Base" shown by a read-only plain grid with bold titles.
    Query = new zerva::data::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    Query->afterOpen = [this](zerva::data::Query &q) { QueryAfterOpen(q); };
    DataSource1 = new zerva::data::DataSource(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid1->setEditable(false);
    DBGrid1->setShowGrid(true);
    DBGrid1->setTabKeyNavigation(true);
    setControlKind(DBGrid1, ControlKind::PlainGrid);
    QFont titulos = DBGrid1->horizontalHeader()->font();
    titulos.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titulos);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->setDataSource(DataSource1);

    // Menus: PopupMenu1 for the window and the grid, PopupMenu2 for the search box. Enter
    // in the box is taken by Localizar1 before the window's OK1 sees it.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = new QAction(PopupMenu1);
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    N1 = new QAction(PopupMenu1);
    N1->setObjectName(QStringLiteral("N1"));
    N1->setSeparator(true);
    OK1 = new QAction(PopupMenu1);
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = new QAction(PopupMenu1);
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    PopupMenu1->addAction(Pesquisar1);
    PopupMenu1->addAction(N1);
    PopupMenu1->addAction(OK1);
    PopupMenu1->addAction(Cancela1);
    setPopupMenu(this, PopupMenu1);
    setPopupMenu(DBGrid1, PopupMenu1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = new QAction(PopupMenu2);
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    PopupMenu2->addAction(Localizar1);
    setPopupMenu(Word_Search, PopupMenu2);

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
    const QString nomes[] = {tr("Iniciado"), tr("Finalizado"), tr("Contendo"),
                             QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                             QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    for (int i = 0; i < int(std::size(nomes)); ++i)
        ComboBox2->setItemText(i, nomes[i]);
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
    const QString palavra = valor.trimmed();
    const QString marcador = QLatin1Char(':') + kParametro;
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + marcador, palavra + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + marcador, QLatin1Char('%') + palavra};
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + marcador, QLatin1Char('%') + palavra + QLatin1Char('%')};
    for (int i = kOperadoresLike; i < int(std::size(kOperadores)); ++i)
        if (operador == QLatin1String(kOperadores[i]))
            return {operador + QLatin1Char(' ') + marcador, palavra};
    throw zerva::Exception(QStringLiteral("Comparação desconhecida: %1").arg(operador));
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
    QStringList linhas = Query->sql();
    int onde = ultimaLinhaCom(linhas, kMarcadorWhere);
    const int ordem = ultimaLinhaCom(linhas, kMarcadorOrderBy);
    if (onde < 0)
        onde = ordem >= 0 ? ordem : int(linhas.size());
    else if (ordem > onde)
        linhas.erase(linhas.begin() + onde, linhas.begin() + ordem);

    // The column and the word by the case mode. TO_CHAR gives the text of the column as
    // Oracle's implicit conversion does, so numbers and dates can be compared as text on
    // every engine (UPPER, LOWER and LIKE take text).
    const int indice = ComboBox2->currentIndex();
    if (indice < 0 || indice >= int(std::size(kOperadores)))
        throw zerva::Exception(tr("Selecione a comparação da pesquisa."));
    const bool comoTexto = indice < kOperadoresLike;
    const QString coluna = identificador(ComboBox1->currentText());
    QString palavra = Word_Search->text();
    QString expressao;
    if (RadioMaiuscula->isChecked()) {
        palavra = palavra.toUpper();
        expressao = QStringLiteral("UPPER(TO_CHAR(%1))").arg(coluna);
    } else if (RadioMinuscula->isChecked()) {
        palavra = palavra.toLower();
        expressao = QStringLiteral("LOWER(TO_CHAR(%1))").arg(coluna);
    } else {
        expressao = comoTexto ? QStringLiteral("TO_CHAR(%1)").arg(coluna) : coluna;
    }
    const Comparacao comparacao = Predicado(QLatin1String(kOperadores[indice]), palavra);

    linhas.insert(onde, kMarcadorWhere);
    linhas.insert(onde + 1, QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + comparacao.condicao);
    Query->close();
    Query->setSql(linhas);
    Query->paramByName(kParametro).setAsString(comparacao.valor);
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
    const QStringList antes = Query->sql();
    int ordem = ultimaLinhaCom(antes, kMarcadorOrderBy);
    if (ordem < 0)
        ordem = int(antes.size());
    QStringList linhas = antes.mid(0, ordem);
    linhas << kMarcadorOrderBy
           << QStringLiteral("ORDER BY ") + identificador(DBGrid1->column(Column).fieldName);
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

void TF_PesquisaGlobal5::buildGridColumns()
{
    // The grid shows every field of the query, titled by its name (the caller's alias);
    // columns are made again only when the fields change, so widths survive a search.
    const QStringList campos = Query->fieldNames();
    QStringList atuais;
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        atuais << DBGrid1->column(i).fieldName;
    if (atuais == campos)
        return;
    DBGrid1->clearColumns();
    for (const QString &campo : campos)
        DBGrid1->addColumn(campo, campo, 100);
    DBGrid1->bestFitColumns();
}

void TF_PesquisaGlobal5::QueryAfterOpen(zerva::data::Query &)
{
    buildGridColumns();
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->setColumnVisible(i, !ehRowid(DBGrid1->column(i).fieldName));
}
