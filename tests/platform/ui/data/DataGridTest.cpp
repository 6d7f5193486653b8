// The data grid: rows and columns of the dataset, the current record both ways, check-box
// and button columns, footer summaries, bands, hidden columns, filters, colours, widths.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include "tests/platform/ui/data/DataFixture.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/EngineSetup.h"
#include "platform/i18n/GridLocalizer.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DataGridFilterBar.h"
#include "platform/ui/data/DataGridHeader.h"
#include <QToolButton>

using namespace zerva;
using namespace zerva::ui;
using data::DataSetState;
using zerva::test::showActive;

namespace {

// The grid's columns, by index, are FLAG 0, ID 1 (hidden), NUMERO 2, VALOR 3 and OBS 4. col() asks
// the grid for the index, so the tests do not hard-code it.
class Grid : public zerva::test::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        window.resize(700, 300);
        auto *layout = new QVBoxLayout(&window);
        grid = new DataGrid(&window);
        grid->setObjectName("cxGrid3");
        layout->addWidget(grid);
        // A check-box column with immediatePost posts the record on each toggle. filtering = false
        // gives it no filter button in the header.
        flag = &grid->addColumn("FLAG", "Imprime", 50);
        flag->editor = ColumnEditor::CheckBox;
        flag->immediatePost = true;
        flag->filtering = false;
        grid->addColumn("ID", "O.C.", 40).visible = false;
        numero = &grid->addColumn("NUMERO", "GTA", 80);
        // With three rows the count footer reads "Total:3". The sum footer adds 1234.5 + 10 and
        // skips the blank VALOR of id 3, giving "1.244,50".
        numero->footerKind = SummaryKind::Count;
        numero->footerFormat = "Total:,0";
        valor = &grid->addColumn("VALOR", "Valor", 90);
        valor->footerKind = SummaryKind::Sum;
        valor->footerFormat = "##,###,##0.00";
        grid->addColumn("OBS", "Obs", 120).editor = ColumnEditor::Memo;
        grid->setDataSource(&ds);
        grid->setFooterVisible(true);
        // Called once every column field is set, as the Max-footer test does after changing a
        // column in place.
        grid->columnsChanged();
    }
    int col(const DataGridColumn *c) const { return grid->indexOf(c); }

    DataGrid *grid = nullptr;
    DataGridColumn *flag = nullptr;
    DataGridColumn *numero = nullptr;
    DataGridColumn *valor = nullptr;
};

TEST_F(Grid, ShowsTheRowsAndColumnsWithHiddenColumnsLeftOut)
{
    EXPECT_EQ(grid->visibleRowCount(), 3);
    EXPECT_EQ(grid->textAt(0, col(numero)), "A-1");
    EXPECT_EQ(grid->textAt(2, col(numero)), "B-2");
    EXPECT_EQ(grid->valueAt(0, col(valor)).toDouble(), 1234.5);
    // sectionOfColumn maps a grid column to its header section, which is the index the header API
    // takes.
    EXPECT_TRUE(grid->horizontalHeader()->isSectionHidden(grid->sectionOfColumn(1)));
    EXPECT_EQ(grid->shownWidth(1), 0);
    EXPECT_EQ(grid->shownWidth(col(numero)), 80);
    grid->setColumnVisible(1, true);
    EXPECT_EQ(grid->shownWidth(1), 40);
    // Reopening keeps the column settings.
    q.close();
    EXPECT_EQ(grid->visibleRowCount(), 0);
    q.open();
    EXPECT_EQ(grid->visibleRowCount(), 3);
    EXPECT_EQ(grid->shownWidth(col(numero)), 80);
    EXPECT_EQ(grid->shownWidth(1), 40);
}

