/*
 * Tests GridLocalizer, which reads a file of named language sections holding key=value texts,
 * selects one section by its index, and answers each key from that section or from the built-in
 * text the caller passes. The shared sample has three sections with CRLF line ends, blanks around
 * '=', a quoted value, ';' and '#' comment lines, and a key that the second section lacks.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/i18n/GridLocalizer.h"

using zerva::i18n::GridLocalizer;

namespace {

const char *const kThreeLanguages =
    "; grid texts\n"
    "[Portuguese]\n"
    "GridNoData=<Sem dados>\n"
    "SortAscending=\"Crescente\"\n"
    "[Español]\r\n"
    "GridNoData = <Sin datos> \r\n"
    "# not translated here: SortAscending\r\n"
    "[English]\n"
    "GridNoData=<No data>\n";

} // namespace

TEST(GridLocalizer, TheHostsFileSelectsTheSecondLanguageOfItsList)
{
    struct Case {
        const char *what;
        const char *text;
        int selected;               // -1: built-in texts
        const char *noData;
    };
    const Case cases[] = {
        {"three languages", kThreeLanguages, 1, "<Sin datos>"},
        {"one language: the last one", "[Portuguese]\nGridNoData=<Sem dados>\n", 0, "<Sem dados>"},
        {"no language at all", "; empty\nGridNoData=<orphan>\n", -1, "<No data to display>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(GridLocalizer::fileName());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        GridLocalizer localizer;
        ASSERT_TRUE(localizer.load(path));
        // Asking for index 1 when there are fewer sections selects the last one. When there are
        // none, it selects -1 and every key keeps its built-in text, because a key above any
        // section is not read.
        localizer.selectLanguage(1);
        EXPECT_EQ(localizer.selectedLanguage(), c.selected);
        EXPECT_EQ(localizer.text("GridNoData", "<No data to display>"), QString::fromUtf8(c.noData));
    }
}

TEST(GridLocalizer, MissingTextsAndFilesKeepTheBuiltInTexts)
{
    GridLocalizer localizer;
    EXPECT_FALSE(localizer.load("/nonexistent/traducaodevexpress.ini"));
    EXPECT_FALSE(localizer.active());
    EXPECT_EQ(localizer.text("GridNoData", "<No data>"), "<No data>");

    localizer.loadText(QString::fromUtf8(kThreeLanguages));
    EXPECT_EQ(localizer.languages(), QStringList({"Portuguese", "Español", "English"}));
    localizer.selectLanguage(1);
    // The selected section lacks SortAscending, so the built-in text comes back rather than the
    // first section's value.
    EXPECT_EQ(localizer.text("SortAscending", "Sort Ascending"), "Sort Ascending");
    localizer.selectLanguage(0);
    EXPECT_EQ(localizer.text("SortAscending", "Sort Ascending"), "Crescente");
    // An index past the end selects the last section, which is index 2 of three.
    localizer.selectLanguage(9);
    EXPECT_EQ(localizer.selectedLanguage(), 2);
}

TEST(GridLocalizer, ReadsOlderFilesWrittenInWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes are not valid UTF-8, and the names expected below show they are read in the
    // single-byte encoding.
    f.write("[Portugu\xeas]\nGridNoData=<Sem informa\xe7\xf5\x65s>\n[Espa\xf1ol]\nGridNoData=<Informaci\xf3n>\n");
    f.close();
    GridLocalizer localizer;
    QSignalSpy changed(&localizer, &GridLocalizer::changed);
    ASSERT_TRUE(localizer.load(path));
    localizer.selectLanguage(1);
    EXPECT_EQ(localizer.languages(), QStringList({"Português", "Español"}));
    EXPECT_EQ(localizer.text("GridNoData", ""), "<Información>");
    // The count covers at least one change signalled for the load and one for the selection.
    EXPECT_GE(changed.count(), 2);
}

TEST(GridLocalizer, TheHostsFileIsBesideTheExecutable)
{
    EXPECT_EQ(GridLocalizer::hostFilePath(),
              QDir(QCoreApplication::applicationDirPath()).filePath("traducaodevexpress.ini"));
}
