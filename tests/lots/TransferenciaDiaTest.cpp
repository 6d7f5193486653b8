// Moving ticked DIAs to a GTA of another receipt, through the real GTA editor and the
// transfer dialog: what is ticked and shown, the slaughtered DIAs that hold everything
// back, the two ways to a destination and their different conditions, the confirmation,
// what another clerk changed while the dialog was open, and a database error in the update.
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QToolButton>
#include <set>

#include "tests/lots/LotsFixture.h"
#include "tests/support/FaultRetry.h"
#include "lots/U_LotesRastreadosTransferir.h"
#include "errors/U_Erro.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Guard.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"
#include "ui_U_LotesRastreadosTransferir.h"

using namespace zerva;
using namespace zerva::ui;
using namespace zerva::test::dia;
using zerva::test::ScriptedMessages;
using zerva::test::pressKey;
namespace faults = zerva::test::faults;
using zerva::test::ObligingClerk;

namespace {

const QString kTransferir = QStringLiteral("TF_LotesRastreadosTransferir");
const QString kPesquisa = QStringLiteral("TF_PesquisaGlobal5");
const QString kNenhum = QString::fromUtf8("Não há D.I.A. selecionados para transferência!");
const QString kNaoLocalizado = QString::fromUtf8("ATENÇÃO! Recebimento não localizado. Por favor verifique.");
const QString kInformar = QString::fromUtf8("É necessário informar um Recebimento Válido!");
const QString kConcluida = QString::fromUtf8("Transferência concluída!");
const QString kNenhumTransferido = QString::fromUtf8("Nenhum D.I.A. transferido!");

QString naoTransferidos(const QString &numeros)
{
    return QString::fromUtf8("D.I.A.(s) ( ") + numeros
        + QString::fromUtf8(" ) não transferido(s): já não pertence(m) à GTA de origem.");
}
QString destinoDesclassificado(const QString &numeros)
{
    return QString::fromUtf8("OPERAÇÃO NÃO PERMITIDA! A GTA de destino está desclassificada e os D.I.A.(s) ( ")
        + numeros + QString::fromUtf8(" ) têm motivos de desclassificação. Por favor verifique!");
}

QString abatidos(const QString &brincos)
{
    return QString::fromUtf8("Atenção, Operação não permitida! D.I.A.(s) ( ") + brincos
        + QString::fromUtf8(" ) já registrado(s) no Ponto de Controle #1");
}

// One purchase order, 10000, with four receipts, and an order of its own, 20000:
//   10001 (the origin's): GTA 801 (the origin, lot 10020, sequence 11), GTA 802 (no lot)
//   10002: GTA 803 (lot 10020, the origin's), GTA 805 (lot 10021, sequence 12)
//   10003: GTA 804 (lot 10020 only)
//   10004: GTA 806 (no lot), GTA 807 (lot 10021)
//   20001 (order 20000): GTA 901
class TransferFixture : public DiaFixture {
protected:
    void SetUp() override
    {
        DiaFixture::SetUp();
        const Recebimento origem = recebimento(1);
        recebimento(2);
        loteOrigem = origem.lotes.first();
        db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
                    "VALUES (10021, 10000, 12, :D)", {{"D", dia(abate)}});
        for (qint64 r : {10002, 10003, 10004})
            db->execute("INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
                        "ID_ENTIDADE_PROPRIETARIO, ID_PROPRIEDADE_RURAL, DATA_EMISSAO) VALUES (:R, 10000, 1001, 501, :D)",
                        {{"R", r}, {"D", dia(today)}});
        const struct { qint64 id, recebimento; QVariant lote; } gtas[] = {
            {801, 10001, loteOrigem}, {802, 10001, QVariant()},  {803, 10002, loteOrigem}, {805, 10002, 10021},
            {804, 10003, loteOrigem}, {806, 10004, QVariant()}, {807, 10004, 10021},      {901, 20001, QVariant()},
        };
        for (const auto &g : gtas) {
            Recebimento r;
            r.recebimento = g.recebimento;
            gta(g.id, r);
            db->execute("UPDATE ZERVA_PEC.GTA SET ID_LOTE_ABATE = :L WHERE ID_GTA = :G", {{"L", g.lote}, {"G", g.id}});
        }
        diaGravado(1, 801, "50000000000001");
        diaGravado(2, 801, "50000000000002");
        diaGravado(3, 801, "50000000000003");
    }
    void TearDown() override
    {
        window.reset();
        m_outro.reset();
        DiaFixture::TearDown();
    }

