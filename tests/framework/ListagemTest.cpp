// The generated listing: column placement, the turn to landscape, columns left out, the
// three kinds of grid, and the page it prints.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "tests/support/DataBaseFixture.h"
#include "tests/framework/ListingTexts.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "framework/U_Listagem5.h"
#include "platform/ui/data/DataGrid.h"

using namespace zerva;
using namespace zerva::report;
using zerva::ui::DataGrid;

namespace {

// Converts millimetres to screen units at 96 per inch. One inch is 25.4 mm, so units(25.4) is 96
// and units(10) is about 37.8.
double units(double mm)
{
    return mm * 96.0 / 25.4;
}

} // namespace

// Puts one row in lst_item (id 7, NOVILHO, 12.5, 4 March 2026), opens a query on it through the
// shared connection "Data_Base", and binds a grid to it through a data source. Each test adds its
// own grid columns.
class Listagem : public test::DataBaseFixture {
protected:
    void SetUp() override
    {
        test::DataBaseFixture::SetUp();
        db->execute("create table lst_item (id integer primary key, nome varchar(40), valor numeric(10,2), dia date)");
        db->execute("insert into lst_item (id, nome, valor, dia) values (7, 'NOVILHO', 12.5, :d)",
                    {{"D", QDateTime(QDate(2026, 3, 4), QTime(0, 0))}});
        query = new data::Query(&owner);
        query->setDatabaseName("Data_Base");
        query->setSql({"select id, nome, valor, dia from lst_item"});
        query->open();
        source = new data::DataSource(query, &owner);
        grid = new DataGrid();
        grid->setDataSource(source);
    }
    void TearDown() override
    {
        // The grid has no QObject parent, so it is deleted here. The query and the source go with
        // owner when the fixture itself is destroyed.
        delete grid;
        test::DataBaseFixture::TearDown();
    }

    // Header labels: left and width in screen units, caption, right-justified.
    struct Placed { int left, width; QString caption; bool right; };
    // Rounds each header element's left and width from millimetres to whole screen units, so the
    // tests can compare grid widths directly. Any Qt::AlignRight bit counts as right-justified.
    static std::vector<Placed> placed(TF_Listagem5 &l)
    {
        std::vector<Placed> out;
        for (const ReportElement &e : l.ColumnHeaderBand1().elements)
            out.push_back({int(std::lround(units(e.left))), int(std::lround(units(e.width))), e.text,
                           bool(e.alignment & Qt::AlignRight)});
        return out;
    }

    QObject owner;
    data::Query *query = nullptr;
    data::DataSource *source = nullptr;
    DataGrid *grid = nullptr;
};

// Columns 40, 120 and 60 wide start at 1, then 1+40+10 = 51, then 51+120+10 = 181. The last ends
// at 241, well inside portrait, so the orientation and the footer stay as built.
TEST_F(Listagem, ColumnsFitInPortraitTenUnitsApart)
{
    grid->addColumn("ID", "Id", 40);
    grid->addColumn("NOME", "Nome", 120);
    grid->addColumn("VALOR", "Valor", 60);
    TF_Listagem5 l;
    const double footerLeft = l.QRSysData1().left;
    l.CriaRelatorio(TF_Listagem5::PlainGrid{grid});
    const std::vector<Placed> p = placed(l);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].left, 1);
    EXPECT_EQ(p[1].left, 51);
    EXPECT_EQ(p[2].left, 181);
    EXPECT_EQ(p[1].width, 120);
    EXPECT_EQ(l.QuickRep.layout.orientation, QPageLayout::Portrait);
    EXPECT_DOUBLE_EQ(l.QRSysData1().left, footerLeft);
    // Each data text sits under its header, bound to the column's field.
    ASSERT_EQ(l.DetailBand1().elements.size(), 3u);
    EXPECT_EQ(l.DetailBand1().elements[1].field, "NOME");
    // Detail element 1 shares its header's left exactly, before any rounding.
    EXPECT_DOUBLE_EQ(l.DetailBand1().elements[1].left, l.ColumnHeaderBand1().elements[1].left);
}