TEST_F(Grid, FollowsTheCurrentRecordBothWays)
{
    ASSERT_TRUE(showActive(&window));
    // recNo counts from 1 and view rows count from 0, so record 3 is view row 2, and view row 1 is
    // record 2.
    q.setRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    grid->setCurrentIndex(grid->viewIndex(1, col(numero)));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(grid->focusedColumn(), col(numero));
    // A scroll the dataset refuses puts the grid back on the dataset's record.
    q.beforeScroll = [](data::Query &) { zerva::Abort(); };
    grid->setCurrentIndex(grid->viewIndex(0, col(numero)));
    QTest::qWait(10);
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

TEST_F(Grid, HiddenColumnsNeverHoldTheFocus)
{
    ASSERT_TRUE(showActive(&window));
    // With this kind and key rule, Return moves to the next visible column. From FLAG it skips the
    // hidden ID and lands on NUMERO, and from OBS, the last column, it wraps to column 0.
    setControlKind(grid, ControlKind::PlainGrid);
    new KeyPreview(&window, EnterRule::EntryGrid);
    grid->setCurrentIndex(grid->viewIndex(0, 0));
    ASSERT_TRUE(zerva::test::pressKey(grid, Qt::Key_Return));
    EXPECT_EQ(grid->focusedColumn(), col(numero));   // ID is hidden
    grid->setFocusedColumn(4);
    ASSERT_TRUE(zerva::test::pressKey(grid, Qt::Key_Return));
    EXPECT_EQ(grid->focusedColumn(), 0);              // wraps to the first
}

TEST_F(Grid, CheckBoxColumnTogglesAndPostsTheField)
{
    ASSERT_TRUE(showActive(&window));
    int changes = 0;
    flag->onChange = [&](DataGridColumn &c) {
        EXPECT_EQ(&c, flag);
        ++changes;
    };
    // The grid is not editable yet, so the toggle neither changes FLAG nor calls onChange.
    grid->toggleCheck(1, col(flag));
    EXPECT_EQ(changes, 0);   // the grid is not editable
    grid->setEditable(true);

    // Toggling view row 1 moves the dataset to record 2, sets FLAG from 0 to 1 and posts, leaving
    // the state at Browse.
    grid->toggleCheck(1, col(flag));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.state(), DataSetState::Browse);   // posted at once
    EXPECT_EQ(q.fieldByName("FLAG").asInteger(), 1);
    EXPECT_EQ(changes, 1);

    // By mouse and by Space on the focused cell.
    const QRect cell = grid->visualRect(grid->viewIndex(2, col(flag)));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_EQ(q.fieldByName("FLAG").asInteger(), 1);
    ASSERT_TRUE(zerva::test::pressKey(grid, Qt::Key_Space));
    EXPECT_EQ(q.fieldByName("FLAG").asInteger(), 0);
    EXPECT_EQ(changes, 3);

    // With readOnly set, a toggle leaves FLAG of the current record at 0.
    flag->readOnly = true;
    grid->toggleCheck(0, col(flag));
    EXPECT_EQ(q.fieldByName("FLAG").asInteger(), 0);
}

TEST_F(Grid, FooterSummariesFollowInsertsEditsAndDeletes)
{
    // Thousands are grouped with "." and decimals follow ",".
    EXPECT_EQ(grid->footerText(col(numero)), "Total:3");
    EXPECT_EQ(grid->footerText(col(valor)), "1.244,50");
    // Appending id 4 with VALOR 1000000 makes the sum 1001244.5, shown as "1.001.244,50". Deleting
    // record 1 (1234.5) leaves 1000010.
    q.append();
    q.fieldByName("ID").setAsInteger(4);
    q.fieldByName("VALOR").setAsFloat(1000000);
    q.post();
    EXPECT_EQ(grid->footerText(col(numero)), "Total:4");
    EXPECT_EQ(grid->footerText(col(valor)), "1.001.244,50");
    q.first();
    q.deleteRecord();
    EXPECT_EQ(grid->footerText(col(numero)), "Total:3");
    EXPECT_EQ(grid->footerText(col(valor)), "1.000.010,00");

    // With no format, footerValue gives the raw maximum, 1000000.
    valor->footerKind = SummaryKind::Max;
    valor->footerFormat.clear();
    grid->columnsChanged();
    EXPECT_EQ(grid->footerValue(col(valor)).toDouble(), 1000000.0);
    // The footer counts the rows the view shows.
    grid->setColumnFilter(col(numero), {ColumnFilter::Kind::Equals, "B-2"});
    EXPECT_EQ(grid->footerText(col(numero)), "Total:2");
}