    // Another clerk, on a connection of its own: each statement commits at once.
    data::Database &outro()
    {
        if (!m_outro) {
            m_outro = std::make_unique<data::Database>(QStringLiteral("Outro_Balconista"));
            m_outro->attach(suite->another().connectionName());
        }
        return *m_outro;
    }

    void marca(std::initializer_list<qint64> ids)
    {
        for (qint64 id : ids)
            guarded([&] { editor().ui->cxGrid3->toggleCheck(linhaDe(id), coluna("DTVDiaColumn10")); });
    }
    std::set<qint64> diasDa(qint64 idGta)
    {
        std::set<qint64> ids;
        for (const auto &row : db->select("SELECT ID_DIA FROM ZERVA_PEC.DIA WHERE ID_GTA = :g", {{"G", idGta}}))
            ids.insert(row.first().toLongLong());
        return ids;
    }
    std::set<qint64> diasNaLista()
    {
        std::set<qint64> ids;
        const int id = qdia().fieldByName("ID_DIA").index();
        for (int r = 0; r < qdia().recordCount(); ++r)
            ids.insert(qdia().rowValue(r, id).toLongLong());
        return ids;
    }

    // Inside the DIA page: the transfer button, and these steps inside the dialog.
    void transfere(ScriptedMessages &boxes, const std::function<void(TF_LotesRastreadosTransferir &)> &passos)
    {
        ASSERT_TRUE(editor().ui->b_tranferir->isEnabled());
        boxes.expectModal(kTransferir, [&](QDialog *d) {
            auto *t = qobject_cast<TF_LotesRastreadosTransferir *>(d);
            ASSERT_TRUE(t);
            passos(*t);
        });
        editor().ui->b_tranferir->click();
    }
    // On GTA 801's DIA page DIAs 1 and 2 ticked, and in the dialog the typed receipt 10002
    // (GTA 805) as the destination; then these steps inside the dialog.
    void para805(ScriptedMessages &boxes, const std::function<void(TF_LotesRastreadosTransferir &)> &passos)
    {
        naPaginaDia(boxes, 801, [&] {
            marca({1, 2});
            transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
                digita(t, "10002");
                ASSERT_EQ(t.v_idGTA, 805);
                passos(t);
            });
        });
    }
    // Types the receipt and presses Enter in the field.
    static void digita(TF_LotesRastreadosTransferir &t, const QString &texto)
    {
        t.ui->edtRecebimento->setText(texto);
        EXPECT_TRUE(pressKey(t.ui->edtRecebimento, Qt::Key_Return));
    }
    // F3 in the receipt field, and in the lookup the row of this GTA (0: cancel).
    void escolhe(ScriptedMessages &boxes, TF_LotesRastreadosTransferir &t, qint64 idGta)
    {
        boxes.expectModal(kPesquisa, [&](QDialog *d) {
            if (idGta == 0)
                return;
            ASSERT_TRUE(F_PesquisaGlobal5->Query->locate("CHAVE", idGta));
            d->done(mrOk);
        });
        EXPECT_TRUE(pressKey(t.ui->edtRecebimento, Qt::Key_F3));
    }

    // The DIA disqualified at DIA level, with the motive 'HEMA'.
    void desclassificaDia(qint64 idDia)
    {
        db->execute("INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO) VALUES ('HEMA', 7, 'Hematoma')");
        db->execute("UPDATE ZERVA_PEC.DIA SET DESCLASSIFICADO = 1 WHERE ID_DIA = :I", {{"I", idDia}});
        db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_DIA (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, "
                    "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (:I, :I, 'EX', 'HEMA')",
                    {{"I", idDia}});
    }
    // Types over the receipt field as a clerk does, without leaving it.
    static void digitaSemSair(TF_LotesRastreadosTransferir &t, const QString &texto)
    {
        t.ui->edtRecebimento->setFocus(Qt::OtherFocusReason);
        t.ui->edtRecebimento->selectAll();
        QTest::keyClicks(t.ui->edtRecebimento, texto);
        ASSERT_EQ(t.focusWidget(), t.ui->edtRecebimento);
    }

    qint64 loteOrigem = 0;
    std::unique_ptr<data::Database> m_outro;
};

