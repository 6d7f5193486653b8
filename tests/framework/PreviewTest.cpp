// The preview window: generated once as it opens, paging by buttons, keys and the page
// field, the zoom list, the menu, and printing to a PDF file through the printer dialog.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "tests/support/PdfText.h"
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportViewer.h"
#include "ui_U_Preview.h"

using namespace zerva::report;
using zerva::report::ReportViewer;

namespace {

// Three groups, three pages, each long enough to scroll at 150%.
Report threePageReport(int &generations)
{
    // Each of the three rows differs in G, the group field, so each row starts its own group. The
    // 8-high group header shows that row's G value through one DataText element, 40 by 5. The
    // second page therefore holds only "Segundo grupo", which is what the printing test reads
    // back.
    Report r;
    r.layout.documentName = QStringLiteral("Teste");
    r.layout.groupField = QStringLiteral("G");
    r.layout.groupHeader.height = 8;
    ReportElement e;
    e.kind = ElementKind::DataText;
    e.field = QStringLiteral("G");
    e.width = 40;
    e.height = 5;
    r.layout.groupHeader.add(e);
    r.pipeline = [] {
        ReportRows rows({QStringLiteral("G")});
        for (const char *g : {"Primeiro grupo", "Segundo grupo", "Terceiro grupo"})
            rows.append({QString::fromUtf8(g)});
        return rows;
    };
    // beforePrint counts generations in the caller's int, which is captured by reference. That int
    // must outlive the returned Report, and the tests read it to show that the pages are generated
    // only once.
    r.beforePrint = [&generations](Report &) { ++generations; };
    return r;
}

// Runs the preview of the report; `act` works inside the shown window.
void preview(Report &report, const std::function<void(TF_Preview &)> &act)
{
    // The handler registered for the dialog named TF_Preview runs act while the window is shown
    // inside Execute. If Execute returns without that window ever being shown, acted stays false
    // and the final check fails.
    zerva::test::ScriptedMessages boxes;
    bool acted = false;
    boxes.expectModal(QStringLiteral("TF_Preview"), [&](QDialog *d) {
        acted = true;
        act(*qobject_cast<TF_Preview *>(d));
    });
    TF_Preview window;
    window.Execute(report);
    EXPECT_TRUE(acted);
}

} // namespace

TEST(Preview, OpensMaximisedOnPageOneGeneratedOnce)
{
    int generations = 0;
    Report report = threePageReport(generations);
    preview(report, [&](TF_Preview &w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Visualização"));
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        // Executed being set and a single generation show that the report was made as the window
        // opened, before act ran.
        EXPECT_TRUE(w.Executed);
        EXPECT_EQ(generations, 1);
        EXPECT_EQ(w.ui->ppViewer1->pageCount(), 3);
        EXPECT_EQ(w.ui->NumEdit1->text(), "1");
        EXPECT_EQ(w.ui->L_Status->text(), QString::fromUtf8("Página 1 de 3"));
        // Index 0 is "Largura da Página", the first zoom item listed below, so the window opens
        // fitting the page width.
        EXPECT_EQ(w.ui->AdrockComboBox1->currentIndex(), 0);
        QStringList items;
        for (int i = 0; i < w.ui->AdrockComboBox1->count(); ++i)
            items << w.ui->AdrockComboBox1->itemText(i);
        EXPECT_EQ(items, QStringList({QString::fromUtf8("Largura da Página"), QString::fromUtf8("Página Inteira"),
                                      "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"}));
        QStringList menu;
        // Text and shortcut are joined with '|' so that one list comparison checks both, in menu
        // order.
        for (QAction *a : w.PopupMenu1->actions())
            menu << a->text() + QLatin1Char('|') + a->shortcut().toString();
        EXPECT_EQ(menu, QStringList({"Imprime|Ctrl+P", QString::fromUtf8("Ir para página ...|Ctrl+G"), "Zoom|Ctrl+Z",
                                     "Sair|Esc"}));
        // Focus moving away and back does not generate again.
        w.ui->AdrockComboBox1->setFocus();
        w.ui->NumEdit1->setFocus();
        EXPECT_EQ(generations, 1);
    });
}