TEST_F(Grid, BandsSpanTheirColumns)
{
    // The band starts at NUMERO's left edge and is 80 + 90 = 170 wide. The header must be at least
    // two band rows tall to hold the band row above the captions.
    const int recebimento = grid->addBand(QString::fromUtf8("Recebimento"));
    numero->band = recebimento;
    valor->band = recebimento;
    grid->setBanded(true);
    ASSERT_TRUE(showActive(&window));
    auto *header = static_cast<DataGridHeader *>(grid->horizontalHeader());
    const QRect band = header->bandRect(recebimento);
    const int left = header->sectionViewportPosition(grid->sectionOfColumn(col(numero)));
    EXPECT_EQ(band.left(), left);
    EXPECT_EQ(band.width(), 80 + 90);
    EXPECT_EQ(band.height(), header->bandRowHeight());
    EXPECT_GE(header->height(), 2 * header->bandRowHeight());
    // A hidden column of the band narrows it.
    grid->setColumnVisible(col(valor), false);
    EXPECT_EQ(header->bandRect(recebimento).width(), 80);
    grid->setColumnVisible(col(numero), false);
    EXPECT_TRUE(header->bandRect(recebimento).isNull());
}

TEST_F(Grid, AFilterButtonShowsOnTheCaptionUnderTheMouseAndOnFilteredColumns)
{
    ASSERT_TRUE(showActive(&window));
    auto *header = static_cast<DataGridHeader *>(grid->horizontalHeader());
    const int sNumero = grid->sectionOfColumn(col(numero));
    const int sValor = grid->sectionOfColumn(col(valor));
    const int sFlag = grid->sectionOfColumn(col(flag));
    // Moves the mouse 5 pixels into a section at mid-height, then processes events so the header
    // updates its hover state.
    auto over = [&](int section) {
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseMove(header->viewport(), at);
        QCoreApplication::processEvents();
    };
    EXPECT_FALSE(header->filterButtonShown(sNumero));
    over(sNumero);
    EXPECT_TRUE(header->filterButtonShown(sNumero));
    EXPECT_FALSE(header->filterButtonShown(sValor));
    over(sValor);
    EXPECT_FALSE(header->filterButtonShown(sNumero));
    EXPECT_TRUE(header->filterButtonShown(sValor));
    over(sFlag);
    // FLAG has filtering off, so it gets no button even under the mouse. The Leave event clears
    // the hover button of VALOR.
    EXPECT_FALSE(header->filterButtonShown(sFlag)) << "a column without filtering has no button";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(header->viewport(), &leave);
    EXPECT_FALSE(header->filterButtonShown(sValor));
    // A filtered column keeps its button, mouse or not.
    grid->setColumnFilter(col(valor), {ColumnFilter::Kind::Blanks, {}});
    EXPECT_TRUE(header->filterButtonShown(sValor));
    EXPECT_FALSE(header->filterButtonShown(sNumero));
}

TEST_F(Grid, BandedBeforeItsDatasetOpensGetsItsHeaderWhenItOpens)
{
    // Banding is switched on while the dataset is closed. The header must still gain its band row
    // when the dataset opens.
    q.close();
    grid->addBand(QString::fromUtf8("Recebimento"));
    grid->setBanded(true);
    q.open();
    ASSERT_TRUE(showActive(&window));
    auto *header = static_cast<DataGridHeader *>(grid->horizontalHeader());
    EXPECT_GT(header->bandRowHeight(), 0);
    EXPECT_GE(header->height(), 2 * header->bandRowHeight());
}

TEST_F(Grid, CancellingANewRecordDropsItInsteadOfPostingIt)
{
    ASSERT_TRUE(showActive(&window));
    q.setRecNo(3);
    int posts = 0;
    q.beforePost = [&posts](data::Query &) { ++posts; };
    // The insert at record 3 is cancelled. No post, no extra record and no pending cached update
    // may follow, and the grid's row must match recNo - 1.
    q.insert();
    q.fieldByName("ID").setValue(9);
    q.cancel();   // the view leaves the row going away; the dataset must not follow
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(grid->visibleRowCount(), 3);
    EXPECT_EQ(grid->currentIndex().row(), q.recNo() - 1);
}

