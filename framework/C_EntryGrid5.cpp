/*
 * Builds the browse-window base and drives its life. build() lays out the design, styles the tool
 * strip, makes a popup menu whose items mirror the buttons, and creates the main query and the
 * criteria query, each with update statements. MainTable's open, post and delete events rerun the
 * button rule. A programmatic show runs FormShow, which opens the criteria, reads the user's
 * rights and opens MainTable; done() holds back any close asked for meanwhile and runs FormClose
 * first. Filtering copies the criteria to a dialog and back, printing goes through one shared
 * replaceable printer, and a title click rewrites the SQL after its markers and reopens.
 */
#include "framework/C_EntryGrid5.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMetaObject>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/C_FiltroGlobal2.h"
#include "framework/FormStatements.h"
#include "framework/U_Listagem5.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "db/U_ZERVA.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_EntryGrid5.h"

using namespace zerva::ui;
using zerva::data::DataSource;
using zerva::data::Query;
using zerva::data::UpdateSql;

namespace {

// The unit name under which formStatement and attachUpdateSql look up this window's stored
// statements.
const QString kUnit = QStringLiteral("C_EntryGrid5");
// reSort keeps these marker lines in the SQL it rebuilds, so a later re-sort can find where the
// old ORDER BY part starts.
const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// The stored SQL lines for one component of this unit.
QStringList statement(const QString &component)
{
    return zerva::forms::formStatement(kUnit, component);
}

// The listing of the grid, titled, in the preview window.
void printListing(TF_EntryGrid5 &window, DataGrid *grid, TF_EntryGrid5::ListingSource source, const QString &title)
{
    // Picks the CriaRelatorio overload by source, puts the title into the report's heading label
    // and previews it with the window as parent.
    TF_Listagem5 listing;
    switch (source) {
    case TF_EntryGrid5::ListingSource::PlainGrid: listing.CriaRelatorio(TF_Listagem5::PlainGrid{grid}); break;
    case TF_EntryGrid5::ListingSource::TableView: listing.CriaRelatorio(TF_Listagem5::TableView{grid}); break;
    case TF_EntryGrid5::ListingSource::BandedView: listing.CriaRelatorio(TF_Listagem5::BandedView{grid}); break;
    }
    listing.QRLabel1().text = title;
    listing.Preview(&window);
}

TF_EntryGrid5::ListingPrinter &listingPrinter()
{
    // A single printer shared by every window, set to printListing on first use; setListingPrinter
    // swaps this same object.
    static TF_EntryGrid5::ListingPrinter printer = printListing;
    return printer;
}

// The database-wait cursor for the life of the object, restored however the scope is left.
struct WaitCursor {
    // Each instance pushes one override cursor and its destructor pops exactly that one, so nested
    // waits unwind in order.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A name as a double-quoted identifier, inner quotation marks doubled.
QString quotedIdentifier(const QString &name)
{
    // Example: ab"c becomes "ab""c".
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent)
    : TF_EntryGrid5(parent, Inherited{})
{
    // Here the dynamic type is still TF_EntryGrid5, so only the base FormCreate runs; derived
    // classes call their own at the end of their constructors.
    FormCreate(this);
}

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent, Inherited)
    : Guarded<QDialog>(parent), ui(std::make_unique<Ui::TF_EntryGrid5>())
{
    // Only the design and the components are built here; FormCreate is left to the most derived
    // constructor.
    build();
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // The dataset events must not reach a window being torn down.
    if (MainTable) {
        // These callbacks capture this; clearing them keeps a close or open during teardown from
        // calling back into a half-destroyed window.
        MainTable->afterOpen = nullptr;
        MainTable->afterPost = nullptr;
        MainTable->afterDelete = nullptr;
    }
    // FormDestroy goes through guarded, as FormClose does in done; its outcome is not checked
    // because the window goes either way.
    guarded([this] { FormDestroy(this); }, this);
}

void TF_EntryGrid5::build()
{
    ui->setupUi(this);
    // Kept so changeEvent can tell a caption the derived window set from the design's own caption.
    m_templateTitle = windowTitle();
    B_Novo = ui->B_Novo;
    B_Altera = ui->B_Altera;
    B_Exclui = ui->B_Exclui;
    B_Localiza = ui->B_Localiza;
    B_Filtro = ui->B_Filtro;
    B_Print = ui->B_Print;
    B_Sair = ui->B_Sair;

    resize(619, 323);
    setSizeGripEnabled(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);

    // Look: white strip, flat buttons, a rule under the strip.
    for (QWidget *w : {static_cast<QWidget *>(ui->Panel_ToolBar), static_cast<QWidget *>(ui->Panel_TopToolBar),
                       static_cast<QWidget *>(ui->ToolBar1)})
        applyToolStripLook(w);
    ui->Bevel_Panel->setFrameShape(QFrame::HLine);
    ui->Bevel_Panel->setFrameShadow(QFrame::Sunken);
    const std::pair<QToolButton *, const char *> looks[] = {
        {B_Novo, "new"}, {B_Altera, "edit"}, {B_Exclui, "delete"}, {B_Localiza, "locate"},
        {ui->B_Pesquisa_Principal, "locate"}, {B_Filtro, "filter"}, {B_Print, "print"}, {B_Sair, "exit"},
    };
    for (const auto &[button, icon] : looks)
        applyToolButtonLook(button, QString::fromLatin1(icon));
    ui->B_Pesquisa_Principal->setVisible(false);
    // Both panels report their resizes here, and eventFilter lays the strip out again.
    ui->Panel_ToolBar->installEventFilter(this);
    ui->Template_Panel1->installEventFilter(this);
    layOutToolStrip();

    // The window's popup menu; its items click the buttons, so the buttons' handlers hold
    // the behaviour (and a disabled button's item is disabled too, see the button rule).
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action is owned by PopupMenu1 and named so it can be found by name like a designed
    // component.
    auto item = [this](const char *name, const QKeySequence &shortcut) {
        auto *a = new QAction(PopupMenu1);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        PopupMenu1->addAction(a);
        return a;
    };
    auto separator = [this](const char *name) {
        QAction *a = PopupMenu1->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    Novo1 = item("Novo1", QKeySequence(Qt::Key_Insert));
    Altera1 = item("Altera1", QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = item("Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N1 = separator("N1");
    Filtro1 = item("Filtro1", QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = item("Imprime1", QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = separator("N2");
    Sair1 = item("Sair1", QKeySequence(Qt::ALT | Qt::Key_F4));
    setPopupMenu(this, PopupMenu1);
    // The menu item clicks the button, so a derived window overrides only the button handler.
    mirrorButton(Novo1, B_Novo);
    mirrorButton(Altera1, B_Altera);
    mirrorButton(Exclui1, B_Exclui);
    mirrorButton(Filtro1, B_Filtro);
    mirrorButton(Imprime1, B_Print);
    mirrorButton(Sair1, B_Sair);

    // Each click reaches the virtual handler with the button as Sender, so a derived window's
    // override runs.
    connectGuarded(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(B_Novo); });
    connectGuarded(B_Altera, &QToolButton::clicked, this, [this] { B_AlteraClick(B_Altera); });
    connectGuarded(B_Exclui, &QToolButton::clicked, this, [this] { B_ExcluiClick(B_Exclui); });
    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    connectGuarded(B_Filtro, &QToolButton::clicked, this, [this] { B_FiltroClick(B_Filtro); });
    connectGuarded(B_Print, &QToolButton::clicked, this, [this] { B_PrintClick(B_Print); });
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    // The main query: SQL and update statements come from the derived window.
    MainTable = new Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    UPD_MainTable = zerva::forms::attachUpdateSql(MainTable, QStringLiteral("UPD_MainTable"));
    MainTable->afterOpen = [this](Query &q) { MainTableAfterOpen(q); };
    MainTable->afterPost = [this](Query &q) { MainTableAfterPost(q); };
    MainTable->afterDelete = [this](Query &q) { MainTableAfterDelete(q); };
    DS_MainTable = new DataSource(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));

    // The window's filter criteria: a statement without rows, the rows live in the cache.
    Q_Criterio_Filtro2 = new Query(this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setDatabaseName(QStringLiteral("Data_base"));
    Q_Criterio_Filtro2->setSql(statement(QStringLiteral("Q_Criterio_Filtro2")));
    Upd_Criterio = zerva::forms::attachUpdateSql(Q_Criterio_Filtro2, QStringLiteral("Upd_Criterio"), kUnit);

    // Key preview: Enter goes through FormKeyPress before the focused control.
    previewEnterAsKeyPress(this, [this](int &ch) { FormKeyPress(this, ch); });

    // The menu texts are set in code and are therefore not covered by retranslateUi.
    retranslate();
}

void TF_EntryGrid5::layOutToolStrip()
{
    // With the strip 37 high, the top band covers rows 0 to 4, ToolBar1 rows 5 to 34, and the rule
    // the last three rows, 34 to 36.
    const int w = ui->Template_Panel1->width();
    ui->Panel_ToolBar->setGeometry(0, 0, w, 37);
    ui->Panel_TopToolBar->setGeometry(0, 0, w, 5);
    ui->ToolBar1->setGeometry(0, 5, w, 30);
    ui->Bevel_Panel->setGeometry(0, ui->Panel_ToolBar->height() - 3, w, 3);
}

bool TF_EntryGrid5::eventFilter(QObject *watched, QEvent *event)
{
    // Resizing either panel moves the strip's parts to the new width.
    if ((watched == ui->Template_Panel1 || watched == ui->Panel_ToolBar) && event->type() == QEvent::Resize)
        layOutToolStrip();
    return Guarded<QDialog>::eventFilter(watched, event);
}

void TF_EntryGrid5::retranslate()
{
    Novo1->setText(tr("&Novo"));
    Altera1->setText(tr("&Altera"));
    Exclui1->setText(tr("&Exclui"));
    // A separator's text is a dash in the menu's own terms and is never translated.
    N1->setText(QStringLiteral("-"));
    Filtro1->setText(tr("&Filtro"));
    Imprime1->setText(tr("&Imprime"));
    N2->setText(QStringLiteral("-"));
    Sair1->setText(tr("&Sair"));
}

void TF_EntryGrid5::changeEvent(QEvent *event)
{
    // Example: the design caption is "Cadastro" and a derived window sets "Clientes"; the captions
    // differ, so "Clientes" is put back after retranslateUi overwrote it.
    if (event->type() == QEvent::LanguageChange) {
        // A caption the derived window gave itself stays: that window retranslates its own.
        const QString title = windowTitle();
        const QString before = m_templateTitle;
        ui->retranslateUi(this);
        m_templateTitle = windowTitle();
        if (title != before)
            setWindowTitle(title);
        retranslate();
    }
    Guarded<QDialog>::changeEvent(event);
}

// ---------------------------------------------------------------------------------------
// Layout helpers

void TF_EntryGrid5::addToToolBar(QWidget *control)
{
    // The last item of the row is the filler that keeps the buttons on the left.
    insertIntoToolBar(ui->ToolBar1Layout->count() - 1, control);
}

// Stretch 0 keeps buttons at their own width. A negative index, such as count minus one on an
// empty row, appends at the end.
void TF_EntryGrid5::insertIntoToolBar(int index, QWidget *control)
{
    ui->ToolBar1Layout->insertWidget(index, control, 0, Qt::AlignVCenter);
}

int TF_EntryGrid5::toolBarIndexOf(QWidget *control) const
{
    // QBoxLayout gives -1 for a widget that is not in the row.
    return ui->ToolBar1Layout->indexOf(control);
}

void TF_EntryGrid5::addToClientArea(QWidget *control, int stretch)
{
    // The stretch decides how the client area's height is shared among its controls.
    ui->ClientLayout->addWidget(control, stretch);
}

QVBoxLayout *TF_EntryGrid5::clientLayout() const
{
    return ui->ClientLayout;
}

// ---------------------------------------------------------------------------------------
// Window events

void TF_EntryGrid5::showEvent(QShowEvent *event)
{
    Guarded<QDialog>::showEvent(event);
    // A spontaneous show, such as restoring a minimized window, does not run FormShow again; only
    // a show asked for in code does.
    if (event->spontaneous())
        return;
    m_showing = true;
    // The guard runs even if FormShow throws. The deferred close is queued, so it runs once the
    // modal loop is taking events.
    const auto showEnded = qScopeGuard([this] {
        m_showing = false;
        if (const std::optional<int> result = std::exchange(m_doneWhileShowing, std::nullopt))
            QMetaObject::invokeMethod(this, [this, r = *result] { done(r); }, Qt::QueuedConnection);
    });
    FormShow(this);
}

void TF_EntryGrid5::done(int result)
{
    // While FormShow runs, only the last result asked for is kept and carried out later.
    if (m_showing) {
        m_doneWhileShowing = result;
        return;
    }
    // A close handler that fails keeps the window open.
    if (guarded([this] { FormClose(this); }, this))
        Guarded<QDialog>::done(result);
}

void TF_EntryGrid5::FormCreate(QObject *)
{
}

void TF_EntryGrid5::FormShow(QObject *)
{
    // Letting waiting events run here is how a close can arrive during FormShow, which is why done
    // defers it.
    Q_Criterio_Filtro2->open();
    QApplication::processEvents();

    // The user's rights for this screen (1 = forbidden), as the suite's package answers.
    Query permissions;
    permissions.setDatabaseName(QStringLiteral("Data_Base"));
    // NVL turns a null right into 0, which counts as allowed.
    permissions.setSqlText(QStringLiteral(
        "SELECT NVL(zerva.pkg_zerva.get_NO_INSERT,0) NO_INSERT, NVL(zerva.pkg_zerva.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(zerva.pkg_zerva.get_NO_DELETE,0) NO_DELETE from DUAL"));
    permissions.open();
    // Only exactly 1 forbids; 0 or any other value allows.
    NO_Insert = permissions.fieldByName(QStringLiteral("NO_INSERT")).asFloat() == 1;
    NO_Update = permissions.fieldByName(QStringLiteral("NO_UPDATE")).asFloat() == 1;
    NO_Delete = permissions.fieldByName(QStringLiteral("NO_DELETE")).asFloat() == 1;
    permissions.close();

    // Opening fires afterOpen, which runs the button rule; the explicit call then runs it again
    // with the rights just read.
    MainTable->open();
    Ativa_Desativa_Botoes();
}

// Closing the criteria query drops the cached criteria with the window.
void TF_EntryGrid5::FormClose(QObject *)
{
    // The criteria are forgotten with the window.
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::FormDestroy(QObject *)
{
    // Run from the destructor, after the dataset events were detached.
    MainTable->close();
}

void TF_EntryGrid5::FormKeyPress(QObject *, int &Key)
{
    // Only Enter (13) is handled; every other key goes on unchanged.
    if (Key != 13)
        return;
    // Every control but a plain data grid: next control, Enter consumed. A plain data grid:
    // next column (wrapping), and the grid still gets Enter.
    if (applyEnterRule(EnterRule::EntryGrid, focusWidget()) == EnterOutcome::FocusMoved)
        Key = 0;
}

// ---------------------------------------------------------------------------------------
// The button rule

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // Visibility is judged relative to the window, so the rule also works before the window is on
    // screen; a hidden button is never touched.
    auto shown = [this](QWidget *w) { return w->isVisibleTo(this); };
    B_Novo->setEnabled(!NO_Insert);
    // Example: open with 3 rows and NO_Delete set gives Altera and Print enabled, Exclui disabled.
    // Closed or empty disables all three.
    if (MainTable->active() && MainTable->recordCount() > 0) {
        if (shown(B_Altera))
            B_Altera->setEnabled(true);
        if (NO_Delete)
            B_Exclui->setEnabled(false);
        else if (shown(B_Exclui))
            B_Exclui->setEnabled(true);
        if (shown(B_Print))
            B_Print->setEnabled(true);
    } else {
        for (QToolButton *b : {B_Altera, B_Exclui, B_Print})
            if (shown(b))
                b->setEnabled(false);
    }
    // The menu items copy their buttons' state, so a shortcut cannot do what the button cannot.
    Novo1->setEnabled(B_Novo->isEnabledTo(this));
    Altera1->setEnabled(B_Altera->isEnabledTo(this));
    Exclui1->setEnabled(B_Exclui->isEnabledTo(this));
    Imprime1->setEnabled(B_Print->isEnabledTo(this));
}

void TF_EntryGrid5::MainTableAfterOpen(Query &)
{
    // Each open, post and delete reruns the rule, so the buttons follow the row count.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost(Query &)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete(Query &)
{
    Ativa_Desativa_Botoes();
}

// ---------------------------------------------------------------------------------------
// Buttons and menu items

void TF_EntryGrid5::B_NovoClick(QObject *)
{
}

void TF_EntryGrid5::B_AlteraClick(QObject *)
{
}

void TF_EntryGrid5::B_ExcluiClick(QObject *)
{
}

// Taking the focus away makes a data-aware control write what is being typed before a derived
// window searches.
void TF_EntryGrid5::B_LocalizaClick(QObject *)
{
    // Leaving the focused control finishes what is being typed there (a data-aware
    // control writes its value), before a derived window searches.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick(QObject *)
{
    // The dialog lives for this filtering only, released however it ends.
    std::unique_ptr<TF_FiltroGlobal2> dialog = std::make_unique<TF_FiltroGlobal2>(this);
    // QPointer: it reads null again once the dialog is destroyed at the end of this handler.
    F_FiltroGlobal2 = dialog.get();
    // The dialog starts from the window's current criteria.
    CopiaCriterios(dialog->Q_Criterio, Q_Criterio_Filtro2);
    dialog->Filtro(MainTable);
    // Only a confirmed dialog brings its edited criteria back; otherwise the window keeps the old
    // ones.
    if (dialog->OK)
        CopiaCriterios(Q_Criterio_Filtro2, dialog->Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick(QObject *)
{
    zerva::ui::DataGrid *grid = nullptr;
    ListingSource source = ListingSource::PlainGrid;
    // The first non-null grid wins, in the order plain grid, table view, banded view; with none
    // set nothing prints.
    if (Grid) {
        grid = Grid;
    } else if (cxGridTV) {
        grid = cxGridTV;
        source = ListingSource::TableView;
    } else if (cxGridBandTV) {
        grid = cxGridBandTV;
        source = ListingSource::BandedView;
    }
    if (!grid)
        return;
    // IDS_0 of the active language, then the window's caption.
    const QString title = tr("Listagem ", "IDS_0") + windowTitle();
    // An empty printer set with setListingPrinter turns printing off.
    if (const ListingPrinter &printer = listingPrinter())
        printer(*this, grid, source, title);
}

void TF_EntryGrid5::B_SairClick(QObject *)
{
    // close() reaches done() through the dialog's close handling, so FormClose runs first.
    close();
}

TF_EntryGrid5::ListingPrinter TF_EntryGrid5::setListingPrinter(ListingPrinter printer)
{
    // The old printer is moved out before the new one is stored, so the caller gets the printer
    // that was in force.
    ListingPrinter previous = std::move(listingPrinter());
    listingPrinter() = std::move(printer);
    return previous;
}

// ---------------------------------------------------------------------------------------
// Criteria

void TF_EntryGrid5::CopiaCriterios(Query *Target, Query *Source)
{
    // Closing and reopening empties the target, since its rows live only in the cache.
    Target->close();
    Target->open();
    // Fields are copied by position. Example: 2 source rows of 5 fields append 2 rows, and the
    // source is left at eof. A target with fewer fields throws at the first extra index.
    Source->first();
    while (!Source->eof()) {
        Target->append();
        for (int i = 0; i < Source->fieldCount(); ++i) {
            if (i >= Target->fieldCount())
                throw zerva::Exception(QStringLiteral("List index out of bounds (%1)").arg(i));
            Target->field(i).setValue(Source->field(i).value());
        }
        Target->post();
        Source->next();
    }
}

// ---------------------------------------------------------------------------------------
// Re-sorting by a grid column

void TF_EntryGrid5::reSort(Query &query, const QString &fieldName, const QString &direction)
{
    // Example: lines SELECT, WHERE marker, WHERE A=1, ORDER BY marker, ORDER BY B; the cut keeps
    // the first three, then the ORDER BY marker and ORDER BY "NAME" DESC are added.
    QStringList sql = query.sql();
    const bool hasWhere = query.sqlText().contains(kWhereMarker);
    // Searching from the end makes the last ORDER BY marker the cut point.
    int orderBy = -1;
    for (int i = int(sql.size()) - 1; i >= 0; --i) {
        if (sql.at(i).contains(kOrderByMarker)) {
            orderBy = i;
            break;
        }
    }
    if (orderBy > 0)
        sql = sql.mid(0, orderBy);
    // A statement without a WHERE marker gains one, so both markers are present after a re-sort.
    if (!hasWhere)
        sql << kWhereMarker;
    sql << kOrderByMarker;
    QString line = QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName);
    if (!direction.isEmpty())
        line += QLatin1Char(' ') + direction;
    sql << line;
    query.setSql(sql);
    // Reopening fires afterOpen, so the button rule runs again.
    query.open();
}

void TF_EntryGrid5::CliqueTitulo(zerva::ui::DataGrid *Grid, int Column)
{
    // The cursor is restored even when the lookup below throws.
    WaitCursor wait;
    Query *query = Grid->dataSet();
    if (!query)
        throw zerva::Exception(QStringLiteral("%1: no dataset").arg(Grid->objectName()));
    // An empty direction leaves the order to the database's default, ascending.
    reSort(*query, Grid->column(Column).fieldName, QString());
}

void TF_EntryGrid5::CliqueTituloCxGrid(QWidget *pGrid, int Column)
{
    WaitCursor wait;
    // The view is found among the window's children by pGrid's name.
    auto *view = findChild<zerva::ui::DataGrid *>(pGrid->objectName());
    if (!view)
        throw zerva::Exception(QStringLiteral("Component %1 not found").arg(pGrid->objectName()));
    Query *query = view->dataSet();
    if (!query)
        throw zerva::Exception(QStringLiteral("%1: no dataset").arg(view->objectName()));
    // The view's focused column decides; without one, the column that was clicked.
    int column = view->focusedColumn();
    if (column < 0)
        column = Column;
    zerva::ui::DataGridColumn &col = view->column(column);
    // The current order decides the new one: none or descending gives ASC, ascending gives DESC.
    const QString direction = zerva::db::Condicional(col.sortOrder == SortOrder::Ascending,
                                                     QStringLiteral("DESC"), QStringLiteral("ASC"))
                                  .toString();
    reSort(*query, col.fieldName, direction);
    // Reopening reset the view: it stays on its column and shows the order now in force,
    // so that the next click turns it round.
    view->setFocusedColumn(column);
    // Only the sorted column keeps an order, and the header is repainted to show it.
    for (int i = 0; i < view->columnCount(); ++i)
        view->column(i).sortOrder = SortOrder::None;
    col.sortOrder = direction == QLatin1String("DESC") ? SortOrder::Descending : SortOrder::Ascending;
    view->horizontalHeader()->viewport()->update();
}

void TF_EntryGrid5::Novo1Click(QObject *)
{
    // click() emits clicked, so the same guarded connection and override run as for a mouse click.
    B_Novo->click();
}

void TF_EntryGrid5::Altera1Click(QObject *)
{
    B_Altera->click();
}

void TF_EntryGrid5::Exclui1Click(QObject *)
{
    B_Exclui->click();
}

void TF_EntryGrid5::Filtro1Click(QObject *)
{
    B_Filtro->click();
}

void TF_EntryGrid5::Imprime1Click(QObject *)
{
    B_Print->click();
}

void TF_EntryGrid5::Sair1Click(QObject *)
{
    B_Sair->click();
}