TEST(Preview, ButtonsPageFieldAndKeysTurnThePages)
{
    int generations = 0;
    Report report = threePageReport(generations);
    preview(report, [&](TF_Preview &w) {
        ReportViewer &v = *w.ui->ppViewer1;
        // Traced from page 1: SpeedButton6 goes to 3, SpeedButton4 back to 2, SpeedButton3 to 1,
        // and SpeedButton5 forward to 2. So 6 and 3 jump to the ends, while 4 and 5 step by one
        // page.
        w.ui->SpeedButton6->click();
        EXPECT_EQ(v.absolutePageNo(), 3);
        EXPECT_EQ(w.ui->NumEdit1->text(), "3");
        w.ui->SpeedButton4->click();
        EXPECT_EQ(v.absolutePageNo(), 2);
        w.ui->SpeedButton3->click();
        EXPECT_EQ(v.absolutePageNo(), 1);
        w.ui->SpeedButton5->click();
        EXPECT_EQ(v.absolutePageNo(), 2);

        // The page field: a number and Enter.
        w.ui->NumEdit1->setFocus();
        QTest::keyClicks(w.ui->NumEdit1, "3");
        QTest::keyClick(w.ui->NumEdit1, Qt::Key_Return);
        EXPECT_EQ(v.absolutePageNo(), 3);
        EXPECT_EQ(w.ui->L_Status->text(), QString::fromUtf8("Página 3 de 3"));

        // Ctrl+Home and Ctrl+End change the page; Home and End scroll within it.
        w.ui->AdrockComboBox1->setCurrentIndex(8);   // 150%: the page is taller than the box
        QScrollBar *bar = v.verticalScrollBar();
        // The key checks below need a vertical scroll range, since otherwise scrolling within a
        // page cannot be told apart from staying put. They also need the page field to keep the
        // focus after the zoom change.
        ASSERT_GT(bar->maximum(), 0);
        ASSERT_TRUE(w.ui->NumEdit1->hasFocus());
        // Traced: Ctrl+Home goes to page 1 and End scrolls page 1 to its bottom. Ctrl+End then
        // goes to page 3, and Home scrolls it back to its top.
        QTest::keyClick(w.ui->NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(v.absolutePageNo(), 1);
        QTest::keyClick(w.ui->NumEdit1, Qt::Key_End);
        EXPECT_EQ(v.absolutePageNo(), 1);
        EXPECT_EQ(bar->value(), bar->maximum());
        QTest::keyClick(w.ui->NumEdit1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(v.absolutePageNo(), 3);
        QTest::keyClick(w.ui->NumEdit1, Qt::Key_Home);
        EXPECT_EQ(bar->value(), 0);
        // Page Up at the top goes to the previous page's bottom; Page Down at the bottom to
        // the next page's top; elsewhere they scroll.
        QTest::keyClick(w.ui->NumEdit1, Qt::Key_PageUp);
        EXPECT_EQ(v.absolutePageNo(), 2);
        EXPECT_EQ(bar->value(), bar->maximum());
        QTest::keyClick(w.ui->NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(v.absolutePageNo(), 3);
        EXPECT_EQ(bar->value(), 0);
        // Page 3 is now at its top, so Page Down scrolls by ten single steps and Down by one more,
        // both capped at the maximum. With a step of 20 and a maximum of 500, the bar reads 200,
        // then 220.
        QTest::keyClick(w.ui->NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(v.absolutePageNo(), 3);
        EXPECT_EQ(bar->value(), std::min(bar->maximum(), 10 * bar->singleStep()));
        QTest::keyClick(w.ui->NumEdit1, Qt::Key_Down);
        EXPECT_EQ(bar->value(), std::min(bar->maximum(), 11 * bar->singleStep()));
    });
}

TEST(Preview, APageNumberOutsideTheReportLeavesThePageOnScreenInTheField)
{
    int generations = 0;
    Report report = threePageReport(generations);
    preview(report, [&](TF_Preview &w) {
        ReportViewer &v = *w.ui->ppViewer1;
        // From the last page past it, from the first before it; and from the middle past it.
        struct Case { int from; const char *typed; int page; };
        // Each case gives the page to start on, the keys typed into the field and the page
        // expected afterwards. In every case the field is rewritten to the page the viewer shows,
        // so no out-of-range number stays in it.
        for (const Case &c : {Case{3, "9", 3}, Case{1, "0", 1}, Case{2, "12", 3}}) {
            SCOPED_TRACE(c.typed);
            v.gotoPage(c.from);
            w.ui->NumEdit1->setFocus();
            QTest::keyClicks(w.ui->NumEdit1, c.typed);
            QTest::keyClick(w.ui->NumEdit1, Qt::Key_Return);
            EXPECT_EQ(v.absolutePageNo(), c.page);
            EXPECT_EQ(w.ui->NumEdit1->text(), QString::number(c.page));
            // Leaving the field does the same.
            QTest::keyClicks(w.ui->NumEdit1, c.typed);
            w.ui->AdrockComboBox1->setFocus();
            EXPECT_EQ(v.absolutePageNo(), c.page);
            EXPECT_EQ(w.ui->NumEdit1->text(), QString::number(c.page));
        }
    });
}

TEST(Preview, ZoomItemsSetTheViewerAndGiveTheFocusBack)
{
    int generations = 0;
    Report report = threePageReport(generations);
    preview(report, [&](TF_Preview &w) {
        ReportViewer &v = *w.ui->ppViewer1;
        struct Case { int item; ReportViewer::Zoom zoom; int percent; };
        // Item 2, "Tamanho Normal", and item 7, "100%", both give Percentage at 100. Item 0 comes
        // last because the list opens on it, and setCurrentIndex signals only when the index
        // changes. As the first case it would change nothing; after item 8 it switches back to
        // page width.
        const Case cases[] = {
            {1, ReportViewer::Zoom::WholePage, 0}, {2, ReportViewer::Zoom::Percentage, 100},
            {3, ReportViewer::Zoom::Percentage, 10}, {4, ReportViewer::Zoom::Percentage, 25},
            {5, ReportViewer::Zoom::Percentage, 50}, {6, ReportViewer::Zoom::Percentage, 75},
            {7, ReportViewer::Zoom::Percentage, 100}, {8, ReportViewer::Zoom::Percentage, 150},
            {0, ReportViewer::Zoom::PageWidth, 0},
        };
        for (const Case &c : cases) {
            w.ui->AdrockComboBox1->setFocus();
            w.ui->AdrockComboBox1->setCurrentIndex(c.item);
            EXPECT_EQ(v.zoomSetting(), c.zoom) << c.item;
            // WholePage and PageWidth carry percent 0, so no percentage is checked for them.
            if (c.percent) {
                EXPECT_EQ(v.zoomPercentage(), c.percent) << c.item;
            }
            // After each choice the focus returns to the page field, even though the list held it
            // when the index changed.
            EXPECT_TRUE(w.ui->NumEdit1->hasFocus()) << c.item;
        }
        // The menu's "Zoom" focuses the list, "Ir para página ..." the page field.
        w.Zoom1->trigger();
        EXPECT_TRUE(w.ui->AdrockComboBox1->hasFocus());
        w.IrParaPagina1->trigger();
        EXPECT_TRUE(w.ui->NumEdit1->hasFocus());
        // "Sair" closes the window.
        w.Sair1->trigger();
        EXPECT_FALSE(w.isVisible());
    });
}

TEST(Preview, PrintsThroughThePrinterDialogToReportPdfInTheDocumentsFolder)
{
    // HOME is pointed at an empty temporary folder, so defaultPdfPath is read off the Documents
    // folder made there rather than the user's own. ASSERTs inside the handlers below only leave
    // their lambdas, so the old HOME is still put back.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    const QString expected = QDir(home.path()).filePath(QStringLiteral("Documents/Report.pdf"));
    EXPECT_EQ(defaultPdfPath(), expected);

    int generations = 0;
    Report report = threePageReport(generations);
    preview(report, [&](TF_Preview &w) {
        // A second set of scripted boxes, made inside the shown preview, answers the print dialog
        // that B_Imprime opens. That dialog is named PrintDialog and must be a QPrintDialog.
        zerva::test::ScriptedMessages boxes;
        QString offered;
        boxes.expectModal(QStringLiteral("PrintDialog"), [&](QDialog *d) {
            auto *dialog = qobject_cast<QPrintDialog *>(d);
            ASSERT_NE(dialog, nullptr);
            // With a PDF printer the output file is whatever the window offered, so offered checks
            // the window's default. With a native printer the test sets the file itself, and
            // offered then only confirms that setting.
            if (dialog->printer()->outputFormat() == QPrinter::NativeFormat)
                dialog->printer()->setOutputFileName(expected);   // a machine with a printer
            offered = dialog->printer()->outputFileName();
            dialog->accept();
        });
        w.ui->B_Imprime->click();
        EXPECT_EQ(offered, expected);
    });
    qputenv("HOME", oldHome);
    // The PDF is read after the window has closed. It must have three pages, the second holding
    // just its group header text, and beforePrint must still have counted once, so printing reused
    // the pages built on opening.
    const QStringList pages = zerva::test::pdfPages(expected);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(zerva::test::pageLines(pages[1]), QStringList({"Segundo grupo"}));
    EXPECT_EQ(generations, 1) << "printing prints the pages already generated";
}

TEST(Preview, TextsFollowTheLanguage)
{
    zerva::i18n::LanguageDispatcher dispatcher;
    // One window serves all the languages, so its texts must change whenever the active language
    // changes, not only when the window is built.
    TF_Preview w;
    struct Case { zerva::i18n::Language lang; QStringList texts; };
    const Case cases[] = {
        {zerva::i18n::English, {"Preview", "&Print", "Page Width", "Normal Size", "Go to page ...", "Page 1 of 2"}},
        {zerva::i18n::Spanish, {"Vista previa", "&Imprimir", QString::fromUtf8("Ancho de página"), QString::fromUtf8("Tamaño normal"),
                                QString::fromUtf8("Ir a página ..."), QString::fromUtf8("Página 1 de 2")}},
        {zerva::i18n::Portuguese, {QString::fromUtf8("Visualização"), "&Imprime", QString::fromUtf8("Largura da Página"),
                                   "Tamanho Normal", QString::fromUtf8("Ir para página ..."),
                                   QString::fromUtf8("Página 1 de 2")}},
    };
    for (const Case &c : cases) {
        dispatcher.setActiveLanguage(c.lang);
        // Items 0 and 2 of the zoom list are the page-width and normal-size entries. The status
        // line is checked through the translation of its format in the zerva::report context,
        // filled with 1 and 2.
        const QStringList texts = {w.windowTitle(), w.ui->B_Imprime->text(), w.ui->AdrockComboBox1->itemText(0),
                                   w.ui->AdrockComboBox1->itemText(2), w.IrParaPagina1->text(),
                                   QCoreApplication::translate("zerva::report", "Página %1 de %2").arg(1).arg(2)};
        EXPECT_EQ(texts, c.texts);
    }
}