TEST_F(Grid, UserFilterNarrowsTheViewOnly)
{
    // The menu lists four fixed items, then a separator, then each distinct value once. "B-2"
    // appears once for two rows, so B-2 sits at action index 6.
    std::unique_ptr<QMenu> menu(grid->createFilterMenu(col(numero)));
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts, (QStringList{"(Todos)", "(Personalizado...)", "(Vazios)", QString::fromUtf8("(Não vazios)"),
                                  "A-1", "B-2"}));
    menu->actions().at(6)->trigger();   // B-2 (after the separator and A-1)
    EXPECT_EQ(grid->visibleRowCount(), 2);
    // datasetRow maps view row 0 to dataset row 1 (id 2). viewRow(0) is -1 because id 1 is
    // filtered out. The dataset keeps all 3 records, since the filter narrows the view only.
    EXPECT_EQ(grid->datasetRow(0), 1);
    EXPECT_EQ(grid->viewRow(0), -1);
    EXPECT_EQ(q.recordCount(), 3);
    // A second column's list offers only what the first filter left.
    std::unique_ptr<QMenu> obs(grid->createFilterMenu(col(valor)));
    // The NUMERO filter left VALOR 10 and a blank, and the blank gets no entry of its own, so the
    // list is four fixed items, the separator and "10".
    EXPECT_EQ(obs->actions().size(), 5 + 1);   // four fixed items, separator, "10"
    // Blanks on VALOR leave only id 3, dataset row 2. (All) on NUMERO then clears that column's
    // filter alone, so VALOR's still holds one row, and clearFilters brings back 3.
    grid->setColumnFilter(col(valor), {ColumnFilter::Kind::Blanks, {}});
    EXPECT_EQ(grid->visibleRowCount(), 1);
    EXPECT_EQ(grid->datasetRow(0), 2);
    menu.reset(grid->createFilterMenu(col(numero)));
    menu->actions().at(0)->trigger();   // (All)
    EXPECT_EQ(grid->visibleRowCount(), 1);
    grid->clearFilters();
    EXPECT_EQ(grid->visibleRowCount(), 3);

    // A custom condition, asked in a modal window.
    zerva::test::ScriptedMessages boxes;
    boxes.expectModal("DataGridCustomFilter", [](QDialog *d) {
        auto *op = d->findChild<QComboBox *>("operator");
        op->setCurrentIndex(op->findText(QString::fromUtf8("contém")));
        d->findChild<QLineEdit *>("value")->setText("a-");
    }, mrOk);
    grid->customFilter(col(numero));
    EXPECT_EQ(grid->visibleRowCount(), 1);
    EXPECT_EQ(grid->textAt(0, col(numero)), "A-1");
}

TEST_F(Grid, AFilteredGridSaysSoAndItsBarClearsTheFilters)
{
    ASSERT_TRUE(showActive(&window));
    DataGridFilterBar *bar = grid->filterBar();
    EXPECT_FALSE(bar->isVisible());
    // The viewport height with no bar, used to check that the rows get their room back.
    const int semFiltro = grid->viewport()->height();
    grid->setColumnFilter(col(numero), {ColumnFilter::Kind::Equals, "B-2"});
    ASSERT_TRUE(bar->isVisible());
    // The bar names the column by its caption, "GTA", not by the field name.
    EXPECT_EQ(bar->text(), "Filtro: GTA = B-2");
    EXPECT_EQ(bar->clearButton()->text(), "Limpar filtro");
    // The rows end above the footer and the bar: neither covers a row.
    EXPECT_LT(grid->viewport()->geometry().bottom(), bar->geometry().top());
    EXPECT_LE(bar->geometry().bottom(), grid->rect().bottom());

    // A new search keeps the filter; the bar says so while the dataset is closed too.
    q.close();
    EXPECT_TRUE(bar->isVisible());
    q.open();
    EXPECT_EQ(grid->visibleRowCount(), 2);
    EXPECT_TRUE(bar->isVisible());

    grid->setColumnFilter(col(valor), {ColumnFilter::Kind::Blanks, {}});
    // Each column's condition is joined with "; ". A blanks filter reads "Valor (Vazios)".
    EXPECT_EQ(bar->text(), "Filtro: GTA = B-2; Valor (Vazios)");
    EXPECT_EQ(grid->visibleRowCount(), 1);
    QTest::mouseClick(bar->clearButton(), Qt::LeftButton);
    EXPECT_EQ(grid->visibleRowCount(), 3);
    EXPECT_FALSE(grid->filtered());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(grid->viewport()->height(), semFiltro) << "the rows take the bar's room back";
}