// Another clerk on PostgreSQL, on a connection of its own in its own thread: runs its
// statements in one transaction, says so (gravou), and commits only once another
// connection waits for one of its row locks, as the server's lock table shows.
class OutroBalconistaPendente : public QThread {
public:
    OutroBalconistaPendente(QString url, QStringList comandos)
        : m_url(std::move(url)), m_comandos(std::move(comandos)) {}
    ~OutroBalconistaPendente() override { wait(); }
    QSemaphore gravou;   // released once the statements ran, not yet committed
    QString erro;        // read after wait()

protected:
    void run() override
    {
        const QString nome = QStringLiteral("outro_balconista_pendente");
        const auto removeConexao = qScopeGuard([&] { QSqlDatabase::removeDatabase(nome); });
        QSqlQuery q(data::openQtConnection(m_url, nome));
        const auto exec = [&](const QString &sql) {
            if (!q.exec(sql) && erro.isEmpty())
                erro = q.lastError().text();
        };
        exec(QStringLiteral("BEGIN"));
        for (const QString &comando : m_comandos)
            exec(comando);
        gravou.release();
        // Bounded only so that a transfer that never waits fails the test instead of hanging it.
        const QDeadlineTimer limite(60000);
        bool esperado = false;
        while (!esperado && !limite.hasExpired()) {
            exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted"));
            esperado = q.next() && q.value(0).toInt() > 0;
            QThread::yieldCurrentThread();
        }
        if (!esperado && erro.isEmpty())
            erro = QStringLiteral("the transfer never waited for this clerk's rows");
        exec(QStringLiteral("COMMIT"));
    }

private:
    QString m_url;
    QStringList m_comandos;
};

TEST_F(TransferFixture, MovesTheTickedShownDiasWithTheirOtherColumnsAndMotives)
{
    db->execute("INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO) VALUES ('HEMA', 7, 'Hematoma')");
    db->execute("UPDATE ZERVA_PEC.DIA SET SEXO = 'F', IDADE_MESES = 30, ID_RACA = 3, DESCLASSIFICADO = 1, "
                "MOTIVO_DESCLASSIFICACAO = 'HEMA', DATA_NASCIMENTO = :N WHERE ID_DIA = 1",
                {{"N", dia(today.addMonths(-30))}});
    db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_DIA (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, "
                "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (1, 1, 'NE', 'HEMA')");
    const QString colunasDia = QStringLiteral("SELECT * FROM ZERVA_PEC.DIA WHERE ID_DIA = 1");
    QStringList nomes;
    const auto antes = db->select(colunasDia, {}, &nomes);
    const auto motivosAntes = db->select("SELECT * FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA ORDER BY 1");

    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        Ui::TF_LotesRastreadosD7Detalhe &e = *editor().ui;
        marca({1, 2, 3});
        // The third tick is hidden by a filter of the view: it is not part of the transfer.
        e.cxGrid3->setColumnFilter(coluna("DTVDiaColumn1"), {ColumnFilter::Kind::NotEquals, "50000000000003"});
        ASSERT_EQ(e.cxGrid3->visibleRowCount(), 2);
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            EXPECT_EQ(t.windowTitle(), "Transferir D.I.A.");
            EXPECT_EQ(t.ui->Label2->text(), "10000");
            EXPECT_EQ(t.v_idGTA, 0);
            digita(t, " 10002 ");
            EXPECT_EQ(t.v_idGTA, 805) << "803 is of the origin's lot";
            EXPECT_EQ(t.ui->txtRecebimento->text(), "GTA: 100805 Seq.Lote: 12");

            boxes.expect(mtWarning, kConcluida, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
            EXPECT_TRUE(t.isVisible()) << "the dialog stays open";
            EXPECT_EQ(diasNaLista(), std::set<qint64>{3}) << "the moved DIAs leave the origin's list";
            // A second confirmation moves the same list again: nothing changes.
            boxes.expect(mtWarning, kConcluida, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
            EXPECT_TRUE(pressKey(t.ui->edtRecebimento, Qt::Key_Escape));
            EXPECT_FALSE(t.isVisible());
        });
    });
    EXPECT_EQ(diasDa(805), (std::set<qint64>{1, 2}));
    EXPECT_EQ(diasDa(801), std::set<qint64>{3});
    const auto depois = db->select(colunasDia);
    ASSERT_EQ(depois.size(), 1);
    for (int c = 0; c < nomes.size(); ++c) {
        SCOPED_TRACE(nomes[c].toStdString());
        if (nomes[c] == "ID_GTA")
            EXPECT_EQ(depois[0][c].toLongLong(), 805);
        else
            EXPECT_EQ(depois[0][c], antes[0][c]);
    }
    EXPECT_EQ(db->select("SELECT * FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA ORDER BY 1"), motivosAntes);
}

