#pragma once
// What the lookup dialogs share: the marker lines of their query texts, the comparisons of
// the search row, the search condition put between the markers, the sort order put after
// them, the grid's columns made from the query's fields and the tick buttons of the lists
// with a tick column. A typed word only ever travels as a bound value.
#include <QApplication>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QRadioButton;
class QToolButton;
class QWidget;

namespace zerva::data {
class Query;
}
namespace zerva::ui {
class DataGrid;
struct DataGridColumn;
}

namespace zerva::framework {

inline const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// The parameter that carries the search word.
inline const QString kParametroPalavra = QStringLiteral("PALAVRA");

// A column name as a quoted identifier: in double quotes, inner double quotes doubled.
QString identificador(const QString &nome);
bool ehRowid(const QString &nome);
// Index of the last line that contains the text, -1 for none.
int ultimaLinhaCom(const QStringList &linhas, const QString &texto);

// The comparisons a search row offers, by their untranslated names.
enum class OrdemDasComparacoes {
    IniciadoPrimeiro,   // "Iniciado", "Finalizado", "Contendo", "=", ...
    ContendoPrimeiro,   // "Contendo", "Iniciado", "Finalizado", "=", ...
};
// Fills the box with the comparisons in that order: the translated name shows, the
// untranslated one is the item's data, which the search reads.
void preencheComparacoes(QComboBox *box, OrdemDasComparacoes ordem);
// The names shown again in the active language.
void traduzComparacoes(QComboBox *box);
// The untranslated name of the comparison selected in the box; empty for none.
QString comparacaoEscolhida(const QComboBox *box);

// A comparison for a comparison name and a search word: the condition text with the
// placeholder :PALAVRA (without the column) and the value to bind to it.
struct Comparacao {
    QString condicao;   // e.g. "LIKE :PALAVRA", "= :PALAVRA"
    QString valor;      // the trimmed word, with the % signs of the LIKE forms
};
Comparacao predicado(const QString &operador, const QString &valor);

enum class ModoDeCaixa { Maiusculas, Minusculas, Identico };
// The mode of the three radio buttons of a search row.
ModoDeCaixa modoDeCaixa(const QRadioButton *maiusculas, const QRadioButton *minusculas);

// The search condition for a column, a comparison and a word: the line "WHERE ..." (the
// column passed through UPPER or LOWER by the case mode) and the value to bind.
struct CondicaoDePalavra {
    QString linha;
    QString valor;
};
CondicaoDePalavra condicaoDePalavra(const QString &coluna, const QString &operador, const QString &palavra,
                                    ModoDeCaixa modo);

// The lines with the previous search condition (from the last WHERE marker up to the last
// ORDER BY marker) replaced by the WHERE marker and the new condition lines.
QStringList trocaCondicao(QStringList linhas, const QStringList &condicao);
// The lines with the last ORDER BY marker and what follows it replaced by the marker and
// "ORDER BY" the quoted field; the search condition stays.
QStringList trocaOrdem(const QStringList &linhas, const QString &campo);

// Puts the condition (its line and any further lines) between the markers of the query's
// text, binds the word and reads the list again.
void buscaNaLista(data::Query *query, const CondicaoDePalavra &condicao, const QStringList &maisLinhas = {});
// How a search ends by the rows it found: with two or more the first is current and
// whatever started the search ends here (the silent abort); with exactly one, OK is
// clicked. True when nothing was found and the search ran to its end.
bool concluiBusca(data::Query *query, QToolButton *ok);

// The hourglass for the length of a search or sort, back to the default cursor at the
// end, also when it fails.
struct Ampulheta {
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;
};

// The menus of a lookup dialog: PopupMenu1 on the window and the grid (Pesquisar1 with F3,
// a separator, OK1 with Enter, Cancela1 with Esc) and PopupMenu2 on the search box, whose
// one item (named `itemDaCaixa`) takes Enter there before OK1 sees it. Texts are set by
// the dialog's translation.
struct MenusDaPesquisa {
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *N1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *itemDaCaixa = nullptr;
};
MenusDaPesquisa criaMenusDaPesquisa(QWidget *janela, QWidget *grade, QWidget *caixa, const QString &itemDaCaixa);

// A read-only plain grid with column and row lines, tab key, bold titles that can be
// clicked and columns the user can resize.
void preparaGradeDaPesquisa(ui::DataGrid *grade);

// A grid that shows every field of the query, titled by its name (the caller's alias).
// The columns are made again only when the fields change, so widths survive a search.
void colunasDosCampos(ui::DataGrid *grid, const QStringList &campos);

// The tick column of a list: a check-box editor, "1" ticked and "0" not, 41 wide, centred,
// storing each click at once.
void fazColunaDeMarca(ui::DataGridColumn &coluna);

// Closes the list when it goes out of scope, however the lookup ends.
struct FechaAoSair {
    data::Query *query;
    ~FechaAoSair();
};

// Sets the tick field of every row the grid shows, in the grid's order, each row edited
// and posted; the current row stays current. Nothing happens on an empty list.
// `novoValor` gets the row's tick value and gives the new one.
void marcaLinhas(ui::DataGrid *grid, data::Query *query, const QString &campo,
                 const std::function<int(int)> &novoValor);

} // namespace zerva::framework
