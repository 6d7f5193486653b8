// The chosen pre-summary file and its conversion: the converter's files looked for in the
// host's folder, the command line the module starts, and the real converter run through it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "lots/ConversaoPreSumario.h"
#include "tests/lots/ConversorFalso.h"
#include "db/U_ZERVA.h"
#include "platform/data/Errors.h"
#include "tests/support/FileContents.h"
#include <gtest/gtest.h>

namespace zerva::lots {
namespace {

// verificaConversor checks for the converter before its library: each check throws an Exception
// naming the missing file and the host folder with a '/' at the end, so one missing file at a time
// shows which check ran first.
TEST(ConversaoPreSumario, TheConverterAndItsLibraryMustBeInTheHostsFolder)
{
    QTemporaryDir host;
    const QString pasta = host.path() + QLatin1Char('/');
    // Checked for a text file too, though it is not converted.
    const ConversaoPreSumario c(host.path(), QStringLiteral("/tmp/lista.txt"));
    // A ".txt" choice needs no conversion, yet verificaConversor still demands both files, as the
    // two throws below show.
    EXPECT_FALSE(c.precisaConverter());
    try {
        c.verificaConversor();
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Atenção arquivo Pdf2Txt.exe não localizado em ") + pasta);
    }
    // A file holding "x" gets past the first check, so only its presence is tested here.
    test::writeFile(pasta + QStringLiteral("Pdf2Txt.exe"), "x");
    try {
        c.verificaConversor();
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Atenção arquivo PDFtext.dll não localizado em ") + pasta);
    }
    test::writeFile(pasta + QStringLiteral("PDFtext.dll"), "x");
    EXPECT_NO_THROW(c.verificaConversor());
}

TEST(ConversaoPreSumario, FilesAndCommandLine)
{
    // The extension is upper case and the path holds accents and a space, to test both the
    // renaming and the quoting.
    const ConversaoPreSumario c(QStringLiteral("/opt/zerva/bin"), QStringLiteral("/home/ana/Pré Sumário.PDF"));
    EXPECT_TRUE(c.precisaConverter());
    EXPECT_EQ(c.conversor(), QStringLiteral("/opt/zerva/bin/Pdf2Txt.exe"));
    // Only the extension changes, to lower-case ".txt": folder, accents and space stay as chosen.
    EXPECT_EQ(c.arquivoTexto(), QStringLiteral("/home/ana/Pré Sumário.txt"));
    // Each of the three paths is double-quoted, and the fixed arguments S Animais 1 15 follow, all
    // separated by single spaces.
    EXPECT_EQ(c.linhaDeComando(), QStringLiteral("\"/opt/zerva/bin/Pdf2Txt.exe\" \"/home/ana/Pré Sumário.PDF\" "
                                                 "\"/home/ana/Pré Sumário.txt\" S Animais 1 15"));
    // The full converter, PDF and text paths, each followed by '\r', come before the cancel
    // notice, which names only the text file's name without its folder.
    EXPECT_EQ(c.mensagemSemArquivo(), QStringLiteral("/opt/zerva/bin/Pdf2Txt.exe\r/home/ana/Pré Sumário.PDF\r"
                                                     "/home/ana/Pré Sumário.txt\rOPERAÇÃO CANCELADA! Falha na geração "
                                                     "do Arquivo (Pré Sumário.txt) ou Arquivo inexistente."));
    // The read-failure message uses the PDF's file name, then "\r\n" and the reason passed in,
    // unchanged.
    EXPECT_EQ(c.mensagemFalhaLeitura(QStringLiteral("sem memória")),
              QStringLiteral("Falha na leitura do Arquivo (Pré Sumário.PDF)\r\nsem memória"));
    // A file name never becomes more arguments, whatever it holds.
    const QString estranho = QStringLiteral("/tmp/a\" \"b $HOME `x` \\c.pdf");
    const ConversaoPreSumario e(QStringLiteral("/opt/zerva/bin"), estranho);
    // Quotes, spaces, $, backticks and a backslash in the name must all survive: splitCommandLine
    // has to give back exactly seven arguments, with the PDF path intact and the text path
    // differing only in its extension.
    EXPECT_EQ(db::detail::splitCommandLine(e.linhaDeComando()),
              (QStringList{QStringLiteral("/opt/zerva/bin/Pdf2Txt.exe"), estranho,
                           QStringLiteral("/tmp/a\" \"b $HOME `x` \\c.txt"), QStringLiteral("S"), QStringLiteral("Animais"),
                           QStringLiteral("1"), QStringLiteral("15")}));
}

TEST(ConversaoPreSumario, AnyFileButAPdfIsReadUnderTheNameTheClerkPicked)
{
    // Only a ".pdf" extension, in any case, is swapped for ".txt"; ".TXT", ".Txt" and a name with
    // no extension are read under the picked name itself.
    const struct {
        const char *escolhido, *texto;
    } casos[] = {
        {"/home/ana/LISTA.TXT", "/home/ana/LISTA.TXT"},
        {"/home/ana/Lista.Txt", "/home/ana/Lista.Txt"},
        {"/home/ana/lista", "/home/ana/lista"},
        {"/home/ana/lista.pdf", "/home/ana/lista.txt"},
        {"/home/ana/LISTA.PDF", "/home/ana/LISTA.txt"},
    };
    for (const auto &c : casos) {
        const ConversaoPreSumario conversao(QStringLiteral("/opt/zerva/bin"), QString::fromUtf8(c.escolhido));
        EXPECT_EQ(conversao.arquivoTexto(), QString::fromUtf8(c.texto)) << c.escolhido;
    }
}

// Starts the converter for the PDF and waits for it.
std::unique_ptr<QProcess> converte(const ConversaoPreSumario &c)
{
    // The caller owns the returned process; -1 waits with no timeout.
    auto processo = c.iniciaConversor();
    processo->waitForFinished(-1);
    return processo;
}

TEST(ConversaoPreSumario, RunsTheConverterBesideTheHost)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pré sumário.pdf"));
    // The copy gets a name with accents and a space, so the real converter is run through the same
    // quoting.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SAMPLES_DIR "/presumario.pdf"), pdf));
    const ConversaoPreSumario c(QStringLiteral(CONVERTER_DIR), pdf);
    ASSERT_NO_THROW(c.verificaConversor());
    // A stale text file is written first, so the check below passes only if the converter replaced
    // it with the expected output.
    test::writeFile(c.arquivoTexto(), "de antes\n");
    EXPECT_TRUE(c.conversaoGerouTexto(*converte(c)));
    EXPECT_EQ(test::fileContents(c.arquivoTexto()), test::fileContents(QStringLiteral(FIXTURES_DIR "/presumario-convertido.txt")));