TEST_F(TransferFixture, NoTickShownOrOneSlaughteredDiaMovesNothingAndOpensNoDialog)
{
    // Two of the three have a slaughter record; their ear tags come sorted, not by DIA.
    db->execute("INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_DIA, NUMERO_BRINCO) "
                "VALUES (1, :L, 1, 'BR5002')", {{"L", loteOrigem}});
    db->execute("INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_DIA, NUMERO_BRINCO) "
                "VALUES (2, :L, 3, 'BR1007')", {{"L", loteOrigem}});
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        Ui::TF_LotesRastreadosD7Detalhe &e = *editor().ui;
        boxes.expect(mtWarning, kNenhum, mbOK, mrOk);
        e.b_tranferir->click();

        // Ticked, but hidden by a filter: as good as none.
        marca({2});
        e.cxGrid3->setColumnFilter(coluna("DTVDiaColumn1"), {ColumnFilter::Kind::NotEquals, "50000000000002"});
        boxes.expect(mtWarning, kNenhum, mbOK, mrOk);
        e.b_tranferir->click();
        e.cxGrid3->clearFilters();

        // DIA 2 alone may move; with the slaughtered ones ticked too, none does.
        marca({1, 3});
        boxes.expect(mtWarning, abatidos("BR1007,BR5002"), mbOK, mrOk);
        e.b_tranferir->click();
        EXPECT_EQ(diasNaLista(), (std::set<qint64>{1, 2, 3}));
    });
    EXPECT_EQ(diasDa(801), (std::set<qint64>{1, 2, 3}));
}

TEST_F(TransferFixture, TypedReceiptMustBeAnotherReceiptOfTheOrderWithAnotherLot)
{
    struct Caso { const char *what; QString texto; qint64 gta; QString descricao; };
    const Caso casos[] = {
        {"the origin's own receipt", "10001", 0, {}},
        {"every GTA in the origin's lot", "10003", 0, {}},
        {"a receipt of another order", "20001", 0, {}},
        {"not a number", "10002x", 0, {}},
        {"another receipt and lot", "10002", 805, "GTA: 100805 Seq.Lote: 12"},
        {"empty: no destination, nothing said", "  ", 0, {}},
    };
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        marca({1});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            for (const Caso &c : casos) {
                SCOPED_TRACE(c.what);
                // Each case starts from a chosen destination, so a refusal shows it cleared.
                digita(t, "10002");
                ASSERT_EQ(t.v_idGTA, 805);
                if (c.gta == 0 && !c.texto.trimmed().isEmpty())
                    boxes.expect(mtWarning, kNaoLocalizado, mbOK, mrOk);
                digita(t, c.texto);
                EXPECT_EQ(t.v_idGTA, c.gta);
                EXPECT_EQ(t.ui->txtRecebimento->text(), c.descricao);
            }
            // Leaving the field resolves as Enter does.
            t.ui->edtRecebimento->setText("10001");
            boxes.expect(mtWarning, kNaoLocalizado, mbOK, mrOk);
            t.ui->edtRecebimento->clearFocus();
            EXPECT_EQ(t.v_idGTA, 0);
        });
    });

    // An origin without a lot: every lot passes, the origin's receipt still does not.
    db->execute("UPDATE ZERVA_PEC.GTA SET ID_LOTE_ABATE = NULL WHERE ID_GTA = 801");
    naPaginaDia(boxes, 801, [&] {
        marca({1});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            digita(t, "10003");
            EXPECT_EQ(t.v_idGTA, 804);
            boxes.expect(mtWarning, kNaoLocalizado, mbOK, mrOk);
            digita(t, "10001");
            EXPECT_EQ(t.v_idGTA, 0);
        });
    });
}

