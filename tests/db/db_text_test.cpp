// The routines of U_ZERVA that need no database: text replacement, optional SQL sections,
// the look-up statement's shape, the conditional, and running an outside program.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>
#include "db/U_ZERVA.h"
#include "framework/FormStatements.h"
#include "platform/data/Query.h"
#include <gtest/gtest.h>

namespace zerva::test {
namespace {

using namespace zerva::db;

// Each row is a call and its expected result, so the rule is read from the rows. For example,
// "::::A" with "::" replaced by ":" gives "::A": the two separate matches each shrink to one
// colon, and the result does not collapse any further.
TEST(SubstituiTexto, Cases)
{
    // The strings are UTF-8 and pass through QString::fromUtf8, so the accented row is compared as
    // characters rather than bytes.
    struct Case {
        const char *text, *searched, *replacement, *expected;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},            // the replacement is never scanned again
        {"abcabc", "bc", "", "aa"},
        {"abc", "", "x", "abc"},                 // nothing searched: unchanged
        {"::A :B", ":", "::", "::::A ::B"},
        {"::::A", "::", ":", "::A"},
        {"Abc abc", "a", "X", "Abc Xbc"},         // case matters
        {"", "a", "b", ""},
        {"xyz", "xyz", "1", "1"},
        {"ação ação", "ção", "cao", "acao acao"},
    };
    // The message names the text and the searched string, so a failure shows which row broke.
    for (const Case &c : cases)
        EXPECT_EQ(SubstituiTexto(QString::fromUtf8(c.text), QString::fromUtf8(c.searched), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.searched;
}

// The tracked-lot browser's GTA query, as the browser reads it.
QString mainTableText()
{
    return forms::formStatement(QStringLiteral("U_LotesRastreadosD7"), QStringLiteral("MainTable")).join(QLatin1Char('\n'));
}

// Switching a section off and back on must give back the exact stored text and its parameters,
// whatever the order of the names.
TEST(AtivaTrechosSQL, GtaQueryRoundTrip)
{
    const QString original = mainTableText();
    // This guards the premise: if the stored query lacked the section, every later check would
    // pass without testing anything.
    ASSERT_TRUE(original.contains(QStringLiteral("/*P_DATA_ABATE(I)*/")));
    data::Query q;
    q.setSqlText(original);
    // setSqlText takes its parameters from the text, so DATA and NUMERO_DIA exist only because
    // ":NAME" appears in it.
    ASSERT_NE(q.findParam(QStringLiteral("DATA")), nullptr);
    ASSERT_NE(q.findParam(QStringLiteral("NUMERO_DIA")), nullptr);

    AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE")}, false);
    const QString off = q.sqlText();
    EXPECT_FALSE(off.contains(QStringLiteral("/*P_DATA_ABATE(I)*/")));
    EXPECT_FALSE(off.contains(QStringLiteral("/*P_DATA_ABATE(F)*/")));
    // The closing marker is searched from open + 1 so that the one found is the section's own end.
    const qsizetype open = off.indexOf(QStringLiteral("/*P_DATA_ABATE(R)\n"));
    const qsizetype close = off.indexOf(QStringLiteral("P_DATA_ABATE(R)*/"), open + 1);
    ASSERT_GE(open, 0);
    ASSERT_GT(close, open);
    const QString section = off.mid(open, close - open);
    EXPECT_TRUE(section.contains(QStringLiteral("lo.DATA = ::DATA)")));
    // Inside the section, ":DATA" must appear only in doubled form; a single colon would still
    // make DATA a parameter.
    EXPECT_FALSE(section.contains(QStringLiteral(" :DATA")));
    // DATA is used only inside the section, so it is gone, while NUMERO_DIA and EMPRESA, used
    // outside it, stay.
    EXPECT_EQ(q.findParam(QStringLiteral("DATA")), nullptr);
    EXPECT_NE(q.findParam(QStringLiteral("NUMERO_DIA")), nullptr);
    EXPECT_NE(q.findParam(QStringLiteral("EMPRESA")), nullptr);
    // Outside the section nothing changed.
    EXPECT_EQ(off.left(open), original.left(open));
    // The NUMERO_DIA section stays active, because only P_DATA_ABATE was named.
    EXPECT_TRUE(off.contains(QStringLiteral("WHERE D.NUMERO_DIA = :NUMERO_DIA)")));

    // Off again: nothing changes.
    AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE")}, false);
    // Switching off a section that is already off leaves the text unchanged.
    EXPECT_EQ(q.sqlText(), off);

    // Switching on reverses every step: the markers return to (I)/(F), doubled colons are halved,
    // and DATA is a parameter again.
    AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE")}, true);
    EXPECT_EQ(q.sqlText(), original);
    EXPECT_NE(q.findParam(QStringLiteral("DATA")), nullptr);

    // On again: nothing changes.
    AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE"), QStringLiteral("P_NUMERO_DIA")}, true);
    // P_NUMERO_DIA is already on, so naming it as well changes nothing.
    EXPECT_EQ(q.sqlText(), original);

    // Both off and back in the browser's way: the text is as stored.
    AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE"), QStringLiteral("P_NUMERO_DIA")}, false);
    EXPECT_EQ(q.findParam(QStringLiteral("NUMERO_DIA")), nullptr);
    // With both sections off, only one parameter from outside them remains.
    EXPECT_EQ(q.paramCount(), 1);
    // The names are given in the reverse order on purpose; the result must still be the stored
    // text.
    AtivaTrechosSQL(q, {QStringLiteral("P_NUMERO_DIA"), QStringLiteral("P_DATA_ABATE")}, true);
    EXPECT_EQ(q.sqlText(), original);
}

// Every section called S is handled, not only the first, and T is left alone. All colons in an S
// section are doubled, including the one in the literal 'x:y', while X::text outside any section
// keeps its two colons.
TEST(AtivaTrechosSQL, EverySectionOfTheNameAndLiteralColons)
{
    const QString on = QStringLiteral(
        "SELECT X::text FROM T WHERE 1 = 1\n"
        "/*S(I)*/ AND A = :A AND B = 'x:y' /*S(F)*/\n"
        "/*T(I)*/ AND C = :C /*T(F)*/\n"
        "/*S(I)*/ AND D = :D /*S(F)*/");
    data::Query q;
    q.setSqlText(on);
    AtivaTrechosSQL(q, {QStringLiteral("S")}, false);
    EXPECT_EQ(q.sqlText(), QStringLiteral("SELECT X::text FROM T WHERE 1 = 1\n"
                                          "/*S(R) AND A = ::A AND B = 'x::y' S(R)*/\n"
                                          "/*T(I)*/ AND C = :C /*T(F)*/\n"
                                          "/*S(R) AND D = ::D S(R)*/"));
    AtivaTrechosSQL(q, {QStringLiteral("S")}, true);
    EXPECT_EQ(q.sqlText(), on);
}

// The closing marker comes before any opening one; switching on must end and leave the text as it
// was.
TEST(AtivaTrechosSQL, StrayClosingMarkerDoesNotHang)
{
    const QString text = QStringLiteral("SELECT 1 FROM DUAL S(R)*/ WHERE 1 = 1 /*S(R) AND A = ::A");
    data::Query q;
    q.setSqlText(text);
    AtivaTrechosSQL(q, {QStringLiteral("S")}, true);
    EXPECT_EQ(q.sqlText(), text);
}

// The statement is SELECT field FROM table WHERE key = :1. A non-empty filter adds a second line,
// "AND (filter)"; the parentheses keep the OR inside it.
TEST(BuscaValor, StatementShape)
{
    EXPECT_EQ(detail::buscaSql(QStringLiteral("zerva_mat.estado"), QStringLiteral("UF"), QStringLiteral("UF"), QString()),
              QStringList{QStringLiteral("SELECT UF FROM zerva_mat.estado WHERE UF = :1")});
    EXPECT_EQ(detail::buscaSql(QStringLiteral("ZERVA_PEC.GTA G"), QStringLiteral("G.NUMERO_GTA"), QStringLiteral("G.ID_GTA"),
                               QStringLiteral("G.FECHADO = 0 OR G.FECHADO IS NULL")),
              (QStringList{QStringLiteral("SELECT G.NUMERO_GTA FROM ZERVA_PEC.GTA G WHERE G.ID_GTA = :1"),
                           QStringLiteral("AND (G.FECHADO = 0 OR G.FECHADO IS NULL)")}));
}

// The result is the second argument when the condition holds and the third otherwise. Ints act as
// the condition, and a null QVariant comes back null.
TEST(Condicional, ChoosesAndCopies)
{
    EXPECT_EQ(Condicional(true, QStringLiteral("DESC"), QStringLiteral("ASC")).toString(), QStringLiteral("DESC"));
    EXPECT_EQ(Condicional(false, QStringLiteral("DESC"), QStringLiteral("ASC")).toString(), QStringLiteral("ASC"));
    EXPECT_EQ(Condicional(1, 10, 20).toInt(), 10);
    EXPECT_EQ(Condicional(0, 10, 20).toInt(), 20);
    EXPECT_TRUE(Condicional(true, QVariant(), 1).isNull());
}

// Double quotes group and honour \" but keep other backslashes (a\b). Single quotes are literal,
// and quoted parts next to each other join ('it''s' gives its). Outside quotes a backslash escapes
// a blank. Empty quotes give empty words. $, * and ; are not expanded, and an empty line gives no
// words.
TEST(ExecutaEAguarda, SplitsLikeAShell)
{
    struct Case {
        const char *line;
        QStringList words;
    } cases[] = {
        {"\"/opt/zerva host/Pdf2Txt.exe\" \"/tmp/a b.pdf\" \"/tmp/a b.txt\" S Animais 1 15",
         {"/opt/zerva host/Pdf2Txt.exe", "/tmp/a b.pdf", "/tmp/a b.txt", "S", "Animais", "1", "15"}},
        {"  a   b\tc  ", {"a", "b", "c"}},
        {"'it''s' \"say \\\"hi\\\"\" \"a\\b\" x\\ y", {"its", "say \"hi\"", "a\\b", "x y"}},
        {"\"\" ''", {"", ""}},
        {"$HOME *.pdf a;b", {"$HOME", "*.pdf", "a;b"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detail::splitCommandLine(QString::fromUtf8(c.line)), c.words) << c.line;
}

// The child touches the file only after sleeping 0.3 s, so the file exists only if the call waited
// for it to end.
TEST(ExecutaEAguarda, WaitsForTheProcess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The blank in the name checks that a quoted argument reaches the child whole.
    const QString file = dir.filePath(QStringLiteral("feito 1"));
    // Quotes group an argument with blanks, as a shell would, without any shell between.
    ExecutaEAguarda(QStringLiteral("/bin/sh -c \"sleep 0.3; touch '%1'\"").arg(file));
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST(ExecutaEAguarda, NoShellInterpretsTheLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("x"));
    // Without a shell, ';' and '>' are plain arguments of echo.
    ExecutaEAguarda(QStringLiteral("/bin/echo a ; touch %1 > %1").arg(file));
    // Echo gets ";", "touch", ">" and the path as plain words, so nothing creates the file.
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(ExecutaEAguarda, MissingProgramReturnsAtOnce)
{
    QElapsedTimer timer;
    timer.start();
    ExecutaEAguarda(QStringLiteral("/nonexistent/Pdf2Txt.exe a.pdf a.txt"));
    ExecutaEAguarda(QString());
    // The 5 s limit shows that neither a missing program nor an empty line makes the call wait.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(ExecutaEAguarda, ChildRunsInItsOwnProcessGroupWithoutOurDescriptors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile open(dir.filePath(QStringLiteral("aberto")));
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    const int inheritable = ::dup(open.handle());   // no close-on-exec: the child must not get it
    ASSERT_GE(inheritable, 0);
    const QString out = dir.filePath(QStringLiteral("out"));
    // Field 5 of /proc/$$/stat is the shell's process group, and $$ is its pid. The last part
    // lists the descriptors the shell holds open.
    ExecutaEAguarda(QStringLiteral("/bin/sh -c \"cut -d' ' -f5 /proc/$$/stat > '%1'; echo $$ >> '%1'; ls /proc/$$/fd >> '%1'\"")
                        .arg(out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), lines[1].trimmed());   // group leader: pgid == pid
    QStringList fds = lines.mid(2);
    for (QString &fd : fds)
        fd = fd.trimmed();
    // Standard input, output and error are expected in any child, so they are left out of the
    // check.
    fds.removeAll(QStringLiteral("0"));
    fds.removeAll(QStringLiteral("1"));
    fds.removeAll(QStringLiteral("2"));
    // The shell's own redirection to the output file is the only other one allowed.
    EXPECT_FALSE(fds.contains(QString::number(inheritable))) << fds.join(QLatin1Char(' ')).toStdString();
    EXPECT_LE(fds.size(), 1) << fds.join(QLatin1Char(' ')).toStdString();
    ::close(inheritable);
}

} // namespace
} // namespace zerva::test
