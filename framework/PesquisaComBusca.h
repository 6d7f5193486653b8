#pragma once
// TF_PesquisaComBusca: a lookup dialog with the search row: the column, the comparison, the
// word and its case mode, and the "Localizar" button. The search puts its condition between
// the marker lines of the query's text, binds the word and reads the list again; with two
// or more rows the first is current and whatever started the search ends there, with one
// row OK is clicked, so the dialog closes with it. The single-choice and the
// multiple-choice lookups share it; each keeps its own list, grid and result.
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/PesquisaBase.h"
#include "framework/PesquisaPorPalavra.h"

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TF_PesquisaComBusca : public TF_PesquisaBase {
    Q_OBJECT
public:
    ~TF_PesquisaComBusca() override;

    // A comparison for a name of ComboBox2 and a search word: the condition text with the
    // placeholder :PALAVRA (without the column) and the value to bind to it.
    using Comparacao = zerva::framework::Comparacao;
    static Comparacao Predicado(const QString &operador, const QString &valor);

    // Components of the tool strip and the search row, by their design names.
    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QFrame *ToolBar2 = nullptr;
    QFrame *ToolButton2 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel1 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QAction *Localizar1 = nullptr;

    // Event handlers.
    void FormShow(QObject *Sender) override;   // the search box, its whole text selected
    virtual void B_LocalizaClick(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Word_SearchChange(QObject *Sender);
    // Seen before the search box; Key is the virtual key (Qt::Key_Return for Enter). Reached
    // only by keys no menu item took: Localizar1 takes Enter first.
    virtual void Word_SearchKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);

protected:
    explicit TF_PesquisaComBusca(QWidget *parent);

    // Sets up the shared parts of the lookups (montaPesquisa), the tool strip and the search
    // row of a design that names them as every lookup's design does: their look, the
    // comparisons, and the handlers wired.
    template <class Desenho>
    void montaBusca(Desenho &d, zerva::ui::DataGrid *grade)
    {
        Panel_ToolBar = d.Panel_ToolBar;
        Panel_TopToolBar = d.Panel_TopToolBar;
        Bevel_Panel = d.Bevel_Panel;
        ToolBar2 = d.ToolBar2;
        ToolButton2 = d.ToolButton2;
        Panel2 = d.Panel2;
        Panel1 = d.Panel1;
        B_Localiza = d.B_Localiza;
        ComboBox1 = d.ComboBox1;
        ComboBox2 = d.ComboBox2;
        Word_Search = d.Word_Search;
        RadioMaiuscula = d.RadioMaiuscula;
        RadioMinuscula = d.RadioMinuscula;
        RadioIdentico = d.RadioIdentico;
        ligaBusca(grade, d.B_OK, d.B_Cancela);
    }

    // Shows or hides the search row with its button and F3.
    void mostraBusca(bool visivel);
    // ComboBox1 filled with the field names, entry `campoPadrao` (0-based) selected, then
    // the names `oculto` refuses removed; entry `comparacaoPadrao` (1-based) of ComboBox2.
    void preparaBusca(const QStringList &campos, int campoPadrao, int comparacaoPadrao,
                      const std::function<bool(const QString &)> &oculto);

    // The menu items' texts and the comparisons in the active language.
    void retranslate() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ligaBusca(zerva::ui::DataGrid *grade, QToolButton *ok, QToolButton *cancela);

    zerva::ui::DataGrid *m_grade = nullptr;
    // Set when a search ran to its end without closing or cutting short what started it.
    bool m_searchCompleted = false;
    bool m_selecionarAoAtivar = false;
};
