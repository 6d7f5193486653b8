/*
 * Builds what every lookup dialog's search uses: the comparison lists and their translation, a
 * parameterised condition and a sort line spliced into the query's text between comment markers,
 * the re-read of the list, the menus, the grid's look, and the bulk tick of listed rows. A search
 * runs in this order: condicaoDePalavra (which calls predicado) yields a WHERE line and a value.
 * buscaNaLista then splices that line in through trocaCondicao, binds :PALAVRA and reopens. Last,
 * concluiBusca acts on the row count. The column enters the text only as a quoted identifier, and
 * the word only as the bound value.
 */
#include "framework/PesquisaPorPalavra.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <iterator>

#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/data/DataGrid.h"

namespace zerva::framework {

namespace {

// The comparisons by their untranslated names; the first three are LIKE forms.
const char *const kIniciadoPrimeiro[] = {
    QT_TRANSLATE_NOOP("PesquisaPorPalavra", "Iniciado"), QT_TRANSLATE_NOOP("PesquisaPorPalavra", "Finalizado"),
    QT_TRANSLATE_NOOP("PesquisaPorPalavra", "Contendo"), "=", "<", "<=", ">", ">=", "<>"};
// The same nine names with Contendo first, so a default index picks a different comparison in this
// order.
const char *const kContendoPrimeiro[] = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};

// True for the three LIKE forms, which need the column as text and carry their % signs in the
// bound value.
bool comparacaoDeTexto(const QString &operador)
{
    return operador == QLatin1String("Iniciado") || operador == QLatin1String("Finalizado")
        || operador == QLatin1String("Contendo");
}

} // namespace