    // A PDF the converter cannot read leaves no text file, not the one from before.
    test::writeFile(pdf, "não é um PDF");
    test::writeFile(c.arquivoTexto(), "de antes\n");
    EXPECT_FALSE(c.conversaoGerouTexto(*converte(c)));
    // After a failed conversion the stale file must not survive, so it cannot be read as this
    // PDF's text.
    EXPECT_FALSE(QFile::exists(c.arquivoTexto()));
}

// Only exit 0 with a text file counts as converted. Exit 1 counts as failed even with a file, and
// its stderr is appended after "\r\n"; a kill -9 appends nothing.
TEST(ConversaoPreSumario, AConverterThatEndsWithAnErrorGaveNoTextFileWhateverItLeft)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    // The fake converter never reads the PDF, so any content will do.
    test::writeFile(pdf, "%PDF");
    const struct {
        const char *caso;
        QByteArray script;
        bool gerou;
        QString depoisDaMensagem;
    } casos[] = {
        {"exit 0 with a text file", "echo x > \"$2\"", true, QString()},
        {"exit 0 without one", "exit 0", false, QString()},
        {"exit 1 with a text file", "echo x > \"$2\"; echo \"Pdf2Txt.exe: $1: no animal line\" >&2; exit 1", false,
         QStringLiteral("\r\nPdf2Txt.exe: %1: no animal line").arg(pdf)},
        {"killed", "echo x > \"$2\"; kill -9 $$", false, QString()},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each case gets its own temporary host folder and script, removed when the iteration
        // ends.
        const test::ConversorFalso conversor(caso.script);
        const ConversaoPreSumario c(conversor.pasta(), pdf);
        const auto processo = converte(c);
        EXPECT_EQ(c.conversaoGerouTexto(*processo), caso.gerou);
        if (!caso.gerou) {
            EXPECT_EQ(c.mensagemConversaoFalhou(*processo), c.mensagemSemArquivo() + caso.depoisDaMensagem);
        }
    }
}

// With exec the shell itself becomes the sleeper, so interrompe must stop it before returning:
// NotRunning and CrashExit right after the call.
TEST(ConversaoPreSumario, AConverterThatHangsIsKilled)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    test::writeFile(pdf, "%PDF");
    const test::ConversorFalso conversor("exec sleep infinity");
    const ConversaoPreSumario c(conversor.pasta(), pdf);
    // No waitForFinished here, unlike converte, so the process is still running when interrompe is
    // called.
    const auto processo = c.iniciaConversor();
    ASSERT_EQ(processo->state(), QProcess::Running);
    ConversaoPreSumario::interrompe(*processo);
    EXPECT_EQ(processo->state(), QProcess::NotRunning);
    EXPECT_EQ(processo->exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(c.conversaoGerouTexto(*processo));
}

TEST(ConversaoPreSumario, AConverterThatCannotStartIsAnError)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    test::writeFile(pdf, "%PDF");
    test::writeFile(dir.filePath(QStringLiteral("Pdf2Txt.exe")), "not a program");   // not executable
    const ConversaoPreSumario c(dir.path(), pdf);
    try {
        // PDFtext.dll is absent here, yet the start failure is the error expected, so this relies
        // on iniciaConversor not checking for the library.
        c.iniciaConversor();
        ADD_FAILURE();
    } catch (const Exception &e) {
        // Only the prefix up to ": " is checked; the reason that follows is not.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível executar ") + c.conversor() + QStringLiteral(": ")))
            << e.message().toStdString();
    }
}

} // namespace
} // namespace zerva::lots
