#pragma once
// TF_PesquisaMultiplaSelecao: the suite's dialog for picking several rows. Like the
// single-choice lookup it lists the rows of any SELECT statement (aliases as headings, at
// most nine columns) and offers the same search row; every row has a tick, three buttons
// tick, untick or invert the rows the grid shows, and OK gives back one column's value of
// every ticked row. The tick (SEL) lives in the list's cached rows only: nothing of it is
// ever written. Callers make a new instance for each use; tests act inside it through the
// modal service, which names it by its class, "TF_PesquisaMultiplaSelecao".
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "framework/PesquisaComBusca.h"

class QFrame;
class QToolButton;

namespace zerva::data {
class Query;
class UpdateSql;
}
namespace zerva::ui {
class DataGrid;
struct DataGridColumn;
}
namespace Ui { class TF_PesquisaMultiplaSelecao; }

class TF_PesquisaMultiplaSelecao : public TF_PesquisaComBusca {
    Q_OBJECT
public:
    explicit TF_PesquisaMultiplaSelecao(QWidget *parent = nullptr);
    ~TF_PesquisaMultiplaSelecao() override;

    // The controls of the design (forms/C_PesquisaMultiplaSelecao.ui), by their design names.
    const std::unique_ptr<Ui::TF_PesquisaMultiplaSelecao> ui;

    // The grid's columns: the tick column and one for each of the caller's columns.
    static constexpr int kColunasDoChamador = 9;

    // Shows the rows of SQL modally. On OK, a list of the values, as text, of column
    // ResultField (1-based among the statement's columns) of the ticked rows the grid shows,
    // in the grid's order; of the one row when the list has exactly one, ticked or not.
    // On cancel, no list. DefaultField (1-based among the statement's columns) and
    // DefaultOperator (1-based) preselect the search column and the comparison; OrderField,
    // when not empty, is the alias to order by at first. An error of the statement, or a
    // statement of more than nine columns, propagates before the dialog shows.
    std::optional<QStringList> Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                    const QString &OrderField);

    // Built in code, by their design names.
    zerva::data::Query *QueryConsulta = nullptr;   // the list, shown by DataSource1
    zerva::data::UpdateSql *UpdateSQL1 = nullptr;  // no statements: the ticks are never applied

    // The grid's columns by position, 1 to 10: cxGrid1DBTableView1Column1 is the tick.
    zerva::ui::DataGridColumn &coluna(int numero) const;

    // Event handlers.
    virtual void b_SelecionarTodosClick(QObject *Sender);
    virtual void b_DesmarcarTodosClick(QObject *Sender);
    virtual void b_InverterSelecaoClick(QObject *Sender);
    // The search box as in every lookup; the columns fitted again to the rows now on screen.
    void FormShow(QObject *Sender) override;

private:
    void build();
    void criaColunas();
    void ligaColunas();
    QStringList marcados(int ResultField) const;
    void retranslateDesign() override;

};
