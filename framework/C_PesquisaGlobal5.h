#pragma once
// TF_PesquisaGlobal5: the suite's dialog for picking one row. The caller passes a SELECT
// statement whose column aliases are the headings; the dialog lists its rows, lets the user
// narrow them with a typed word against a chosen column and sort them by a column title, and
// returns the value of one column of the chosen row (a null QVariant when the user cancels).
//
// The caller's statement becomes an inline view, so its aliases are the names the search,
// the sort and the result refer to. The search word always travels as a bound parameter.
#include <QDialog>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

#include "PesquisaPorPalavra.h"
#include "PesquisaBase.h"

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace zerva::data {
class DataSource;
class Query;
}
namespace zerva::ui {
class DataGrid;
}
namespace Ui { class TF_PesquisaGlobal5; }

enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal5 : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the rows of SQL modally and returns the value of column ResultField (1-based,
    // among the statement's columns) of the row the user confirms; null on cancel or on an
    // empty list. DefaultField and DefaultOperator (1-based) preselect the search column and
    // the comparison; OrderField, when not empty, is the alias to order by at first.
    // An error of the statement propagates before the dialog shows.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField);

    // A comparison for a name of ComboBox2 and a search word: the condition text with the
    // placeholder :PALAVRA (without the column) and the value to bind to it.
    using Comparacao = zerva::framework::Comparacao;
    static Comparacao Predicado(const QString &operador, const QString &valor);

    // Components, by their design names.
    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QFrame *ToolBar2 = nullptr;
    QFrame *ToolButton2 = nullptr;
    QFrame *Panel2 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Tabela = nullptr;
    QFrame *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    zerva::ui::DataGrid *DBGrid1 = nullptr;
    QAction *Localizar1 = nullptr;

    // Event handlers.
    void FormShow(QObject *Sender) override;
    virtual void B_LocalizaClick(QObject *Sender);
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid1TitleClick(int Column);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Word_SearchChange(QObject *Sender);
    // Seen before the search box; Key is the virtual key (Qt::Key_Return for Enter). Reached
    // only by keys no menu item took: Localizar1 takes Enter first.
    virtual void Word_SearchKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void QueryAfterOpen(zerva::data::Query &DataSet);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void retranslateDesign() override;
    void retranslate() override;

    std::unique_ptr<Ui::TF_PesquisaGlobal5> ui;
    pgStyle m_style = pgWordSearch;
    // Set when a search ran to its end without closing or cutting short what started it.
    bool m_searchCompleted = false;
    bool m_selecionarAoAtivar = false;
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
