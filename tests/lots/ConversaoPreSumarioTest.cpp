// The chosen pre-summary file and its conversion: the converter's files looked for in the
// host's folder, the command line the module starts, and the real converter run through it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "lots/ConversaoPreSumario.h"
#include "db/U_ZERVA.h"
#include "platform/data/Errors.h"
#include "tests/support/FileContents.h"
#include <gtest/gtest.h>

namespace zerva::lots {
namespace {

TEST(ConversaoPreSumario, TheConverterAndItsLibraryMustBeInTheHostsFolder)
{
    QTemporaryDir host;
    const QString pasta = host.path() + QLatin1Char('/');
    // Checked for a text file too, though it is not converted.
    const ConversaoPreSumario c(host.path(), QStringLiteral("/tmp/lista.txt"));
    EXPECT_FALSE(c.precisaConverter());
    try {
        c.verificaConversor();
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Atenção arquivo Pdf2Txt.exe não localizado em ") + pasta);
    }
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
    const ConversaoPreSumario c(QStringLiteral("/opt/zerva/bin"), QStringLiteral("/home/ana/Pré Sumário.PDF"));
    EXPECT_TRUE(c.precisaConverter());
    EXPECT_EQ(c.conversor(), QStringLiteral("/opt/zerva/bin/Pdf2Txt.exe"));
    EXPECT_EQ(c.arquivoTexto(), QStringLiteral("/home/ana/Pré Sumário.txt"));
    EXPECT_EQ(c.linhaDeComando(), QStringLiteral("\"/opt/zerva/bin/Pdf2Txt.exe\" \"/home/ana/Pré Sumário.PDF\" "
                                                 "\"/home/ana/Pré Sumário.txt\" S Animais 1 15"));
    EXPECT_EQ(c.mensagemSemArquivo(), QStringLiteral("/opt/zerva/bin/Pdf2Txt.exe\r/home/ana/Pré Sumário.PDF\r"
                                                     "/home/ana/Pré Sumário.txt\rOPERAÇÃO CANCELADA! Falha na geração "
                                                     "do Arquivo (Pré Sumário.txt) ou Arquivo inexistente."));
    EXPECT_EQ(c.mensagemFalhaLeitura(QStringLiteral("sem memória")),
              QStringLiteral("Falha na leitura do Arquivo (Pré Sumário.PDF)\r\nsem memória"));
    // A file name never becomes more arguments, whatever it holds.
    const QString estranho = QStringLiteral("/tmp/a\" \"b $HOME `x` \\c.pdf");
    const ConversaoPreSumario e(QStringLiteral("/opt/zerva/bin"), estranho);
    EXPECT_EQ(db::detail::splitCommandLine(e.linhaDeComando()),
              (QStringList{QStringLiteral("/opt/zerva/bin/Pdf2Txt.exe"), estranho,
                           QStringLiteral("/tmp/a\" \"b $HOME `x` \\c.txt"), QStringLiteral("S"), QStringLiteral("Animais"),
                           QStringLiteral("1"), QStringLiteral("15")}));
}

TEST(ConversaoPreSumario, RunsTheConverterBesideTheHost)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pré sumário.pdf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SAMPLES_DIR "/presumario.pdf"), pdf));
    const ConversaoPreSumario c(QStringLiteral(CONVERTER_DIR), pdf);
    ASSERT_NO_THROW(c.verificaConversor());
    test::writeFile(c.arquivoTexto(), "de antes\n");
    c.converte();
    EXPECT_EQ(test::fileContents(c.arquivoTexto()), test::fileContents(QStringLiteral(FIXTURES_DIR "/presumario.txt")));

    // A PDF the converter cannot read leaves no text file, not the one from before.
    test::writeFile(pdf, "não é um PDF");
    test::writeFile(c.arquivoTexto(), "de antes\n");
    c.converte();
    EXPECT_FALSE(QFile::exists(c.arquivoTexto()));
}

} // namespace
} // namespace zerva::lots