TEST_F(Grid, ADateFilterComparesDaysWhateverTypeTheEngineGivesTheColumn)
{
    // A computed date, as the browser's slaughter date: an expression the engine may hand
    // back as text (SQLite) or as a date (PostgreSQL).
    QSqlDatabase qdb = tdb.qt();
    // Done before the query opens, since its SQL uses NVL, TRUNC and SYSDATE.
    data::installCompatObjects(qdb, db.dialect());
    data::Query dias;
    // Id 2 has no emission date, so its dia is today. Ids 1 and 3 get 1 and 3 March 2024.
    dias.setSql({"SELECT id, NVL(emissao, TRUNC(SYSDATE)) dia FROM t_gta ORDER BY id"});
    dias.open();
    data::DataSource fonte(&dias);
    DataGrid g;
    g.addColumn("ID", "Id", 40);
    const int dia = g.indexOf(&g.addColumn("DIA", "Dia", 90));
    g.setDataSource(&fonte);
    // Today comes from the database's SYSDATE, so it matches row 2's value. The ASSERT keeps today
    // after 3 March, which the Greater and Less cases rely on.
    const QDate hoje = db.selectValue(QStringLiteral("SELECT SYSDATE FROM t_emp WHERE codigo = 1")).toDateTime().date();
    ASSERT_GT(hoje, QDate(2024, 3, 3));

    struct Caso { ColumnFilter::Kind kind; QString text; QList<int> ids; };
    // "03/03/2024" sorts after "01/04/2024" as text, yet the Less case expects id 3, so the filter
    // must compare dates. Greater than 2 March takes today (id 2) and 3 March (id 3).
    const Caso casos[] = {
        {ColumnFilter::Kind::Equals, "01/03/2024", {1}},
        {ColumnFilter::Kind::Equals, hoje.toString("dd/MM/yyyy"), {2}},
        {ColumnFilter::Kind::NotEquals, "01/03/2024", {2, 3}},
        {ColumnFilter::Kind::Greater, "02/03/2024", {2, 3}},
        {ColumnFilter::Kind::Less, "01/04/2024", {1, 3}},   // months, not the text, decide
        {ColumnFilter::Kind::Less, "01/03/2024", {}},
    };
    // Each case replaces the column's previous filter, or NotEquals after Equals would leave
    // nothing.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.text.toStdString());
        g.setColumnFilter(dia, {c.kind, c.text});
        QList<int> ids;
        for (int r = 0; r < g.visibleRowCount(); ++r)
            ids << g.valueAt(r, 0).toInt();
        EXPECT_EQ(ids, c.ids);
    }
    // The value list's own texts filter too.
    g.clearFilters();
    // The value list writes dates as dd/MM/yyyy, and choosing "01/03/2024" must match only id 1.
    std::unique_ptr<QMenu> menu(g.createFilterMenu(dia));
    QAction *primeiro = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == "01/03/2024")
            primeiro = a;
    ASSERT_NE(primeiro, nullptr) << "the list shows the days in the short format";
    primeiro->trigger();
    ASSERT_EQ(g.visibleRowCount(), 1);
    EXPECT_EQ(g.valueAt(0, 0).toInt(), 1);
}

