#pragma once
// TF_PesquisaGlobal2: a single-choice lookup dialog like TF_PesquisaGlobal5, with its own
// order of comparisons ("Contendo" first) and a search button inside the search row. A
// search only reads the list again: it never confirms by itself, whatever it finds. Enter
// in the grid confirms the current row.
#include <QDialog>
#include <QString>
#include <QVariant>
#include <memory>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/PesquisaPorPalavra.h"
#include "framework/PesquisaBase.h"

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
namespace Ui { class TF_PesquisaGlobal2; }

class TF_PesquisaGlobal2 : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    // The controls of the design (forms/C_PesquisaGlobal2.ui), by their design names.
    const std::unique_ptr<Ui::TF_PesquisaGlobal2> ui;

    // Shows the rows of SQL modally and returns the value of column ResultField (1-based) of
    // the row the user confirms; null on cancel or on an empty list. DefaultField and
    // DefaultOperator (1-based) preselect the search column and the comparison. An error of
    // the statement propagates before the dialog shows.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    using Comparacao = zerva::framework::Comparacao;
    static Comparacao Predicado(const QString &operador, const QString &valor);

    // Built in code, by their design names.
    QAction *Localizar1 = nullptr;

    // Event handlers.
    void FormShow(QObject *Sender) override;
    virtual void B_PesquisaClick(QObject *Sender);
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid1TitleClick(int Column);
    // Key is the virtual key (Qt::Key_Return for Enter); set to 0 when the key was used.
    virtual void DBGrid1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void retranslateDesign() override;
    void retranslate() override;

};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