TEST_F(TransferFixture, LookupOffersEveryOtherGtaOfTheOrderAndLeavingTheFieldAppliesTheTypedConditions)
{
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        marca({1, 2});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            std::set<qint64> oferecidas;
            QStringList colunas;
            boxes.expectModal(kPesquisa, [&](QDialog *) {
                data::Query &q = *F_PesquisaGlobal5->Query;
                colunas = q.fieldNames();
                for (q.first(); !q.eof(); q.next())
                    oferecidas.insert(q.fieldByName("CHAVE").asInteger());
            });
            t.ui->b_recebimento->click();
            EXPECT_EQ(colunas, (QStringList{"CHAVE", "GTA", "Recebimento", "Seq. Lote", QString::fromUtf8("Emissão")}));
            EXPECT_EQ(oferecidas, (std::set<qint64>{802, 803, 804, 805, 806, 807})) << "not the origin, not another order";
            EXPECT_EQ(t.v_idGTA, 0) << "cancelled";

            // A GTA of the origin's own receipt, by F3: accepted by the lookup...
            escolhe(boxes, t, 802);
            EXPECT_EQ(t.ui->edtRecebimento->text(), "10001");
            EXPECT_EQ(t.v_idGTA, 802);
            EXPECT_EQ(t.ui->txtRecebimento->text(), "GTA: 100802 Seq.Lote: 11");
            // ...and refused once the field is left, by the typed-number conditions.
            boxes.expect(mtWarning, kNaoLocalizado, mbOK, mrOk);
            EXPECT_TRUE(pressKey(t.ui->edtRecebimento, Qt::Key_Return));
            EXPECT_EQ(t.v_idGTA, 0);
            EXPECT_EQ(t.ui->txtRecebimento->text(), "");

            // A receipt with two GTAs that qualify: the lookup's choice, then the first found.
            escolhe(boxes, t, 807);
            EXPECT_EQ(t.v_idGTA, 807);
            EXPECT_EQ(t.ui->txtRecebimento->text(), "GTA: 100807 Seq.Lote: 12");
            t.ui->edtRecebimento->clearFocus();
            EXPECT_TRUE(t.v_idGTA == 806 || t.v_idGTA == 807) << t.v_idGTA;
            EXPECT_EQ(t.ui->txtRecebimento->text(),
                      t.v_idGTA == 806 ? "GTA: 100806 Seq.Lote: " : "GTA: 100807 Seq.Lote: 12");
            const int destino = t.v_idGTA;

            boxes.expect(mtWarning, kConcluida, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
            EXPECT_EQ(diasDa(destino), (std::set<qint64>{1, 2}));
        });
    });
}

TEST_F(TransferFixture, EmptyFieldClearsTheDestinationAndConfirmingAsksForAReceipt)
{
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        marca({1});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            boxes.expect(mtWarning, kInformar, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();

            digita(t, "10002");
            ASSERT_EQ(t.v_idGTA, 805);
            t.ui->edtRecebimento->clear();
            t.ui->edtRecebimento->clearFocus();
            EXPECT_EQ(t.v_idGTA, 0);
            EXPECT_EQ(t.ui->txtRecebimento->text(), "");
            ASSERT_NE(t.focusWidget(), t.ui->edtRecebimento);
            boxes.expect(mtWarning, kInformar, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
            QTRY_COMPARE_WITH_TIMEOUT(t.focusWidget(), static_cast<QWidget *>(t.ui->edtRecebimento), 2000);
        });
    });
    EXPECT_EQ(diasDa(801), (std::set<qint64>{1, 2, 3}));
}

TEST_F(TransferFixture, DatabaseErrorInTheUpdateMovesNothingAndReachesTheErrorDialog)
{
    TF_Erro erro;
    const ErrorHandler anterior = installErrorDialog(&erro);
    ScriptedMessages boxes;
    para805(boxes, [&](TF_LotesRastreadosTransferir &t) {
        // Another clerk removes the destination GTA meanwhile.
        outro().execute("DELETE FROM ZERVA_PEC.GTA WHERE ID_GTA = 805");
        boxes.expectModal("TF_Erro", [&](QDialog *) { erro.accept(); });
        t.ui->B_CONFIRMA->click();
        EXPECT_EQ(diasNaLista(), (std::set<qint64>{1, 2, 3}));
    });
    setErrorHandler(anterior);
    EXPECT_FALSE(boxes.boxTexts().contains(kConcluida));
    EXPECT_EQ(diasDa(801), (std::set<qint64>{1, 2, 3}));
}

