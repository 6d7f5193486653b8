#pragma once
// TF_EntryGrid5: base of the browse windows. A window that lists the rows of one main query
// (MainTable) under a tool strip (new, change, delete, locate, filter, print, close) and a
// popup menu whose shortcuts click those buttons.
//
// The base reads the user's insert/update/delete rights when the window is shown, enables
// the buttons from those rights and from whether MainTable has rows (again after each open,
// post and delete of MainTable), moves the focus on Enter, hands the window's filter criteria
// to the filter dialog and back, prints a listing of the window's grid, and re-sorts the
// main query by a clicked grid column.
//
// A derived window gives MainTable its SQL and UPD_MainTable its statements, puts its own
// controls under the strip (addToClientArea, or ui->ClientArea's layout), its own buttons into the
// strip (addToToolBar / insertIntoToolBar), sets Grid / cxGridTV / cxGridBandTV to the grid to
// print, and overrides the handlers it extends, calling the base handler as a step of its own.
//
// Creation: handlers are virtual, but a C++ constructor cannot reach an override, so the
// most derived class runs FormCreate: the public constructor does it itself, a derived class
// uses the protected constructor taking `Inherited` and calls FormCreate(this) at the end of
// its own constructor.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/Guard.h"

class QAction;
class QFrame;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QVBoxLayout;
class TF_FiltroGlobal2;

namespace zerva::data {
class DataSource;
class Query;
class UpdateSql;
}
namespace zerva::ui {
class DataGrid;
}

namespace Ui { class TF_EntryGrid5; }

class TF_EntryGrid5 : public zerva::ui::Guarded<QDialog> {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    // The controls of the design (forms/C_EntryGrid5.ui), by their design names.
    const std::unique_ptr<Ui::TF_EntryGrid5> ui;

    // The design's buttons derived windows wire (the same as ui->B_Novo...).
    QToolButton *B_Novo = nullptr;
    QToolButton *B_Altera = nullptr;
    QToolButton *B_Exclui = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Filtro = nullptr;
    QToolButton *B_Print = nullptr;
    QToolButton *B_Sair = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;      // Ins
    QAction *Altera1 = nullptr;    // Alt+Enter
    QAction *Exclui1 = nullptr;    // Ctrl+Del
    QAction *N1 = nullptr;
    QAction *Filtro1 = nullptr;    // Ctrl+F
    QAction *Imprime1 = nullptr;   // Ctrl+P
    QAction *N2 = nullptr;
    QAction *Sair1 = nullptr;      // Alt+F4

    // The main query on "Data_Base", cached updates through UPD_MainTable. Its afterOpen,
    // afterPost and afterDelete events belong to the base (they run the button rule):
    // override MainTableAfterOpen/AfterPost/AfterDelete rather than replacing them.
    zerva::data::Query *MainTable = nullptr;
    zerva::data::DataSource *DS_MainTable = nullptr;
    zerva::data::UpdateSql *UPD_MainTable = nullptr;
    // The window's filter criteria (CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2), kept in the
    // cache only while the window is open.
    zerva::data::Query *Q_Criterio_Filtro2 = nullptr;
    zerva::data::UpdateSql *Upd_Criterio = nullptr;

    // The grid B_Print lists: the first one set decides (plain grid, table view, banded view).
    zerva::ui::DataGrid *Grid = nullptr;
    zerva::ui::DataGrid *cxGridTV = nullptr;
    zerva::ui::DataGrid *cxGridBandTV = nullptr;
    // Not used by the base; for derived windows.
    QObject *Report = nullptr;
    QStringList ReportFields;
    QString Log_Zerva;

    // The user's rights for this window as read at show (true = forbidden).
    bool noInsert() const { return NO_Insert; }
    bool noUpdate() const { return NO_Update; }
    bool noDelete() const { return NO_Delete; }

    // Layout helpers for derived windows.
    void addToToolBar(QWidget *control);                  // at the end of the button row
    void insertIntoToolBar(int index, QWidget *control);  // at that position (0: first)
    int toolBarIndexOf(QWidget *control) const;           // -1 when not in the row
    void addToClientArea(QWidget *control, int stretch = 1);
    QVBoxLayout *clientLayout() const;

    // The button rule: rights and whether MainTable has rows.
    virtual void Ativa_Desativa_Botoes();
    // Re-sorts the query behind a plain grid by the clicked column (a title-click handler).
    virtual void CliqueTitulo(zerva::ui::DataGrid *Grid, int Column);
    // Re-sorts the query behind the view named like pGrid by the view's focused column,
    // toggling the direction.
    virtual void CliqueTituloCxGrid(QWidget *pGrid, int Column);
    // Empties Target and appends a copy of every row of Source, field by position.
    void CopiaCriterios(zerva::data::Query *Target, zerva::data::Query *Source);

    // Event handlers.
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormClose(QObject *Sender);
    virtual void FormDestroy(QObject *Sender);
    // Seen before the focused control; Key is the character (13 for Enter). A handler that
    // consumes the key sets it to 0.
    virtual void FormKeyPress(QObject *Sender, int &Key);
    virtual void B_NovoClick(QObject *Sender);   // nothing in the base
    virtual void B_AlteraClick(QObject *Sender);
    virtual void B_ExcluiClick(QObject *Sender);
    virtual void B_LocalizaClick(QObject *Sender);
    virtual void B_FiltroClick(QObject *Sender);
    virtual void B_PrintClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    // The menu items click their buttons (mirrorButton); these do the same for code that calls them.
    virtual void Novo1Click(QObject *Sender);
    virtual void Altera1Click(QObject *Sender);
    virtual void Exclui1Click(QObject *Sender);
    virtual void Filtro1Click(QObject *Sender);
    virtual void Imprime1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);
    // The menu items click their buttons directly (mirrorButton), so the buttons' handlers
    // hold the behaviour; these do the same for code that calls them.
    virtual void MainTableAfterOpen(zerva::data::Query &DataSet);
    virtual void MainTableAfterPost(zerva::data::Query &DataSet);
    virtual void MainTableAfterDelete(zerva::data::Query &DataSet);

    // Listing of a grid (B_PrintClick): TF_Listagem5 in the preview window, unless another
    // printer is set here.
    enum class ListingSource { PlainGrid, TableView, BandedView };
    using ListingPrinter = std::function<void(TF_EntryGrid5 &window, zerva::ui::DataGrid *grid,
                                              ListingSource source, const QString &title)>;
    static ListingPrinter setListingPrinter(ListingPrinter printer);   // returns the previous

protected:
    struct Inherited {};
    TF_EntryGrid5(QWidget *parent, Inherited);

    void showEvent(QShowEvent *event) override;
    // Closing by any path (close(), Esc, a modal result) runs FormClose first.
    void done(int result) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

private:
    void build();
    void layOutToolStrip();
    void retranslate();
    void reSort(zerva::data::Query &query, const QString &fieldName, const QString &direction);

    QPointer<TF_FiltroGlobal2> F_FiltroGlobal2;
    QString m_templateTitle;
    // A close asked for while FormShow runs (it lets waiting events run) is carried out once
    // the window runs: done() inside show() would hide a modal window whose loop has not
    // started yet, and that loop would then wait for ever with nothing on the screen.
    bool m_showing = false;
    std::optional<int> m_doneWhileShowing;
};
