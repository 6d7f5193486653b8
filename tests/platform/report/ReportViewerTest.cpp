// The viewer: paging within the document, zoom settings, status and page-change signals.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportViewer.h"

using namespace zerva::report;

namespace {

// Builds a document grouped on field G with one row for each of the values 1, 2 and 3; the tests
// assert three pages, so each group lands on a page of its own.
std::shared_ptr<ReportDocument> threePages()
{
    ReportLayout L;
    L.groupField = QStringLiteral("G");
    L.groupHeader.height = 5;
    ReportRows rows({QStringLiteral("G")});
    for (const char *g : {"1", "2", "3"})
        rows.append({QString::fromLatin1(g)});
    return std::make_shared<ReportDocument>(L, rows);
}

} // namespace

TEST(ReportViewer, NavigatesWithinThePagesAndSignalsEachChange)
{
    ReportViewer v;
    v.resize(800, 600);
    QSignalSpy pages(&v, &ReportViewer::pageChanged);
    QSignalSpy status(&v, &ReportViewer::statusChanged);
    v.setDocument(threePages());
    ASSERT_EQ(v.pageCount(), 3);
    EXPECT_EQ(v.absolutePageNo(), 1);
    EXPECT_EQ(v.status(), "Página 1 de 3");

    // Each step pairs an action with the page expected after it; the table goes past both ends
    // (next on the last page, prior on the first) and calls gotoPage with 99 and 0, which end on
    // pages 3 and 1.
    struct Step { std::function<void()> act; int page; };
    const Step steps[] = {
        {[&] { v.nextPage(); }, 2}, {[&] { v.lastPage(); }, 3}, {[&] { v.nextPage(); }, 3},
        {[&] { v.priorPage(); }, 2}, {[&] { v.firstPage(); }, 1}, {[&] { v.priorPage(); }, 1},
        {[&] { v.gotoPage(3); }, 3}, {[&] { v.gotoPage(99); }, 3}, {[&] { v.gotoPage(0); }, 1},
    };
    for (const Step &s : steps) {
        const int before = v.absolutePageNo();
        // The spy is emptied before each step so its count belongs to that step alone.
        pages.clear();
        s.act();
        EXPECT_EQ(v.absolutePageNo(), s.page);
        // A step that leaves the page where it was must emit no pageChanged; a step that moves
        // must emit exactly one.
        EXPECT_EQ(pages.size(), before == s.page ? 0 : 1);
        // The status text follows the page after every step, including the steps that stopped at
        // an end.
        EXPECT_EQ(v.status(), QStringLiteral("Página %1 de 3").arg(s.page));
    }
    // Only checks that statusChanged fired at some point, not how often.
    EXPECT_GT(status.size(), 0);
}

TEST(ReportViewer, ZoomSettingsScaleThePage)
{
    ReportViewer v;
    v.resize(1000, 700);
    v.setDocument(threePages());
    // Setting a percentage also switches the zoom mode to Percentage, and 150 gives a scale of
    // exactly 1.5.
    v.setZoomPercentage(150);
    EXPECT_EQ(v.zoomSetting(), ReportViewer::Zoom::Percentage);
    EXPECT_DOUBLE_EQ(v.scale(), 1.5);
    v.setZoomSetting(ReportViewer::Zoom::WholePage);
    const double whole = v.scale();
    v.setZoomSetting(ReportViewer::Zoom::PageWidth);
    const double width = v.scale();
    // A portrait page in a landscape box: the whole page is smaller than the page width.
    EXPECT_LT(whole, width);
    // The page-width scale must fit the 210 mm page width in the viewport width, and the
    // whole-page scale must fit the 297 mm height in the viewport height.
    EXPECT_LE(210 * ReportDocument::kScreenPixelsPerMm * width, v.viewport()->width());
    EXPECT_LE(297 * ReportDocument::kScreenPixelsPerMm * whole, v.viewport()->height());
}
