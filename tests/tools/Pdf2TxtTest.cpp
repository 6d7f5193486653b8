// The pre-summary converter run as the module runs it, as a process: the sample PDF and PDFs
// of other makers give their text lines back, and input it cannot read or that holds no
// animal line gives a message, a failing exit status and no text file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include "tests/support/FileContents.h"
#include <gtest/gtest.h>

namespace {

struct Resultado {
    int status = -1;
    QString err;
    QString out;
};

Resultado pdf2txt(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(PDF2TXT_EXE), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    Resultado r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromUtf8(p.readAllStandardError());
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

QStringList moduleLine(const QString &pdf, const QString &txt)
{
    return {pdf, txt, QStringLiteral("S"), QStringLiteral("Animais"), QStringLiteral("1"), QStringLiteral("15")};
}

QString textOf(const QString &path)
{
    return QString::fromUtf8(zerva::test::fileContents(path));
}

TEST(Pdf2Txt, SamplePdfGivesItsPrintedLinesBack)
{
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("presumario.txt"));
    const Resultado r = pdf2txt(moduleLine(QStringLiteral(SAMPLES_DIR "/presumario.pdf"), txt));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    // Headings and the line of another length as printed, over two pages; the line the
    // sample prints two columns right has its DIA at column 1 like the others.
    EXPECT_EQ(textOf(txt).toStdString(), textOf(QStringLiteral(FIXTURES_DIR "/presumario-convertido.txt")).toStdString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
              QStringList{QStringLiteral("presumario.txt")});
}

// PDFs drawn by other makers (ghostscript from hand-written PostScript, groff): every one
// gives the listing's lines in the columns the import reads, whatever its type or turn.
TEST(Pdf2Txt, PdfsOfOtherMakersGiveTheLinesInTheImportsColumns)
{
    struct Case { const char *pdf; const char *expected; } cases[] = {
        {"helvetica.pdf", "listing.txt"},     // proportional type, columns made of blanks
        {"times-wide.pdf", "listing.txt"},    // widened word spacing, larger headings
        {"justified.pdf", "listing.txt"},     // each line's blanks widened by its own amount
        {"groff-times.pdf", "listing.txt"},   // groff's Times
        {"rotate-90.pdf", "listing.txt"},     // the page turned by its /Rotate attribute
        {"rotate-180.pdf", "listing.txt"},
        {"rotate-270.pdf", "listing.txt"},
        {"drawn-90.pdf", "listing.txt"},      // text drawn turned on a portrait page
        {"drawn-270.pdf", "listing.txt"},
        {"shifted.pdf", "shifted.txt"},       // lines and a page printed one or two columns right
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString txt = dir.filePath(QStringLiteral("saida.txt"));
        const Resultado r = pdf2txt(moduleLine(QStringLiteral(PDF_FIXTURES_DIR "/") + QLatin1String(c.pdf), txt));
        EXPECT_EQ(r.status, 0) << c.pdf << ": " << r.err.toStdString();
        EXPECT_EQ(textOf(txt).toStdString(), textOf(QStringLiteral(PDF_FIXTURES_DIR "/") + QLatin1String(c.expected)).toStdString())
            << c.pdf;
    }
}

// KEYCOLUMN places the key fields, and the lines placed by them follow.
TEST(Pdf2Txt, TheKeyFieldStandsAtTheKeyColumn)
{
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("coluna.txt"));
    const Resultado r = pdf2txt({QStringLiteral(PDF_FIXTURES_DIR "/shifted.pdf"), txt, QStringLiteral("S"),
                                 QStringLiteral("Animais"), QStringLiteral("3"), QStringLiteral("15")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringList expected = textOf(QStringLiteral(PDF_FIXTURES_DIR "/shifted.txt")).split(QLatin1Char('\n'));
    for (QString &line : expected)
        if (!line.isEmpty())
            line.prepend(QStringLiteral("  "));
    EXPECT_EQ(textOf(txt).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// A PDF that gives no animal line must not pass for an empty pre-summary: a message, a
// failing exit status, no text file, and an earlier one left as it was.
TEST(Pdf2Txt, APdfWithoutAnimalLinesEndsWithAMessageAndNoTextFile)
{
    struct Case { const char *pdf; const char *keyWidth; const char *message; } cases[] = {
        {"blank.pdf", "15", "the PDF has no text (blank or scanned pages)"},
        {"scanned.pdf", "15", "the PDF has no text (blank or scanned pages)"},
        {"helvetica.pdf", "14", "no line starts with a key field of 14 digits"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString pdf = QStringLiteral(PDF_FIXTURES_DIR "/") + QLatin1String(c.pdf);
        const QString txt = dir.filePath(QStringLiteral("saida.txt"));
        const Resultado r = pdf2txt({pdf, txt, QStringLiteral("S"), QStringLiteral("Animais"), QStringLiteral("1"),
                                     QLatin1String(c.keyWidth)});
        EXPECT_EQ(r.status, 1) << c.pdf;
        EXPECT_EQ(r.err, QStringLiteral("Pdf2Txt.exe: %1: %2\n").arg(pdf, QLatin1String(c.message))) << c.pdf;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << c.pdf;
    }
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("anterior.txt"));
    zerva::test::writeFile(txt, QByteArrayLiteral("anterior\n"));
    EXPECT_EQ(pdf2txt(moduleLine(QStringLiteral(PDF_FIXTURES_DIR "/blank.pdf"), txt)).status, 1);
    EXPECT_EQ(zerva::test::fileContents(txt), QByteArrayLiteral("anterior\n"));
}

// Links planted in the text file's folder never turn the write onto another file: not at the
// side file's name, and not at the text file's own name (which is replaced, not written through).
TEST(Pdf2Txt, PlantedLinksDoNotRedirectTheWrite)
{
    QTemporaryDir dir;
    QTemporaryDir other;
    const QString victim = other.filePath(QStringLiteral("alheio.txt"));
    zerva::test::writeFile(victim, QByteArrayLiteral("intocado\n"));
    const QString txt = dir.filePath(QStringLiteral("presumario.txt"));
    for (const QString &planted : {txt + QStringLiteral(".part"), txt}) {
        SCOPED_TRACE(planted.toStdString());
        QFile::remove(txt);
        ASSERT_TRUE(QFile::link(victim, planted));
        const Resultado r = pdf2txt(moduleLine(QStringLiteral(PDF_FIXTURES_DIR "/shifted.pdf"), txt));
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(zerva::test::fileContents(victim), QByteArrayLiteral("intocado\n"));
        EXPECT_FALSE(QFileInfo(txt).isSymLink());
        EXPECT_EQ(textOf(txt), textOf(QStringLiteral(PDF_FIXTURES_DIR "/shifted.txt")));
        QFile::remove(txt + QStringLiteral(".part"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("presumario.txt")});
}

TEST(Pdf2Txt, WordsModeJoinsTheWordsWithOneBlank)
{
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("palavras.txt"));
    const Resultado r = pdf2txt({QStringLiteral(SAMPLES_DIR "/presumario.pdf"), txt, QStringLiteral("N"),
                           QStringLiteral("Animais"), QStringLiteral("1"), QStringLiteral("15")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(zerva::test::fileContents(txt)).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[4], QStringLiteral("105509000000011 24 M 15/03/24 NELORE - MS"));
    EXPECT_EQ(lines[9], QStringLiteral("105509000000053 26 M 01/05/24 NELORE - MS"));
}

// A PDF whose encryption needs a password poppler cannot guess.
QByteArray encryptedPdf()
{
    return QByteArrayLiteral(
        "%PDF-1.4\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj\n"
        "4 0 obj << /Filter /Standard /V 1 /R 2 /O <0000000000000000000000000000000000000000000000000000000000000000>"
        " /U <1111111111111111111111111111111111111111111111111111111111111111> /P -4 >> endobj\n"
        "trailer << /Root 1 0 R /Size 5 /Encrypt 4 0 R"
        " /ID [<00112233445566778899AABBCCDDEEFF> <00112233445566778899AABBCCDDEEFF>] >>\n"
        "%%EOF\n");
}

TEST(Pdf2Txt, UnreadableInputEndsWithAMessageAndNoTextFile)
{
    const QByteArray sample = zerva::test::fileContents(QStringLiteral(SAMPLES_DIR "/presumario.pdf"));
    ASSERT_FALSE(sample.isEmpty());
    struct Case { const char *name; QByteArray data; const char *message; } cases[] = {
        {"texto.pdf", QByteArrayLiteral("Animais sem brinco\n105509000000011  24\n"), "not a PDF file, or a damaged one"},
        {"vazio.pdf", QByteArray(), "not a PDF file, or a damaged one"},
        {"cortado.pdf", sample.left(sample.size() / 3), "not a PDF file, or a damaged one"},
        {"cifrado.pdf", encryptedPdf(), "the PDF is encrypted and needs a password"},
        {"ausente.pdf", QByteArray(), "cannot open"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QLatin1String(c.name));
        if (QByteArray(c.name) != "ausente.pdf")
            zerva::test::writeFile(pdf, c.data);
        const QString txt = dir.filePath(QStringLiteral("saida.txt"));
        const Resultado r = pdf2txt(moduleLine(pdf, txt));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("Pdf2Txt.exe: ") + pdf)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).filter(QStringLiteral(".txt")),
                  QStringList()) << c.name;
    }
}

TEST(Pdf2Txt, CommandLineAndHelp)
{
    const Resultado help = pdf2txt({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    for (const char *text : {"S Animais 1 15", "LAYOUT", "HEADING", "KEYCOLUMN", "KEYWIDTH", "encrypted", "Exit status"})
        EXPECT_TRUE(help.out.contains(QLatin1String(text))) << text;
    const Resultado version = pdf2txt({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("Pdf2Txt.exe " ZERVA_VERSION "\n"));
    struct Case { QStringList args; const char *message; } cases[] = {
        {{QStringLiteral("a.pdf")}, "Usage:"},
        {{QStringLiteral("a.pdf"), QStringLiteral("a.txt"), QStringLiteral("X"), QStringLiteral("Animais"),
          QStringLiteral("1"), QStringLiteral("15")}, "the layout must be S or N, not 'X'"},
        {{QStringLiteral("a.pdf"), QStringLiteral("a.txt"), QStringLiteral("S"), QStringLiteral("Animais"),
          QStringLiteral("0"), QStringLiteral("15")}, "the key column must be a whole number from 1 to 1000, not '0'"},
        {{QStringLiteral("a.pdf"), QStringLiteral("a.txt"), QStringLiteral("S"), QStringLiteral("Animais"),
          QStringLiteral("1"), QStringLiteral("15x")}, "the key width must be a whole number from 1 to 1000, not '15x'"},
    };
    for (const Case &c : cases) {
        const Resultado r = pdf2txt(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
}

TEST(Pdf2Txt, AFailedRunLeavesAnExistingTextFileAsItWas)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("quebrado.pdf"));
    zerva::test::writeFile(pdf, QByteArrayLiteral("%PDF-1.4\n%%EOF\n"));
    const QString txt = dir.filePath(QStringLiteral("quebrado.txt"));
    zerva::test::writeFile(txt, QByteArrayLiteral("anterior\n"));
    EXPECT_EQ(pdf2txt(moduleLine(pdf, txt)).status, 1);
    EXPECT_EQ(zerva::test::fileContents(txt), QByteArrayLiteral("anterior\n"));
}

} // namespace
