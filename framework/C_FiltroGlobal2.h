#pragma once
// TF_FiltroGlobal2: the modal "Filtro" dialog in which the user builds selection criteria
// (connector, field, operator, value, second value) for the main query of a browse window.
// On confirmation the condition part of the query's SQL (after "/* Clausula WHERE */", before
// "/* Clausula ORDER BY */") is rewritten from the criteria, every value going as a bound
// parameter; the new statement is tried first, and the query reopens with it only when valid.
//
// The criteria rows live only in the cache of Q_Criterio (its statement returns no row); the
// browse window copies its own criteria in before Filtro and back out when OK is set.
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/ui/Guard.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace zerva::data {
class DataSource;
class Query;
class UpdateSql;
}
namespace zerva::ui {
class DbEdit;
}

namespace Ui { class TF_FiltroGlobal2; }

class TF_FiltroGlobal2 : public zerva::ui::Guarded<QDialog> {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *owner);
    ~TF_FiltroGlobal2() override;

    // The controls of the design (forms/C_FiltroGlobal2.ui), by their design names.
    const std::unique_ptr<Ui::TF_FiltroGlobal2> ui;

    // The editing controls of the current row's panel. Other panels show their rows' values.

    // Criteria rows: CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2; cached rows only.
    zerva::data::Query *Q_Criterio = nullptr;
    zerva::data::DataSource *DS_Criterio = nullptr;
    zerva::data::UpdateSql *Upd_Criterio = nullptr;

    // Name of the main query's first field, the default of a new row's CAMPO.
    QString CampoDefault;
    // The main query's parameter values, saved while the dialog runs.
    QVariantList ParametersValues;
    // The criteria were applied to the main query.
    bool OK = false;

    // The operators, in the order the operator list shows them (alphabetical).
    static QStringList operators();

    // Shows the dialog modally and, on confirmation, applies the criteria to MTable.
    void Filtro(zerva::data::Query *MTable);
    // True when the statement of Query opens (with its parameters as set).
    bool TestaCriterio(zerva::data::Query *Query);

    // Handlers.
    virtual void B_OK1Click(QObject *Sender);
    virtual void B_Cancela1Click(QObject *Sender);
    virtual void Q_CriterioAfterInsert(zerva::data::Query &DataSet);
    virtual void DBEdit1Click(QObject *Sender);
    virtual void DBEdit2Click(QObject *Sender);
    virtual void DBComboBox2Change(QObject *Sender);

    // The panels of the control grid (eight visible rows) and the row shown in each.
    int visibleRowCount() const { return 8; }
    int topRow() const { return m_topRow; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RowPanel;
    void build();
    void buildRowPanels();
    void loadFieldList(zerva::data::Query *MTable);
    void syncEditorsFromRow();
    void storeEditor(int column, const QString &text);
    void refreshPanels();
    void placeEditors();
    void setReadOnlyLook(QLineEdit *edit, bool readOnly);

    std::vector<std::unique_ptr<RowPanel>> m_panels;
    int m_topRow = 0;
    bool m_syncing = false;
};