// The lefts are 1, 311 and 621. VALOR ends at 921, past portrait's 718, so the page turns to
// landscape, whose limit is 1046. DIA would start at 931 and end at 1131, so it is skipped. The
// next column, Nome 2, fits at 931 and ends at 1031, which gives four headers and four data texts.
TEST_F(Listagem, TheFirstOverflowTurnsThePageAndATooWideColumnIsLeftOut)
{
    grid->addColumn("ID", "Id", 300);
    grid->addColumn("NOME", "Nome", 300);
    grid->addColumn("VALOR", "Valor", 300);   // ends at 921 > 718: landscape
    grid->addColumn("DIA", "Dia", 200);       // would end at 1131 > 1046: left out
    grid->addColumn("NOME", "Nome 2", 100);   // takes its place
    TF_Listagem5 l;
    const double before[] = {l.QRLabel5().left, l.QRSysData1().left, l.QRLabel6().left, l.QRSysData2().left};
    l.CriaRelatorio(TF_Listagem5::PlainGrid{grid});
    EXPECT_EQ(l.QuickRep.layout.orientation, QPageLayout::Landscape);
    const double after[] = {l.QRLabel5().left, l.QRSysData1().left, l.QRLabel6().left, l.QRSysData2().left};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(units(after[i] - before[i]), 328, 1e-6) << i;
    const std::vector<Placed> p = placed(l);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[2].left, 621);
    EXPECT_EQ(p[3].caption, "Nome 2");
    EXPECT_EQ(p[3].left, 931);
    EXPECT_EQ(l.DetailBand1().elements.size(), 4u);

    // The printed page is landscape, with the footer moved along.
    const ReportDocument doc(l.QuickRep.layout, ReportRows::fromQuery(query));
    EXPECT_GT(doc.layout().pageWidth(), doc.layout().pageHeight());
}

// Nome is hidden in the grid. A plain grid still lists it and right-justifies only Id. A table
// view lists all three, each right-justified. A banded view leaves the hidden column out.
TEST_F(Listagem, GridKindsDecideColumnsAndAlignment)
{
    grid->addColumn("ID", "Id", 40);
    grid->addColumn("NOME", "Nome", 120);
    grid->addColumn("DIA", "Dia", 80);
    grid->setColumnVisible(1, false);
    struct Case {
        const char *kind;
        std::function<void(TF_Listagem5 &)> build;
        QStringList captions;
        std::vector<bool> right;
    };
    const Case cases[] = {
        {"plain grid", [&](TF_Listagem5 &l) { l.CriaRelatorio(TF_Listagem5::PlainGrid{grid}); },
         {"Id", "Nome", "Dia"}, {true, false, false}},
        {"table view", [&](TF_Listagem5 &l) { l.CriaRelatorio(TF_Listagem5::TableView{grid}); },
         {"Id", "Nome", "Dia"}, {true, true, true}},
        {"banded view", [&](TF_Listagem5 &l) { l.CriaRelatorio(TF_Listagem5::BandedView{grid}); },
         {"Id", "Dia"}, {true, true}},
    };
    for (const Case &c : cases) {
        TF_Listagem5 l;
        c.build(l);
        QStringList captions;
        std::vector<bool> right;
        for (const Placed &p : placed(l)) {
            captions << p.caption;
            right.push_back(p.right);
        }
        EXPECT_EQ(captions, c.captions) << c.kind;
        EXPECT_EQ(right, c.right) << c.kind;
    }
}

TEST_F(Listagem, PrintsTitleColumnsRowsAndFooter)
{
    grid->addColumn("ID", "Id", 40);
    grid->addColumn("NOME", "Nome", 120);
    grid->addColumn("DIA", "Dia", 80);
    TF_Listagem5 l;
    l.CriaRelatorio(TF_Listagem5::PlainGrid{grid});
    l.QRLabel1().text = "Listagem Itens";
    // generate builds the pages. listingTexts writes them to a PDF and reads the lines back, so
    // this is the text a reader of the file sees.
    const QStringList lines = listingTexts(*l.QuickRep.generate());
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "Listagem Itens");
    EXPECT_EQ(lines[1], "Id Nome Dia");
    // The date field prints as dd/MM/yyyy: 4 March 2026 reads 04/03/2026.
    EXPECT_EQ(lines[2], "7 NOVILHO 04/03/2026");
    // The date follows its caption closely (451 after 393): pdftotext may join them.
    const QRegularExpression footer(QString::fromUtf8(
        "^ZERVA - Sistemas Corporativos Emissão: ?\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d Página: 1$"));
    EXPECT_TRUE(footer.match(lines.last()).hasMatch()) << lines.last().toStdString();
}

// With no data source, a banded view places no headers and the report is one page of two lines:
// the default title and the footer.
TEST_F(Listagem, WithoutADatasetOnlyHeaderAndFooterPrint)
{
    grid->addColumn("ID", "Id", 40);
    grid->setDataSource(nullptr);
    TF_Listagem5 l;
    l.CriaRelatorio(TF_Listagem5::BandedView{grid});
    EXPECT_TRUE(l.ColumnHeaderBand1().elements.empty());
    const std::shared_ptr<ReportDocument> doc = l.QuickRep.generate();
    EXPECT_EQ(doc->pageCount(), 1);
    const QStringList lines = listingTexts(*doc);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8("Título do Relatório"));
    // A company without a logo: the picture stays empty, and the logo is looked for once.
    EXPECT_EQ(l.logoTag(), 1);
    EXPECT_FALSE(l.QRImage1().image && !l.QRImage1().image->isNull());
}