QString identificador(const QString &nome)
{
    QString n = nome;
    // Example: the name a"b becomes "a""b", so a quote inside a name cannot end the identifier
    // early.
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool ehRowid(const QString &nome)
{
    // Case-insensitive, so rowid and RowId match too.
    return nome.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

int ultimaLinhaCom(const QStringList &linhas, const QString &texto)
{
    // Scans from the end, so when the text appears more than once the last line holding it wins.
    for (int i = int(linhas.size()) - 1; i >= 0; --i)
        if (linhas[i].contains(texto))
            return i;
    return -1;
}

void preencheComparacoes(QComboBox *box, OrdemDasComparacoes ordem)
{
    // Cleared first, so filling the box again leaves no old items.
    box->clear();
    const auto &nomes = ordem == OrdemDasComparacoes::IniciadoPrimeiro ? kIniciadoPrimeiro : kContendoPrimeiro;
    // The shown text is left empty here; the untranslated name goes in the item data, and
    // traduzComparacoes sets the shown text from it.
    for (const char *nome : nomes)
        box->addItem(QString(), QString::fromLatin1(nome));
    traduzComparacoes(box);
}

void traduzComparacoes(QComboBox *box)
{
    // Each item's data is the source text, so translating again needs no record of the language
    // shown before.
    for (int i = 0; i < box->count(); ++i)
        box->setItemText(i, QCoreApplication::translate("PesquisaPorPalavra",
                                                        box->itemData(i).toString().toLatin1().constData()));
}

QString comparacaoEscolhida(const QComboBox *box)
{
    // Example: after clear() the index is -1 and the result is empty, which condicaoDePalavra
    // rejects.
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

Comparacao predicado(const QString &operador, const QString &valor)
{
    // Trimmed before the % signs go on: Iniciado with " abc " gives the condition "LIKE :PALAVRA"
    // and the value "abc%".
    const QString palavra = valor.trimmed();
    const QString marcador = QLatin1Char(':') + kParametroPalavra;
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + marcador, palavra + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + marcador, QLatin1Char('%') + palavra};
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + marcador, QLatin1Char('%') + palavra + QLatin1Char('%')};
    // Only the six operator entries pass as they stand; the LIKE names were handled above.
    // Example: "<=" with "5" gives "<= :PALAVRA" and "5".
    for (const char *nome : kIniciadoPrimeiro)
        if (!comparacaoDeTexto(QLatin1String(nome)) && operador == QLatin1String(nome))
            return {operador + QLatin1Char(' ') + marcador, palavra};
    // Any other name, including an empty one, throws.
    throw zerva::Exception(QStringLiteral("Comparação desconhecida: %1").arg(operador));
}

ModoDeCaixa modoDeCaixa(const QRadioButton *maiusculas, const QRadioButton *minusculas)
{
    // Upper case wins when both buttons are checked; with neither checked the mode is Identico.
    if (maiusculas->isChecked())
        return ModoDeCaixa::Maiusculas;
    if (minusculas->isChecked())
        return ModoDeCaixa::Minusculas;
    return ModoDeCaixa::Identico;
}

CondicaoDePalavra condicaoDePalavra(const QString &coluna, const QString &operador, const QString &palavra,
                                    ModoDeCaixa modo)
{
    // TO_CHAR gives the text of the column as Oracle's implicit conversion does, so numbers
    // and dates can be compared as text on every engine (UPPER, LOWER and LIKE take text).
    if (operador.isEmpty())
        throw zerva::Exception(QCoreApplication::translate("PesquisaPorPalavra", "Selecione a comparação da pesquisa."));
    // Worked example: column Nome, Contendo, word "ab" and upper-case mode give "WHERE
    // UPPER(TO_CHAR("Nome")) LIKE :PALAVRA" with the value "%AB%".
    const QString nome = identificador(coluna);
    QString palavraNoModo = palavra;
    QString expressao;
    switch (modo) {
    case ModoDeCaixa::Maiusculas:
        palavraNoModo = palavra.toUpper();
        expressao = QStringLiteral("UPPER(TO_CHAR(%1))").arg(nome);
        break;
    case ModoDeCaixa::Minusculas:
        palavraNoModo = palavra.toLower();
        expressao = QStringLiteral("LOWER(TO_CHAR(%1))").arg(nome);
        break;
    case ModoDeCaixa::Identico:
        // In Identico mode only the LIKE forms convert the column; =, < and the rest compare the
        // column as it is.
        expressao = comparacaoDeTexto(operador) ? QStringLiteral("TO_CHAR(%1)").arg(nome) : nome;
        break;
    }
    // The word is cased before predicado, so the bound value matches the cased column expression.
    const Comparacao comparacao = predicado(operador, palavraNoModo);
    return {QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + comparacao.condicao, comparacao.valor};
}

QStringList trocaCondicao(QStringList linhas, const QStringList &condicao)
{
    int onde = ultimaLinhaCom(linhas, kMarcadorWhere);
    const int ordem = ultimaLinhaCom(linhas, kMarcadorOrderBy);
    // With no WHERE marker, the condition goes just before the ORDER BY marker, or at the end when
    // that is absent too; nothing is erased.
    if (onde < 0)
        onde = ordem >= 0 ? ordem : int(linhas.size());
    else if (ordem > onde)
        linhas.erase(linhas.begin() + onde, linhas.begin() + ordem);
    linhas.insert(onde, kMarcadorWhere);
    // The condition lines follow the marker in their given order.
    for (int i = 0; i < condicao.size(); ++i)
        linhas.insert(onde + 1 + i, condicao[i]);
    return linhas;
}

QStringList trocaOrdem(const QStringList &linhas, const QString &campo)
{
    // Everything from the last ORDER BY marker on is dropped; with no marker, the two lines are
    // appended to the whole text. Example: the field Nome adds the marker and ORDER BY "Nome".
    int ordem = ultimaLinhaCom(linhas, kMarcadorOrderBy);
    if (ordem < 0)
        ordem = int(linhas.size());
    QStringList novas = linhas.mid(0, ordem);
    novas << kMarcadorOrderBy << QStringLiteral("ORDER BY ") + identificador(campo);
    return novas;
}

void buscaNaLista(data::Query *query, const CondicaoDePalavra &condicao, const QStringList &maisLinhas)
{
    // The previous condition goes: the lines from the WHERE marker up to the ORDER BY marker.
    const QStringList linhas = trocaCondicao(query->sql(), QStringList{condicao.linha} + maisLinhas);
    // The query is closed before its text changes and opened only after the word is bound, so the
    // new condition runs with its value.
    query->close();
    query->setSql(linhas);
    query->paramByName(kParametroPalavra).setAsString(condicao.valor);
    query->open();
}

bool concluiBusca(data::Query *query, QToolButton *ok)
{
    // Zero rows falls through to true.
    const int linhasAchadas = query->recordCount();
    if (linhasAchadas >= 2) {
        query->first();
        zerva::Abort();
    }
    if (linhasAchadas == 1) {
        // With one row, OK is clicked so that row is taken as if the user chose it; false says the
        // search did not run to its end.
        ok->click();
        return false;
    }
    return true;
}

MenusDaPesquisa criaMenusDaPesquisa(QWidget *janela, QWidget *grade, QWidget *caixa, const QString &itemDaCaixa)
{
    // Each action is a child of its menu and is deleted with it.
    auto acao = [](QMenu *menu, const char *nome, QKeySequence atalho) {
        auto *a = new QAction(menu);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(atalho);
        menu->addAction(a);
        return a;
    };
    MenusDaPesquisa m;
    // Both menus are children of the window and live as long as it does.
    m.PopupMenu1 = new QMenu(janela);
    m.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m.Pesquisar1 = acao(m.PopupMenu1, "Pesquisar1", QKeySequence(Qt::Key_F3));
    m.N1 = acao(m.PopupMenu1, "N1", {});
    m.N1->setSeparator(true);
    m.OK1 = acao(m.PopupMenu1, "OK1", QKeySequence(Qt::Key_Return));
    m.Cancela1 = acao(m.PopupMenu1, "Cancela1", QKeySequence(Qt::Key_Escape));
    ui::setPopupMenu(janela, m.PopupMenu1);
    ui::setPopupMenu(grade, m.PopupMenu1);

    m.PopupMenu2 = new QMenu(janela);
    m.PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m.itemDaCaixa = acao(m.PopupMenu2, "", QKeySequence(Qt::Key_Return));
    m.itemDaCaixa->setObjectName(itemDaCaixa);
    ui::setPopupMenu(caixa, m.PopupMenu2);
    return m;
}

void preparaGradeDaPesquisa(ui::DataGrid *grade)
{
    grade->setEditable(false);
    grade->setShowGrid(true);
    grade->setTabKeyNavigation(true);
    ui::setControlKind(grade, ui::ControlKind::PlainGrid);
    // The header font is copied, made bold and set back, so only its weight changes.
    QFont titulos = grade->horizontalHeader()->font();
    titulos.setBold(true);
    grade->horizontalHeader()->setFont(titulos);
    grade->horizontalHeader()->setSectionsClickable(true);
    grade->horizontalHeader()->setHighlightSections(true);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void colunasDosCampos(ui::DataGrid *grid, const QStringList &campos)
{
    QStringList atuais;
    for (int i = 0; i < grid->columnCount(); ++i)
        atuais << grid->column(i).fieldName;
    // Field names are compared in order; an equal list leaves the columns, and any widths the user
    // set, as they are.
    if (atuais == campos)
        return;
    // Otherwise every column is made again at width 100, then fitted to its content.
    grid->clearColumns();
    for (const QString &campo : campos)
        grid->addColumn(campo, campo, 100);
    grid->bestFitColumns();
}

void fazColunaDeMarca(ui::DataGridColumn &coluna)
{
    coluna.editor = ui::ColumnEditor::CheckBox;
    coluna.valueChecked = QStringLiteral("1");
    coluna.valueUnchecked = QStringLiteral("0");
    coluna.immediatePost = true;
    coluna.width = 41;
    coluna.alignment = Qt::AlignCenter;
}

FechaAoSair::~FechaAoSair()
{
    query->close();
}

void marcaLinhas(ui::DataGrid *grid, data::Query *query, const QString &campo,
                 const std::function<int(int)> &novoValor)
{
    // An inactive or empty query is left untouched, its current row included.
    if (!query->active() || query->isEmpty())
        return;
    // Kept so the row that was current is current again after all the edits.
    const data::Query::Bookmark atual = query->bookmark();
    // Only the rows the grid shows, in its order: rows its own filter hides stay as they are.
    QList<data::Query::Bookmark> linhas;
    // Grid rows are counted from 0 and record numbers from 1, hence the +1. All bookmarks are
    // taken before any edit, so a post cannot shift which rows the later steps visit.
    for (int v = 0; v < grid->visibleRowCount(); ++v) {
        query->setRecNo(grid->datasetRow(v) + 1);
        linhas << query->bookmark();
    }
    for (data::Query::Bookmark linha : linhas) {
        query->gotoBookmark(linha);
        data::Field &marca = query->fieldByName(campo);
        // Example: a caller giving 1 - v turns each 0 into 1 and each 1 into 0.
        const int valor = novoValor(int(marca.asInteger()));
        query->edit();
        marca.setAsInteger(valor);
        query->post();
    }
    query->gotoBookmark(atual);
}

} // namespace zerva::framework