// The confirmation with an engine failure at each statement of its path, to the reading of
// the list again: the ticked DIAs move together or not at all, the error reaches the clerk, the
// dialog keeps the destination, and where nothing moved the clerk's second confirmation moves
// them, once.
TEST_F(TransferFixture, AnInjectedFailureAtEachStatementMovesAllOrNothingAndTheRetryMovesThemOnce)
{
    zerva::test::ErrorsShown erros;
    ScriptedMessages boxes;
    para805(boxes, [&](TF_LotesRastreadosTransferir &t) {
        QStringList caixas;
        const auto confirma = [&] {
            ObligingClerk balconista(mrOk, QString(), {});
            t.ui->B_CONFIRMA->click();
            caixas = balconista.boxTexts();
        };
        // All of the move or nothing of it.
        const auto transferidos = [&] {
            const bool sim = diasDa(805) == std::set<qint64>{1, 2};
            const std::set<qint64> origem = sim ? std::set<qint64>{3} : std::set<qint64>{1, 2, 3};
            EXPECT_EQ(diasDa(801), origem);
            if (!sim) {
                EXPECT_TRUE(diasDa(805).empty());
            }
            EXPECT_FALSE(db->inTransaction());
            return sim;
        };
        faults::SweepWithRetry sweep;
        sweep.fresh = [&] {
            db->execute("UPDATE ZERVA_PEC.DIA SET ID_GTA = 801");
        };
        sweep.drive = confirma;
        sweep.afterFailure = [&](int nth, const QString &) {
            erros.expectInjectedFailure(nth);
            sweep.storedAnyway = transferidos();
            // Told it moved only when it did.
            EXPECT_EQ(caixas.contains(kConcluida), sweep.storedAnyway);
            EXPECT_TRUE(t.isVisible());
            EXPECT_EQ(t.v_idGTA, 805);
            EXPECT_EQ(t.ui->edtRecebimento->text(), "10002");
        };
        sweep.afterRetry = [&](int) {
            erros.expectNone();
            EXPECT_TRUE(transferidos());
            if (!sweep.storedAnyway) {
                EXPECT_EQ(caixas, QStringList{kConcluida});
            }
        };
        sweep.run();
        EXPECT_TRUE(pressKey(t.ui->edtRecebimento, Qt::Key_Escape));
    });
}

// A slaughter record refuses the transfer by its existence, also without an ear tag (the
// DIA's number stands in its place in the list), and the record another clerk makes while
// the dialog is open refuses the confirmation: nothing moves.
TEST_F(TransferFixture, SlaughterRecordRefusesAtTheButtonAndAgainAtConfirmation)
{
    struct Caso { const char *what; bool dialogoAberto; QVariant brinco; QString lista; };
    const Caso casos[] = {
        {"a record without ear tag, before the button", false, QVariant(), "50000000000002"},
        {"a record made while the dialog is open", true, "BR9001", "BR9001"},
        {"a record without ear tag made while the dialog is open", true, QVariant(), "50000000000002"},
    };
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        marca({1, 2});
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.what);
            const auto abate = [&] {
                outro().execute("INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_DIA, "
                                "NUMERO_BRINCO) VALUES (1, :L, 2, :B)",
                                {{"L", loteOrigem}, {"B", c.brinco}});
            };
            if (!c.dialogoAberto) {
                abate();
                boxes.expect(mtWarning, abatidos(c.lista), mbOK, mrOk);
                editor().ui->b_tranferir->click();
            } else {
                transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
                    digita(t, "10002");
                    ASSERT_EQ(t.v_idGTA, 805);
                    abate();
                    boxes.expect(mtWarning, abatidos(c.lista), mbOK, mrOk);
                    t.ui->B_CONFIRMA->click();
                    EXPECT_EQ(diasNaLista(), (std::set<qint64>{1, 2, 3}));
                    EXPECT_TRUE(pressKey(t.ui->edtRecebimento, Qt::Key_Escape));
                });
            }
            EXPECT_EQ(diasDa(801), (std::set<qint64>{1, 2, 3}));
            outro().execute("DELETE FROM ZERVA_PEC.REGISTRO_ABATE");
        }
    });
    EXPECT_FALSE(boxes.boxTexts().contains(kConcluida));
}

