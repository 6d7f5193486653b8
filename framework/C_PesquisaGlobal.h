#pragma once
// TF_PesquisaGlobal: the oldest lookup dialog of the framework. The caller prepares the
// dialog's query itself and sets ResultField and WordSearch before Open. With the search
// row, the caller's statement holds the parameter WordSearch in its condition; the dialog
// fills it from the typed word (trimmed, upper case, with % signs by the search mode) and
// never touches the statement's text for it. A title click sorts the list by that column
// through OrdenaGridPorColuna, ascending and then descending.
#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "framework/PesquisaBase.h"

class QAction;
class QFrame;
class QLabel;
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
namespace Ui { class TF_PesquisaGlobal; }

class TF_PesquisaGlobal : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // The controls of the design (forms/C_PesquisaGlobal.ui), by their design names.
    const std::unique_ptr<Ui::TF_PesquisaGlobal> ui;

    // 1-based position of the column Open returns.
    int ResultField = 1;
    // Whether the search row is shown.
    bool WordSearch = false;

    // Shows the caller's query modally; the value of column ResultField of the row the user
    // confirms, or null. Every column of a confirmed row is kept for GetResults.
    QVariant Open();
    // Column `index` (1-based) of the row last confirmed; null when there is none.
    QVariant GetResults(int index) const;

    // The value of the WordSearch parameter for a word in the selected search mode.
    QString valorDaPalavra(const QString &palavra) const;

    // Built in code, by their design names.
    QAction *Pesquisar2 = nullptr;

    // Event handlers.
    void FormShow(QObject *Sender) override;
    virtual void B_PesquisaClick(QObject *Sender);
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid1TitleClick(int Column);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Pesquisar2Click(QObject *Sender);

private:
    void build();
    void retranslateDesign() override;
    void retranslate() override;
    void fillWordSearch(const QString &palavra);

    QVariantList Results;
};

// Sorts the grid's query by the grid column: ascending, or descending when it is already
// ascending by that column. The query's condition and parameters stay. When the sorted
// query cannot be read, "Erro no filtro!" is shown, the previous text comes back and the
// action ends silently. Grids over anything but a query are left alone.
void OrdenaGridPorColuna(zerva::ui::DataGrid *grid, int column);

// The text of a query sorted by a quoted field (the text part of OrdenaGridPorColuna).
QString textoOrdenadoPorColuna(const QString &texto, const QString &campoCitado);

extern TF_PesquisaGlobal *F_PesquisaGlobal;
