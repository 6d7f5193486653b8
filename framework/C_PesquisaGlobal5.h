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

#include "framework/PesquisaComBusca.h"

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

class TF_PesquisaGlobal5 : public TF_PesquisaComBusca {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // The controls of the design (forms/C_PesquisaGlobal5.ui), by their design names.
    const std::unique_ptr<Ui::TF_PesquisaGlobal5> ui;

    // Shows the rows of SQL modally and returns the value of column ResultField (1-based,
    // among the statement's columns) of the row the user confirms; null on cancel or on an
    // empty list. DefaultField and DefaultOperator (1-based) preselect the search column and
    // the comparison; OrderField, when not empty, is the alias to order by at first.
    // An error of the statement propagates before the dialog shows.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField);

    // Event handlers.
    void FormShow(QObject *Sender) override;   // in plain style the grid
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid1TitleClick(int Column);
    virtual void QueryAfterOpen(zerva::data::Query &DataSet);

private:
    void build();
    void retranslateDesign() override;

    pgStyle m_style = pgWordSearch;
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
