// The GTA editor when the database server stops under it (the PostgreSQL pass, on a server of
// the test's own): the save is refused with the lost-connection text in the error window, the
// clerk's change stays in the editor, nothing is stored; once the server is back, the same
// window's save stores it, with the session's company set again, without a new program.
#include <QDialog>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "tests/durability/ThrowawayServer.h"
#include "tests/lots/LotsFixture.h"
#include "tests/support/GuiTestSupport.h"
#include "errors/U_Erro.h"
#include "platform/ui/MessageDlg.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::test::ScriptedMessages;

namespace {

const QString kEditor = QStringLiteral("TF_LotesRastreadosD7Detalhe");
const QString kPerdida = QString::fromUtf8(
    "A conexão com o banco de dados foi perdida e nada desta ação foi gravado. "
    "A conexão será reaberta na próxima ação: repita-a.");
const QString kNaoReaberta = QString::fromUtf8("A conexão com o banco de dados não pôde ser reaberta");

// The demo database on a server this test may stop; the tests' own server is left alone.
class EditorOnARestartingServer : public BrowserFixture {
protected:
    static void SetUpTestSuite()
    {
        if (!test::usingPostgres() || !test::ThrowawayServer::available())
            return;
        s_server = new test::ThrowawayServer;
        s_server->start();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        if (!test::usingPostgres())
            GTEST_SKIP() << "a server to stop: the PostgreSQL pass";
        if (!test::ThrowawayServer::available())
            GTEST_SKIP() << "no PostgreSQL 15 binaries";
        ASSERT_TRUE(s_server && !s_server->conninfo().isEmpty()) << "the server did not start";
        m_conninfo = qgetenv("ZERVA_TEST_PG_CONNINFO");
        qputenv("ZERVA_TEST_PG_CONNINFO", s_server->conninfo().toLocal8Bit());
        BrowserFixture::SetUp();
        // The company as the host sets it: kept to be set again on a reopened connection.
        db->setSessionStep(QStringLiteral("EMPRESA"), QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;"),
                           {{QStringLiteral("E"), 1}});
    }
    void TearDown() override
    {
        if (!db)
            return;   // skipped
        BrowserFixture::TearDown();
        qputenv("ZERVA_TEST_PG_CONNINFO", m_conninfo);
    }

    // Moves the browser to its first row with a stored GTA; its id, or 0.
    qint64 primeiraGta()
    {
        for (mt().first(); !mt().eof(); mt().next())
            if (!mt().fieldByName(QStringLiteral("ID_GTA")).isNull())
                return mt().fieldByName(QStringLiteral("ID_GTA")).asInteger();
        return 0;
    }

    static inline test::ThrowawayServer *s_server = nullptr;
    QByteArray m_conninfo;
};

TEST_F(EditorOnARestartingServer, ASaveMetByAStoppedServerIsRefusedKeptAndStoredOnceTheServerIsBack)
{
    ScriptedMessages boxes;
    TF_Erro erro;
    const ErrorHandler anterior = installErrorDialog(&erro);
    TF_LotesRastreadosD7 &w = abre();
    const qint64 id = primeiraGta();
    ASSERT_NE(id, 0);
    const QString antes = gta(id, "MARCA_REBANHO").toString();
    ASSERT_NE(antes, "RST");

    QStringList vistos;
    const auto mostrado = [&] {
        boxes.expectModal(QStringLiteral("TF_Erro"), [&](QDialog *) {
            vistos << erro.Memo1->toPlainText();
            erro.accept();
        });
    };
    boxes.expectModal(kEditor, [&](QDialog *d) {
        campo("MARCA_REBANHO", QStringLiteral("RST"));
        ASSERT_TRUE(s_server->crash());
        // Met by the stopped server, then tried again while it is still down.
        for (int vez = 0; vez < 2; ++vez) {
            mostrado();
            editor().B_Grava->click();
            ASSERT_TRUE(d->isVisible()) << "the clerk is told, the editor stays";
            EXPECT_EQ(mt().fieldByName(QStringLiteral("MARCA_REBANHO")).asString(), "RST") << "the change is kept";
        }
        ASSERT_TRUE(s_server->start());
        editor().B_Grava->click();
        EXPECT_FALSE(d->isVisible()) << "saved and closed";
    });
    w.B_Altera->click();
    setErrorHandler(anterior);

    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0], kPerdida);
    EXPECT_TRUE(vistos[1].startsWith(kNaoReaberta)) << vistos[1].toStdString();
    EXPECT_EQ(gta(id, "MARCA_REBANHO").toString(), "RST");
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT ZERVA.PKG_ZERVA.GET_EMPRESA FROM DUAL")).toInt(), 1)
        << "the session's company was set again";
    // The browser's search still works on the reopened connection.
    buscaData(tomorrow);
    EXPECT_EQ(primeiraGta() != 0, true);
}

} // namespace