TEST_F(Grid, ANumberFilterReadsNumbersTypedAsTheGridShowsThem)
{
    // VALOR: 1234,5 (id 1), 10 (id 2), blank (id 3).
    using K = ColumnFilter::Kind;
    struct Caso { K kind; QString text; QList<int> ids; };
    // Typed text is read with "." for thousands and "," for decimals. "1.234,49" is 1234.49, so
    // 1234.5 is greater and 10 is less. "1.000" is 1000, and "9,5" is 9.5, below both values.
    // "1.5" can't be grouped thousands, so it is read as 1.5. The blank VALOR of id 3 matches no
    // case, and the last case feeds back the grid's own text for 1234.5.
    const Caso casos[] = {
        {K::Greater, "1.234,49", {1}},
        {K::Less, "1.234,49", {2}},
        {K::Greater, "1.234,56", {}},
        {K::Greater, "1.000", {1}},   // thousands, not one
        {K::Less, "1.000", {2}},
        {K::Greater, "9,5", {1, 2}},
        {K::Less, "10,5", {2}},
        {K::Greater, "1.5", {1, 2}},   // a lone point where no thousands can be
        {K::Less, grid->textAt(0, col(valor)), {2}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.text.toStdString());
        grid->setColumnFilter(col(valor), {c.kind, c.text});
        QList<int> ids;
        for (int r = 0; r < grid->visibleRowCount(); ++r)
            ids << grid->valueAt(r, 1).toInt();
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(Grid, FilterMenuTextsComeFromTheLocalizer)
{
    i18n::GridLocalizer localizer;
    // Index 1 selects the second section. FilterAll and FilterCustom are replaced, and the item
    // the text leaves out keeps its built-in label.
    localizer.loadText("[Portuguese]\nFilterAll=(Tudo)\n[English]\nFilterAll=(All)\nFilterCustom=(Custom...)\n");
    localizer.selectLanguage(1);
    std::unique_ptr<QMenu> menu(grid->createFilterMenu(col(numero)));
    EXPECT_EQ(menu->actions().at(0)->text(), "(All)");
    EXPECT_EQ(menu->actions().at(1)->text(), "(Custom...)");
    EXPECT_EQ(menu->actions().at(2)->text(), "(Vazios)");   // built-in text kept
}

TEST_F(Grid, CellColourCallbackPaintsTheCell)
{
    QList<std::pair<int, int>> asked;
    // The callback gets the column, the view row and a style to change. Only NUMERO in view row 1
    // gets the pale background.
    grid->setOnCustomDrawCell([&](const DataGridColumn &c, int row, CellStyle &style) {
        asked << std::pair{grid->indexOf(&c), row};
        if (&c == numero && row == 1)
            style.background = QColor(255, 255, 225);
    });
    ASSERT_TRUE(showActive(&window));
    // Puts the current cell on row 0, away from the two cells sampled.
    grid->setCurrentIndex(grid->viewIndex(0, col(valor)));
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->viewIndex(1, col(numero)));
    // Sampled 3 pixels in from the cell's right edge at mid-height. Row 2's NUMERO must keep
    // another colour.
    EXPECT_EQ(image.pixelColor(cell.right() - 3, cell.center().y()), QColor(255, 255, 225));
    const QRect plain = grid->visualRect(grid->viewIndex(2, col(numero)));
    EXPECT_NE(image.pixelColor(plain.right() - 3, plain.center().y()), QColor(255, 255, 225));
    EXPECT_TRUE(asked.contains(std::pair{col(numero), 1}));
}

TEST_F(Grid, ButtonColumnReportsItsRow)
{
    ASSERT_TRUE(showActive(&window));
    numero->editor = ColumnEditor::Button;
    // F3 on the current cell reports view row 2. A click near the right edge of row 0's cell
    // reports 0 and moves the dataset to record 1.
    numero->buttonKey = QKeySequence(Qt::Key_F3);
    QList<int> rows;
    numero->onButtonClick = [&](DataGridColumn &, int row) { rows << row; };
    grid->setCurrentIndex(grid->viewIndex(2, col(numero)));
    ASSERT_TRUE(zerva::test::pressKey(grid, Qt::Key_F3));
    const QRect cell = grid->visualRect(grid->viewIndex(0, col(numero)));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 2, cell.center().y()));
    EXPECT_EQ(rows, (QList<int>{2, 0}));
    EXPECT_EQ(q.recNo(), 1);
}