// The two disqualification levels exclude each other in a GTA: a DIA with motives does not
// move into a GTA that another clerk disqualified as a lot while the dialog was open, and
// the DIAs ticked with it stay too; DIAs without motives may move there.
TEST_F(TransferFixture, DiaWithMotivesDoesNotMoveIntoALotDisqualifiedGta)
{
    desclassificaDia(1);
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        marca({1, 2});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            digita(t, "10002");
            ASSERT_EQ(t.v_idGTA, 805);
            outro().execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_GTA (ID_HISTORICO_ANOMALIA_GTA, ID_GTA, "
                            "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (1, 805, 'EX', 'HEMA')");
            outro().execute("UPDATE ZERVA_PEC.GTA SET DESCLASSIFICADO = 1 WHERE ID_GTA = 805");
            boxes.expect(mtError, destinoDesclassificado("50000000000001"), mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
            EXPECT_EQ(diasNaLista(), (std::set<qint64>{1, 2, 3}));
            EXPECT_TRUE(pressKey(t.ui->edtRecebimento, Qt::Key_Escape));
        });
        EXPECT_EQ(diasDa(801), (std::set<qint64>{1, 2, 3}));

        marca({1});   // DIA 2 alone has no motives
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            digita(t, "10002");
            boxes.expect(mtWarning, kConcluida, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
        });
    });
    EXPECT_EQ(diasDa(805), std::set<qint64>{2});
    EXPECT_EQ(diasDa(801), (std::set<qint64>{1, 3}));
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA").toInt(), 1);
}

// Only DIAs still in the origin move: one that another clerk moved to a third GTA while the
// dialog was open stays there, one deleted stays deleted, and the clerk is told which.
TEST_F(TransferFixture, DiaAnotherClerkMovedOrDeletedMeanwhileStaysWhereItIsAndIsReported)
{
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        marca({1});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            digita(t, "10002");
            outro().execute("UPDATE ZERVA_PEC.DIA SET ID_GTA = 807 WHERE ID_DIA = 1");
            boxes.expect(mtWarning, kNenhumTransferido + "\n" + naoTransferidos("50000000000001"), mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
            EXPECT_EQ(diasNaLista(), (std::set<qint64>{2, 3}));
        });
        EXPECT_EQ(diasDa(807), std::set<qint64>{1});

        marca({2, 3});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            digita(t, "10002");
            outro().execute("DELETE FROM ZERVA_PEC.DIA WHERE ID_DIA = 3");
            boxes.expect(mtWarning, kConcluida + "\n" + naoTransferidos("50000000000003"), mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
            EXPECT_EQ(diasNaLista(), std::set<qint64>{});
            // Confirming again: DIA 2 is where it should be, DIA 3 is still missing.
            boxes.expect(mtWarning, kConcluida + "\n" + naoTransferidos("50000000000003"), mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
        });
    });
    EXPECT_EQ(diasDa(805), std::set<qint64>{2});
    EXPECT_EQ(diasDa(807), std::set<qint64>{1});
    EXPECT_EQ(diasDa(801), std::set<qint64>{});
}

// What another clerk writes while this clerk confirms is seen by the checks of the move:
// the move waits for the rows it reads, and the other clerk commits once it does (the lot
// disqualification of the destination, or the slaughter record of a ticked DIA). SQLite
// has one writer at a time: the move's write transaction waits for the other's commit, and
// the tests above cover what it then finds.
TEST_F(TransferFixture, WriteOfAnotherClerkInFlightAtConfirmationIsSeenByTheChecks)
{
    if (!test::usingPostgres())
        GTEST_SKIP() << "row locks: PostgreSQL only";
    desclassificaDia(1);
    struct Caso { const char *what; QStringList comandos; TMsgDlgType tipo; QString recusa; QString desfaz; };
    const Caso casos[] = {
        {"the destination disqualified as a lot",
         {"UPDATE zerva_pec.gta SET desclassificado = 1 WHERE id_gta = 805",
          "INSERT INTO zerva_pec.historico_anomalia_gta (id_historico_anomalia_gta, id_gta, "
          "resultado_classificacao, motivo_desclassificacao) VALUES (1, 805, 'EX', 'HEMA')"},
         mtError, destinoDesclassificado("50000000000001"),
         "DELETE FROM ZERVA_PEC.HISTORICO_ANOMALIA_GTA"},
        {"a ticked DIA slaughtered",
         {QStringLiteral("INSERT INTO zerva_pec.registro_abate (id_registro_abate, id_lote_abate, id_dia, "
                         "numero_brinco) VALUES (1, %1, 2, 'BR9001')").arg(loteOrigem)},
         mtWarning, abatidos("BR9001"), "DELETE FROM ZERVA_PEC.REGISTRO_ABATE"},
    };
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        marca({1, 2});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            digita(t, "10002");
            ASSERT_EQ(t.v_idGTA, 805);
            for (const Caso &c : casos) {
                SCOPED_TRACE(c.what);
                OutroBalconistaPendente outro(suite->tdb().url(), c.comandos);
                outro.start();
                outro.gravou.acquire();
                boxes.expect(c.tipo, c.recusa, mbOK, mrOk);
                t.ui->B_CONFIRMA->click();
                outro.wait();
                EXPECT_TRUE(outro.erro.isEmpty()) << outro.erro.toStdString();
                EXPECT_EQ(diasDa(801), (std::set<qint64>{1, 2, 3}));
                db->execute(c.desfaz);
            }
        });
    });
}

