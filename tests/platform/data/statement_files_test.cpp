// The statement files of the tree (every *.sql made of "-- [Component]" texts), against the
// parameter scan's classic rule: comments are not special, so an apostrophe or a double quote
// inside a comment opens a literal for the scan, which then misses every later :PARAM of the
// statement (and the engine is sent placeholders nobody binds). Such a comment must not be
// written; this test finds it in any statement file, new ones included.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include "platform/data/ParamScan.h"
#include "platform/data/SqlTokenizer.h"

namespace zerva::data {
namespace {

struct Component {
    QString name;
    int firstLine = 0;   // 1-based line of its first text line in the file
    QString text;
};

bool isComponentLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1String("-- [")) && t.endsWith(QLatin1Char(']'));
}

// The components' texts, as the windows read them: the file's heading (before the first
// component) is no statement.
QVector<Component> components(const QString &fileText)
{
    QVector<Component> out;
    const QStringList lines = fileText.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (isComponentLine(lines[i]))
            out.push_back({lines[i].trimmed(), i + 2, {}});
        else if (!out.isEmpty())
            out.last().text += lines[i] + QLatin1Char('\n');
    }
    return out;
}

// Every statement file below the source folder; build folders, hidden folders and the fuzz
// corpora (hostile texts on purpose) are left out.
QStringList statementFiles()
{
    const QDir root(QStringLiteral(ZERVA_SOURCE_DIR));
    QStringList files;
    for (const QString &top : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (top.startsWith(QLatin1String("build")) || top == QLatin1String("fuzz"))
            continue;
        QDirIterator it(root.filePath(top), {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly) && !components(QString::fromUtf8(f.readAll())).isEmpty())
                files << root.relativeFilePath(path);
        }
    }
    files.sort();
    return files;
}

// The comments of a statement that hold a quote, each as "line N: comment".
QStringList quotedComments(const Component &c)
{
    QStringList found;
    for (const sql::Token &t : sql::tokenize(c.text)) {
        if (t.kind != sql::TokKind::LineComment && t.kind != sql::TokKind::BlockComment)
            continue;
        const QString comment = c.text.mid(t.pos, t.len);
        if (comment.contains(QLatin1Char('\'')) || comment.contains(QLatin1Char('"')))
            found << QStringLiteral("line %1: %2")
                         .arg(c.firstLine + int(c.text.left(t.pos).count(QLatin1Char('\n'))))
                         .arg(comment);
    }
    return found;
}

TEST(StatementFiles, NoCommentHoldsAQuote)
{
    const QStringList files = statementFiles();
    // The tree's windows and lot operations have their statements in files: finding none
    // means the walk is wrong, not that all is well.
    ASSERT_TRUE(files.contains(QStringLiteral("forms/U_LotesRastreadosD7.sql"))) << files.join(' ').toStdString();
    ASSERT_TRUE(files.contains(QStringLiteral("lots/DesclassificacaoDia.sql"))) << files.join(' ').toStdString();
    for (const QString &file : files) {
        QFile f(QDir(QStringLiteral(ZERVA_SOURCE_DIR)).filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        for (const Component &c : components(QString::fromUtf8(f.readAll()))) {
            const QStringList bad = quotedComments(c);
            EXPECT_TRUE(bad.isEmpty()) << file.toStdString() << " " << c.name.toStdString()
                                       << ": a quote in a comment hides the later parameters from the scan; "
                                          "reword the comment\n  "
                                       << bad.join(QStringLiteral("\n  ")).toStdString();
        }
    }
}

// What the check guards against, on the scan itself: the same statement with and without
// the apostrophe in its comment.
TEST(StatementFiles, AQuoteInACommentHidesTheLaterParameters)
{
    const QString withQuote = QStringLiteral("select 1 -- the clerk's lot\n from t where a = :A and b = :B");
    const QString without = QStringLiteral("select 1 -- the lot of the clerk\n from t where a = :A and b = :B");
    EXPECT_EQ(scanParams(withQuote).names, QStringList());
    EXPECT_EQ(scanParams(without).names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(quotedComments({QStringLiteral("-- [X]"), 1, withQuote}),
              QStringList{QStringLiteral("line 1: -- the clerk's lot")});
    EXPECT_EQ(quotedComments({QStringLiteral("-- [X]"), 1, without}), QStringList());
}

} // namespace
} // namespace zerva::data