TEST_F(Grid, FittedWidthsReadARowDepthNotEveryRow)
{
    // Many rows, few on screen: fitting must not look at rows below the viewport.
    q.disableControls();
    for (int i = 0; i < 3000; ++i) {
        q.append();
        q.fieldByName("ID").setAsInteger(100 + i);
        q.fieldByName("NUMERO").setAsString(i == 2999 ? QString(60, QLatin1Char('W')) : QStringLiteral("N"));
        q.post();
    }
    q.enableControls();
    q.first();
    ASSERT_TRUE(showActive(&window));
    int highest = -1;
    grid->setOnCustomDrawCell([&](const DataGridColumn &, int row, CellStyle &) { highest = qMax(highest, row); });
    highest = -1;
    const int fitted = grid->bestFitWidth(col(numero));
    EXPECT_LT(highest, 100);
    // The fitted width covers at least the caption "GTA" but not the 60 W's of row 2999, which
    // lies below the rows read.
    EXPECT_GE(fitted, grid->fontMetrics().horizontalAdvance("GTA"));
    EXPECT_LT(fitted, grid->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('W'))));
    grid->bestFitColumns();
    EXPECT_EQ(grid->shownWidth(col(numero)), fitted);

    // Widths fitted to the grid keep the designed proportions.
    grid->setColumnAutoWidth(true);
    const int room = grid->viewport()->width();
    int sum = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        sum += grid->shownWidth(c);
    EXPECT_EQ(sum, room);
}

TEST_F(Grid, FittingBeforeTheFirstShowReadsTheRowsTheGridWillShow)
{
    // Not laid out yet: no row is on screen, yet the fitted width must hold the texts the
    // first rows will show, down to the fitting depth and no further.
    const QString longText(40, QLatin1Char('W'));
    const int wide = grid->fontMetrics().horizontalAdvance(longText);
    // Walks from the first record with next() to the given dataset row, then edits and posts
    // NUMERO.
    auto setNumero = [&](int row, const QString &text) {
        q.first();
        for (int r = 0; r < row; ++r)
            q.next();
        q.edit();
        q.fieldByName("NUMERO").setAsString(text);
        q.post();
    };
    // Puts the long text in one row, fits from the first record, reads the fitted width, then
    // restores "N" so each case starts clean.
    auto fittedWithLongTextAt = [&](int row) {
        setNumero(row, longText);
        q.first();
        grid->bestFitColumns();
        const int width = numero->width;
        setNumero(row, QStringLiteral("N"));
        return width;
    };
    ASSERT_FALSE(grid->isVisible());

    // A list shorter than the depth: its last row counts.
    ASSERT_EQ(q.recordCount(), 3);
    // Three rows are fewer than the depth, so the long text in the last row is measured.
    EXPECT_GE(fittedWithLongTextAt(2), wide);

    const int depth = DataGrid::bestFitDepth;
    q.disableControls();
    // Appends depth + 20 rows, so rows at depth and depth + 19 exist. Rows 0 and depth - 1 fall
    // inside the fitting depth and are measured, and the later rows are not.
    for (int i = 0; i < depth + 20; ++i) {
        q.append();
        q.fieldByName("ID").setAsInteger(100 + i);
        q.fieldByName("NUMERO").setAsString(QStringLiteral("N"));
        q.post();
    }
    q.enableControls();
    struct Case {
        int row;
        bool measured;
    };
    const Case cases[] = {{0, true}, {depth - 1, true}, {depth, false}, {depth + 19, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE("long text in row " + std::to_string(c.row));
        const int width = fittedWithLongTextAt(c.row);
        if (c.measured)
            EXPECT_GE(width, wide);
        else
            EXPECT_LT(width, wide);
    }
}

} // namespace