// "&Confirma" takes no focus: a receipt typed over the lookup's choice and not left yet is
// resolved before the transfer, while the lookup's choice itself, untouched, stands.
TEST_F(TransferFixture, ConfirmationResolvesAReceiptTypedWithoutLeavingTheField)
{
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        marca({1});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            escolhe(boxes, t, 802);
            ASSERT_EQ(t.v_idGTA, 802);
            digitaSemSair(t, "10003");   // every GTA of it in the origin's lot
            boxes.expect(mtWarning, kNaoLocalizado, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
            EXPECT_EQ(t.v_idGTA, 0);
            EXPECT_EQ(diasDa(801), (std::set<qint64>{1, 2, 3}));

            escolhe(boxes, t, 802);
            digitaSemSair(t, "10002");
            boxes.expect(mtWarning, kConcluida, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
            EXPECT_EQ(t.v_idGTA, 805);
            EXPECT_EQ(t.ui->txtRecebimento->text(), "GTA: 100805 Seq.Lote: 12");
        });
        EXPECT_EQ(diasDa(805), std::set<qint64>{1});

        marca({2});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            escolhe(boxes, t, 802);
            boxes.expect(mtWarning, kConcluida, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
        });
    });
    EXPECT_EQ(diasDa(802), std::set<qint64>{2}) << "the lookup's choice, not the typed conditions";
}

// The dialog and the refusals of the transfer button follow the language, also when it
// changes while the dialog is open.
TEST_F(TransferFixture, TextsFollowTheLanguage)
{
    struct Caso {
        int lingua;
        const char *titulo, *ordem, *destino, *confirma, *dica, *informar, *nenhum;
    };
    const Caso casos[] = {
        {i18n::Spanish, "Transferir D.I.A.", "Orden Compra:", "GTA Destino", "&Confirma", "Confirma Transferencia",
         "¡Es necesario informar una Recepción Válida!", "¡No hay D.I.A. seleccionados para transferencia!"},
        {i18n::English, "Transfer D.I.A.", "Purchase Order:", "Destination GTA", "&Confirm", "Confirm Transfer",
         "A valid Receipt must be given!", "There are no D.I.A. selected for transfer!"},
        {i18n::Portuguese, "Transferir D.I.A.", "Ordem Compra:", "GTA Destino", "&Confirma", "Confirma Transferência",
         "É necessário informar um Recebimento Válido!", "Não há D.I.A. selecionados para transferência!"},
    };
    i18n::LanguageDispatcher dispatcher;
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.lingua);
            dispatcher.setActiveLanguage(c.lingua);
            boxes.expect(mtWarning, QString::fromUtf8(c.nenhum), mbOK, mrOk);
            editor().ui->b_tranferir->click();
        }
        marca({1});
        transfere(boxes, [&](TF_LotesRastreadosTransferir &t) {
            for (const Caso &c : casos) {
                SCOPED_TRACE(c.lingua);
                dispatcher.setActiveLanguage(c.lingua);
                EXPECT_EQ(t.windowTitle(), QString::fromUtf8(c.titulo));
                EXPECT_EQ(t.ui->Label1->text(), QString::fromUtf8(c.ordem));
                EXPECT_EQ(t.ui->Label3->text(), QString::fromUtf8(c.destino));
                EXPECT_EQ(t.ui->B_CONFIRMA->text(), QString::fromUtf8(c.confirma));
                EXPECT_EQ(t.ui->B_CONFIRMA->toolTip(), QString::fromUtf8(c.dica));
                EXPECT_EQ(t.ui->Label2->text(), "10000") << "data, not text";
                boxes.expect(mtWarning, QString::fromUtf8(c.informar), mbOK, mrOk);
                t.ui->B_CONFIRMA->click();
            }
        });
    });
}

} // namespace
