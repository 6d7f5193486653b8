// The GTA editor's import button through the real browser, editor and file dialog, with the
// converter built beside the host on the sample pre-summary: where the new DIAs go, the
// motives of the animals under a heading, the converter's files, the failure boxes and the
// DIA list afterwards.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "lots/ProgressoPreSumario.h"
#include "tests/lots/ConversorFalso.h"
#include "tests/lots/LotsFixture.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/FaultRetry.h"
#include "tests/support/FileContents.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace zerva::test::dia {
namespace {

using ui::mbOK;
using ui::mrOk;
using ui::mtError;
using ui::mtInformation;

const QString kConversor = QStringLiteral(CONVERTER_DIR);
// The sample's line of 31 February does not convert; its line 10 is printed two places to
// the right. The first import writes six DIAs, a second one finds them all.
QString falhaAmostra(int importados, int jaCadastrados)
{
    return QString::fromUtf8("Alguns DIA's não foram importados. Por favor verifique se o arquivo está correto.\r\n"
                             "'31/02/24' não é uma data válida\r\n"
                             "Linhas recusadas porque o número do DIA não está nas posições 1 a 15 (linha deslocada): "
                             "linha 10 (105509000000053)\r\n"
                             "Importados: %1. Recusados: 2. Já cadastrados: %2.")
        .arg(importados)
        .arg(jaCadastrados);
}

// The converter writes the line printed two columns right with its DIA at column 1, so from
// the PDF only the bad date is refused.
QString falhaAmostraPdf()
{
    return QString::fromUtf8("Alguns DIA's não foram importados. Por favor verifique se o arquivo está correto.\r\n"
                             "'31/02/24' não é uma data válida\r\n"
                             "Importados: 7. Recusados: 1. Já cadastrados: 1.");
}

// Runs `acao` on the progress window when it shows.
class AoMostrarProgresso : public QObject {
public:
    explicit AoMostrarProgresso(std::function<void(lots::ProgressoPreSumario *)> acao) : m_acao(std::move(acao))
    {
        qApp->installEventFilter(this);
    }
    ~AoMostrarProgresso() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *p = qobject_cast<lots::ProgressoPreSumario *>(o)) {
                ++vezes;
                m_acao(p);
            }
        return false;
    }
    int vezes = 0;

private:
    std::function<void(lots::ProgressoPreSumario *)> m_acao;
};

// The editor's GTA 11 (receipt of 4 head, one DIA already) in an order with two more
// receipts: GTA 12 (lot sequence 13, 10 head) and GTA 13 (lot sequence 12, 2 head). The
// company maps the headings "sem brinco" and "fora da Lista" to motives.
class PreSumarioButton : public DiaFixture {
protected:
    void SetUp() override
    {
        DiaFixture::SetUp();
        for (const char *s : {
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO) VALUES ('SBR', 1, 'Sem brinco')",
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO) VALUES ('LST', 2, 'Fora da lista')",
                 "INSERT INTO ZERVA_PEC.PARAMETROS_SUMARIO (ID_PARAMETROS_SUMARIO, CODIGO_EMPRESA, MOTIVO_SUMARIO_TAG, "
                 "MOTIVO_SUMARIO_DESCRICAO, MOTIVO_SIGLA_CORVENDA) VALUES (1, 1, 'Animais', 'sem brinco', 'SBR')",
                 "INSERT INTO ZERVA_PEC.PARAMETROS_SUMARIO (ID_PARAMETROS_SUMARIO, CODIGO_EMPRESA, MOTIVO_SUMARIO_TAG, "
                 "MOTIVO_SUMARIO_DESCRICAO, MOTIVO_SIGLA_CORVENDA) VALUES (2, 1, 'Animais', 'fora da Lista', 'LST')",
             })
            db->execute(QString::fromUtf8(s));
        r = recebimento(1, 4);
        gta(11, r, 4);
        diaGravado(900001, 11, QStringLiteral("105500000000001"));
        outraGta(12, 13, 10);
        outraGta(13, 12, 2);
        ASSERT_TRUE(pasta.isValid());
    }

    // Another receipt of the order with its GTA in a lot of its own.
    void outraGta(qint64 idGta, int sequencia, int cabecas)
    {
        const qint64 id = r.ordem + 100 * idGta;
        db->execute("INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
                    "ID_ENTIDADE_PROPRIETARIO, ID_PROPRIEDADE_RURAL, DATA_EMISSAO) VALUES (:R, :O, 1001, 501, :D)",
                    {{"R", id}, {"O", r.ordem}, {"D", dia(today)}});
        db->execute("INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) "
                    "VALUES (:I, :R, :Q)", {{"I", id + 1}, {"R", id}, {"Q", cabecas}});
        db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
                    "VALUES (:L, :O, :S, :D)", {{"L", id + 2}, {"O", r.ordem}, {"S", sequencia}, {"D", dia(abate)}});
        Recebimento outro{r.ordem, id, {id + 2}};
        gta(idGta, outro, cabecas);
        db->execute("UPDATE ZERVA_PEC.GTA SET ID_LOTE_ABATE = :L WHERE ID_GTA = :G", {{"L", id + 2}, {"G", idGta}});
    }

    // The sample pre-summary copied into the temporary folder, as PDF or as its text.
    QString amostraPdf()
    {
        const QString pdf = pasta.filePath(QStringLiteral("pré sumário.pdf"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(SAMPLES_DIR "/presumario.pdf"), pdf));
        return pdf;
    }
    QString amostraTexto()
    {
        const QString txt = pasta.filePath(QStringLiteral("lista.txt"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(FIXTURES_DIR "/presumario.txt"), txt));
        return txt;
    }

    // OpenDialog1 opens: the clerk chooses the file (empty: cancels).
    void escolhe(ScriptedMessages &boxes, const QString &arquivo)
    {
        boxes.expectModal(QStringLiteral("OpenDialog1"), [arquivo](QDialog *d) {
            auto *dialogo = qobject_cast<QFileDialog *>(d);
            ASSERT_TRUE(dialogo);
            EXPECT_EQ(dialogo->nameFilters(), (QStringList{"Documentos de Texto (*.txt)", "Documentos PDF (*.pdf)"}));
            EXPECT_EQ(dialogo->selectedNameFilter(), QStringLiteral("Documentos PDF (*.pdf)"));
            EXPECT_EQ(dialogo->defaultSuffix(), QStringLiteral("pdf"));
            if (arquivo.isEmpty()) {
                dialogo->reject();
                return;
            }
            // The clerk types the file's path into the name box and opens it.
            auto *nome = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(nome);
            nome->setText(arquivo);
            d->accept();   // the file dialog's own accept, as its Open button
        });
    }

    // The clerk opens GTA 11 on its DIA page; `passos` run there, then the editor closes.
    void importa(ScriptedMessages &boxes, const QString &pastaHost, const std::function<void()> &passos)
    {
        naPaginaDia(boxes, 11, [&] {
            editor().pastaDoHost = pastaHost;
            passos();
        });
        window.reset();
    }

    // "GTA:last digits of the DIA[:motive]" of the DIAs, by number.
    QStringList dias()
    {
        QStringList out;
        for (const auto &row : db->select("SELECT ID_GTA, NUMERO_DIA, DESCLASSIFICADO, MOTIVO_DESCLASSIFICACAO "
                                          "FROM ZERVA_PEC.DIA ORDER BY NUMERO_DIA"))
            out << QStringLiteral("%1:%2%3").arg(row[0].toString(), row[1].toString().right(3),
                                               row[2].toInt() ? QStringLiteral(":") + row[3].toString() : QString());
        return out;
    }
    // "DIA:motive" of the motives recorded for DIAs.
    QStringList motivosDias()
    {
        QStringList out;
        for (const auto &row : db->select("SELECT D.NUMERO_DIA, H.MOTIVO_DESCLASSIFICACAO FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA H "
                                          "JOIN ZERVA_PEC.DIA D ON D.ID_DIA = H.ID_DIA ORDER BY D.NUMERO_DIA"))
            out << row[0].toString().right(3) + QLatin1Char(':') + row[1].toString();
        return out;
    }
    // The DIA numbers the editor's DIA list shows, sorted.
    QStringList lista()
    {
        QStringList out;
        for (qdia().first(); !qdia().eof(); qdia().next())
            out << qdia().fieldByName("NUMERO_DIA").asString().right(3);
        out.sort();
        return out;
    }

    Recebimento r;
    QTemporaryDir pasta;
};

// 011, 029 and 037 fill GTA 11 up to its 4 head; 045 goes to GTA 13 (lot sequence 12) under
// "sem brinco"; the line with leading blanks fails and takes 13's last place; 061 and 094 go
// to GTA 12 under "fora da Lista"; the repeated 011 is skipped; 31 February fails.
const QStringList kDiasAmostra{"11:001", "11:011", "11:029", "11:037", "13:045:SBR", "12:061:LST", "12:094:LST"};

TEST_F(PreSumarioButton, TheSamplePdfFillsTheGtasOfTheOrderAndDisqualifiesUnderAMappedHeading)
{
    const QString pdf = amostraPdf();
    ScriptedMessages boxes;
    importa(boxes, kConversor, [&] {
        escolhe(boxes, pdf);
        boxes.expect(mtError, falhaAmostraPdf(), mbOK, mrOk);
        editor().ui->B_ImportarPreSumario->click();
        EXPECT_EQ(lista(), (QStringList{"001", "011", "029", "037"}));
    });
    QStringList esperados = kDiasAmostra;
    esperados.insert(esperados.indexOf(QStringLiteral("13:045:SBR")) + 1, QStringLiteral("13:053:SBR"));
    EXPECT_EQ(dias(), esperados);
    EXPECT_EQ(motivosDias(), (QStringList{"045:SBR", "053:SBR", "061:LST", "094:LST"}));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("pré sumário.txt"))));
}

// A PDF drawn with ghostscript whose lines carry quotes, SQL, parameter look-alikes, a
// character that prints nothing and a very long line, through the real converter and the
// button: the DIAs stored hold exactly what the document prints (the text bound, never part
// of a statement), the refused lines are named in the closing box, and no table but the
// DIAs changes.
TEST_F(PreSumarioButton, AHostilePdfStoresExactlyWhatItPrintsAndNamesWhatItRefused)
{
    const QString pdf = pasta.filePath(QStringLiteral("hostil.pdf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FIXTURES_DIR "/hostil.pdf"), pdf));
    const auto foraDosDias = [](const QString &t, const QSqlRecord &) { return t == QLatin1String("ZERVA_PEC.DIA"); };
    // The motives recorded for the DIA under the heading are the disqualification's rows.
    const auto foraDosDiasEMotivos = [&](const QString &t, const QSqlRecord &r) {
        return foraDosDias(t, r) || t == QLatin1String("ZERVA_PEC.HISTORICO_ANOMALIA_DIA");
    };
    const hostile::DatabaseSnapshot antes = hostile::DatabaseSnapshot::take(db->qt(), foraDosDiasEMotivos);
    ScriptedMessages boxes;
    boxes.allowUnscripted(mrOk);
    importa(boxes, kConversor, [&] {
        escolhe(boxes, pdf);
        editor().ui->B_ImportarPreSumario->click();
    });
    QStringList gravados;
    for (const auto &row : db->select("SELECT NUMERO_DIA, SEXO, MOTIVO_DESCLASSIFICACAO FROM ZERVA_PEC.DIA "
                                      "WHERE ID_DIA <> 900001 ORDER BY ID_DIA"))
        gravados << row[0].toString() + QLatin1Char('|') + row[1].toString() + QLatin1Char('|') + row[2].toString();
    EXPECT_EQ(gravados, (QStringList{"105509000000011|M|", "1055'OR'1'='1'-|M|", ":NUMERO_DIA:IDG|F|",
                                     "105509000000029|'|", "105509000000037|M|", "105509000000086|M|SBR"}));
    QStringList caixas;
    for (const auto &r : boxes.records())
        if (!r.modal)
            caixas << r.text;
    ASSERT_EQ(caixas.size(), 1) << caixas.join(QStringLiteral(" | ")).toStdString();
    // The last failing line's reason (the date with SQL), and the line whose number holds blanks.
    for (const QString &parte : {QString::fromUtf8("Alguns DIA's não foram importados."),
                                 QString::fromUtf8("'';--/*:X' não é uma data válida"), QStringLiteral("linha 9 (1';)"),
                                 QString::fromUtf8("Importados: 6. Recusados: 3.")})
        EXPECT_TRUE(caixas[0].contains(parte)) << caixas[0].toStdString();
    EXPECT_EQ(antes.changedTables(hostile::DatabaseSnapshot::take(db->qt(), foraDosDiasEMotivos)), QStringList());
}

TEST_F(PreSumarioButton, TheSameFileTwiceInsertsNothingTheSecondTime)
{
    const QString txt = amostraTexto();
    for (int vez : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "import " << vez);
        ScriptedMessages boxes;
        importa(boxes, kConversor, [&] {
            escolhe(boxes, txt);
            boxes.expect(mtError, vez == 1 ? falhaAmostra(6, 1) : falhaAmostra(0, 7), mbOK, mrOk);
            editor().ui->B_ImportarPreSumario->click();
        });
        EXPECT_EQ(dias(), kDiasAmostra);
        EXPECT_EQ(motivosDias(), (QStringList{"045:SBR", "061:LST", "094:LST"}));
    }
}

const QByteArray kDoisAnimais = "Animais conformes\r\n"
                                "105509000000011  24    M   15/03/24  NELORE - MS\r\n"
                                "105509000000029  30    F   02/01/24  NELORE - MS\r\n";

TEST_F(PreSumarioButton, TheClosingBoxSaysWhatWasImported)
{
    const struct {
        const char *arquivo;
        QByteArray conteudo;
        ui::TMsgDlgType tipo;
        QString mensagem;
        QStringList lista;
    } casos[] = {
        {"bom.txt", kDoisAnimais, mtInformation,
         QString::fromUtf8("DIA's impotados com sucesso!\r\nImportados: 2. Recusados: 0. Já cadastrados: 0."),
         {"001", "011", "029"}},
        // The name as the clerk picked it, upper case and all.
        {"LISTA.TXT", QByteArray(kDoisAnimais).replace("011  24", "037  24").replace("029  30", "045  30"),
         mtInformation,
         QString::fromUtf8("DIA's impotados com sucesso!\r\nImportados: 2. Recusados: 0. Já cadastrados: 0."),
         {"001", "011", "029", "037"}},
        {"vazio.txt", "Animais conformes\r\nAnimais sem brinco\r\n", mtError,
         QString::fromUtf8("Nenhum DIA foi importado: o arquivo não tem linhas de animais.\r\n"
                           "Importados: 0. Recusados: 0. Já cadastrados: 0."),
         {"001", "011", "029", "037"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString txt = pasta.filePath(QString::fromUtf8(c.arquivo));
        writeFile(txt, c.conteudo);
        ScriptedMessages boxes;
        importa(boxes, kConversor, [&] {
            escolhe(boxes, txt);
            boxes.expect(c.tipo, c.mensagem, mbOK, mrOk);
            editor().ui->B_ImportarPreSumario->click();
            EXPECT_EQ(lista(), c.lista);
        });
    }
    EXPECT_EQ(dias(), (QStringList{"11:001", "11:011", "11:029", "11:037", "13:045"}));
}

// The button on a text file with an engine failure at each statement of its path, from the
// GTA's save to the DIA list read again: the list shows what is stored (the lines before the
// failure, or all but the failing line's), the failure reaches the clerk in the closing box or
// as the error, and the clerk's second import stores the rest, each DIA once, with its motive.
TEST_F(PreSumarioButton, AnInjectedFailureAtEachStatementIsShownWithWhatWasStoredAndTheRetryStoresTheRest)
{
    const QString txt = pasta.filePath(QStringLiteral("falha.txt"));
    writeFile(txt, "105509000000011  24    M   15/03/24  NELORE - MS\r\n"
                   "Animais sem brinco\r\n"
                   "105509000000029  30    F   02/01/24  NELORE - MS\r\n");
    const QStringList todos{"11:001", "11:011", "11:029:SBR"};
    const QString injetada = QStringLiteral("Injected failure of statement");
    ErrorsShown erros;
    ScriptedMessages boxes;
    naPaginaDia(boxes, 11, [&] {
        editor().pastaDoHost = kConversor;
        QStringList caixas;
        const auto importaArquivo = [&] {
            ObligingClerk balconista(mrOk, QStringLiteral("OpenDialog1"), [&](QDialog *d) {
                auto *nome = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(nome);
                nome->setText(txt);
                d->accept();
            });
            editor().ui->B_ImportarPreSumario->click();
            caixas = balconista.boxTexts();
        };
        faults::SweepWithRetry sweep;
        sweep.fresh = [&] {
            db->execute("DELETE FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA");
            db->execute("DELETE FROM ZERVA_PEC.DIA WHERE ID_DIA <> 900001");
            editor().paginaDia->AbreDias();
            erros.messages.clear();
        };
        sweep.drive = importaArquivo;
        sweep.afterFailure = [&](int nth, const QString &) {
            const QStringList guardados = dias();
            for (const QString &d : guardados)
                EXPECT_TRUE(todos.contains(d)) << d.toStdString();
            EXPECT_EQ(motivosDias(), guardados.contains("11:029:SBR") ? QStringList{"029:SBR"} : QStringList{});
            QStringList numeros;
            for (const QString &d : guardados)
                numeros << d.mid(3, 3);
            numeros.sort();
            if (erros.messages.isEmpty()) {
                // The closing box: the failing line named, or all stored.
                ASSERT_EQ(caixas.size(), 1);
                // (The sequence helper reports any failure of its own as a missing sequence.)
                EXPECT_TRUE(caixas.first().contains(injetada) || guardados == todos
                            || caixas.first().contains(QStringLiteral("Sequence ZERVA_PEC.SQ_DIA não existe!")))
                    << caixas.first().toStdString();
            } else {
                erros.expectInjectedFailure(nth);
            }
            // What was stored, and only that, is on the list (unless reading it again failed).
            if (qdia().active()) {
                EXPECT_EQ(lista(), numeros);
            }
        };
        sweep.afterRetry = [&](int) {
            erros.expectNone();
            EXPECT_EQ(dias(), todos);
            EXPECT_EQ(motivosDias(), QStringList{"029:SBR"});
            EXPECT_EQ(lista(), (QStringList{"001", "011", "029"}));
        };
        sweep.run();
    });
}

TEST_F(PreSumarioButton, AConverterThatEndsWithAnErrorShowsTheFailureBoxAndNothingIsImported)
{
    // It leaves a text file all the same: it is not read.
    const ConversorFalso conversor("printf '%s\\r\\n' '105509000000011  24    M   15/03/24  NELORE - MS' > \"$2\"\n"
                                   "echo 'Pdf2Txt.exe: nenhuma linha de animal' >&2\n"
                                   "exit 1");
    const QString pdf = pasta.filePath(QStringLiteral("lista.pdf"));
    writeFile(pdf, "%PDF");
    ScriptedMessages boxes;
    importa(boxes, conversor.pasta(), [&] {
        escolhe(boxes, pdf);
        boxes.expect(mtError,
                     conversor.pasta() + QStringLiteral("Pdf2Txt.exe\r") + pdf + QLatin1Char('\r')
                         + pasta.filePath(QStringLiteral("lista.txt"))
                         + QString::fromUtf8("\rOPERAÇÃO CANCELADA! Falha na geração do Arquivo (lista.txt) ou Arquivo "
                                             "inexistente.\r\nPdf2Txt.exe: nenhuma linha de animal"),
                     mbOK, mrOk);
        editor().ui->B_ImportarPreSumario->click();
        EXPECT_EQ(lista(), (QStringList{"001"}));
    });
    EXPECT_EQ(dias(), (QStringList{"11:001"}));
}

TEST_F(PreSumarioButton, CancelWhileTheConverterRunsKillsItAndImportsNothing)
{
    const ConversorFalso conversor("echo x > \"$2.comecou\"; exec sleep infinity");
    const QString pdf = pasta.filePath(QStringLiteral("lista.pdf"));
    writeFile(pdf, "%PDF");
    AoMostrarProgresso cancela([](lots::ProgressoPreSumario *p) {
        // Once the window waits for the converter, the clerk presses Cancel.
        QTimer::singleShot(0, p, [p] { p->botaoCancela()->click(); });
    });
    ScriptedMessages boxes;
    importa(boxes, conversor.pasta(), [&] {
        escolhe(boxes, pdf);
        boxes.expect(mtInformation,
                     QString::fromUtf8("Importação cancelada: a conversão do arquivo (lista.pdf) foi interrompida. "
                                       "Nenhum DIA foi importado."),
                     mbOK, mrOk);
        editor().ui->B_ImportarPreSumario->click();
        EXPECT_EQ(lista(), (QStringList{"001"}));
    });
    EXPECT_EQ(cancela.vezes, 1);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("lista.txt.comecou"))));
    EXPECT_EQ(dias(), (QStringList{"11:001"}));
}

TEST_F(PreSumarioButton, CancelWhileTheLinesAreStoredKeepsWhatWasStoredAndListsIt)
{
    const QString txt = pasta.filePath(QStringLiteral("lista.txt"));
    writeFile(txt, kDoisAnimais + "105509000000037  18    M   10/09/24  NELORE - MS\r\n");
    AoMostrarProgresso cancela([](lots::ProgressoPreSumario *p) {
        // The clerk presses Cancel while line 3 (the second animal) is being stored.
        QObject::connect(p, &lots::ProgressoPreSumario::andamento, p, [p](int linha, int total) {
            EXPECT_EQ(total, 4);
            if (linha == 3)
                p->botaoCancela()->click();
        });
    });
    ScriptedMessages boxes;
    importa(boxes, kConversor, [&] {
        escolhe(boxes, txt);
        boxes.expect(mtInformation,
                     QString::fromUtf8("Importação cancelada. DIA's gravados até o cancelamento: 105509000000011\r\n"
                                       "Importados: 1. Recusados: 0. Já cadastrados: 0."),
                     mbOK, mrOk);
        editor().ui->B_ImportarPreSumario->click();
        EXPECT_EQ(lista(), (QStringList{"001", "011"}));
    });
    EXPECT_EQ(cancela.vezes, 1);
    EXPECT_EQ(dias(), (QStringList{"11:001", "11:011"}));
}

// Another clerk closes the editor's GTA on their own workstation while the lines are being
// stored: the GTA takes no more DIAs, the animals go to the next GTA of the order, and the
// closing box names the GTA and why.
TEST_F(PreSumarioButton, AGtaAnotherClerkClosesDuringTheImportTakesNoMoreDias)
{
    const QString txt = pasta.filePath(QStringLiteral("lista.txt"));
    writeFile(txt, kDoisAnimais);
    data::Database outro(QStringLiteral("Outro_Balconista"));
    outro.attach(suite->tdb().openAnotherConnection());
    AoMostrarProgresso fecha([&](lots::ProgressoPreSumario *p) {
        QObject::connect(p, &lots::ProgressoPreSumario::andamento, p, [&outro](int linha, int) {
            if (linha == 1)
                outro.execute("UPDATE ZERVA_PEC.GTA SET FECHADO = 1 WHERE ID_GTA = 11");
        });
    });
    ScriptedMessages boxes;
    importa(boxes, kConversor, [&] {
        escolhe(boxes, txt);
        boxes.expect(mtInformation,
                     QString::fromUtf8("DIA's impotados com sucesso!\r\nGTAs fechadas ou excluídas por outro usuário "
                                       "durante a importação, que não receberam mais DIA's: 11 (fechada)\r\n"
                                       "Importados: 2. Recusados: 0. Já cadastrados: 0."),
                     mbOK, mrOk);
        editor().ui->B_ImportarPreSumario->click();
    });
    EXPECT_EQ(dias(), (QStringList{"11:001", "13:011", "13:029"}));
}

// Another clerk deletes the editor's GTA (with its DIA) while the editor is open: the import
// stores nothing and the GTA is not stored again.
TEST_F(PreSumarioButton, AnImportIntoAGtaAnotherClerkDeletedStoresNothing)
{
    const QString txt = pasta.filePath(QStringLiteral("lista.txt"));
    writeFile(txt, kDoisAnimais);
    data::Database outro(QStringLiteral("Outro_Balconista"));
    outro.attach(suite->tdb().openAnotherConnection());
    ScriptedMessages boxes;
    importa(boxes, kConversor, [&] {
        outro.execute("DELETE FROM ZERVA_PEC.DIA WHERE ID_GTA = 11");
        outro.execute("DELETE FROM ZERVA_PEC.GTA WHERE ID_GTA = 11");
        escolhe(boxes, txt);
        boxes.expect(mtError,
                     QString::fromUtf8("Nenhum DIA foi importado: esta GTA foi excluída por outro usuário depois que "
                                       "você a abriu."),
                     mbOK, mrOk);
        editor().ui->B_ImportarPreSumario->click();
    });
    EXPECT_EQ(dias(), QStringList{});
    EXPECT_EQ(db->selectValue("SELECT COUNT(1) FROM ZERVA_PEC.GTA WHERE ID_GTA = 11").toInt(), 0);
}

TEST_F(PreSumarioButton, AnOrderWithoutSlaughterLotsImportsNothingAndSaysWhy)
{
    const QString txt = amostraTexto();
    ScriptedMessages boxes;
    importa(boxes, kConversor, [&] {
        // The order's lots are undone while the GTA is open.
        db->execute("UPDATE ZERVA_PEC.GTA SET ID_LOTE_ABATE = NULL");
        db->execute("DELETE FROM ZERVA_PEC.LOTE_ABATE_CURRAL");
        db->execute("DELETE FROM ZERVA_PEC.LOTE_ABATE");
        escolhe(boxes, txt);
        boxes.expect(mtError,
                     QString::fromUtf8("Nenhum DIA foi importado: a ordem de compra desta GTA não tem lotes de abate."),
                     mbOK, mrOk);
        editor().ui->B_ImportarPreSumario->click();
        EXPECT_EQ(lista(), (QStringList{"001"}));
    });
    EXPECT_EQ(dias(), (QStringList{"11:001"}));
}

TEST_F(PreSumarioButton, ATextFileStillNeedsBothConverterFilesInTheHostsFolder)
{
    const QString txt = amostraTexto();
    QTemporaryDir host;
    const QString pastaHost = host.path() + QLatin1Char('/');
    const struct {
        const char *presentes;
        QString mensagem;
    } casos[] = {
        {"", QString::fromUtf8("Atenção arquivo Pdf2Txt.exe não localizado em ") + pastaHost},
        {"Pdf2Txt.exe", QString::fromUtf8("Atenção arquivo PDFtext.dll não localizado em ") + pastaHost},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.presentes);
        if (*c.presentes)
            writeFile(pastaHost + QLatin1String(c.presentes), "x");
        ScriptedMessages boxes;
        importa(boxes, host.path(), [&] {
            escolhe(boxes, txt);
            boxes.expect(mtError, c.mensagem, mbOK, mrOk);
            editor().ui->B_ImportarPreSumario->click();
        });
        EXPECT_EQ(dias(), (QStringList{"11:001"}));
    }
}

TEST_F(PreSumarioButton, CancellingTheFileChoiceChangesNothingButTheGtaIsSavedFirst)
{
    ScriptedMessages boxes;
    importa(boxes, kConversor, [&] {
        mt().fieldByName("NUMERO_GTA").setValue(777);
        escolhe(boxes, QString());
        editor().ui->B_ImportarPreSumario->click();
        EXPECT_EQ(mt().state(), data::DataSetState::Edit);
        EXPECT_EQ(gtaValor(11, "NUMERO_GTA").toInt(), 777);
        EXPECT_EQ(lista(), (QStringList{"001"}));
    });
    EXPECT_EQ(dias(), (QStringList{"11:001"}));
}

TEST_F(PreSumarioButton, NoTextFileAfterTheConversionCancelsWithItsBox)
{
    const QString pdf = pasta.filePath(QStringLiteral("ruim.pdf"));
    writeFile(pdf, "não é um PDF");
    const QString txt = pasta.filePath(QStringLiteral("ruim.txt"));
    // What the converter says about this file, run here by hand, ends the box.
    QProcess porMao;
    porMao.start(kConversor + QStringLiteral("/Pdf2Txt.exe"), {pdf, txt, "S", "Animais", "1", "15"});
    ASSERT_TRUE(porMao.waitForFinished(-1));
    const QString motivo = QString::fromLocal8Bit(porMao.readAllStandardError()).trimmed();
    ASSERT_FALSE(motivo.isEmpty());
    ScriptedMessages boxes;
    importa(boxes, kConversor, [&] {
        escolhe(boxes, pdf);
        boxes.expect(mtError,
                     kConversor + QStringLiteral("/Pdf2Txt.exe\r") + pdf + QLatin1Char('\r') + txt
                         + QString::fromUtf8("\rOPERAÇÃO CANCELADA! Falha na geração do Arquivo (ruim.txt) ou Arquivo inexistente.\r\n")
                         + motivo,
                     mbOK, mrOk);
        editor().ui->B_ImportarPreSumario->click();
    });
    EXPECT_EQ(dias(), (QStringList{"11:001"}));
}

TEST_F(PreSumarioButton, AConversionThatFailsShowsItsBoxAndThenTheError)
{
    const QString pdf = amostraPdf();
    // A folder where the text file should go cannot be removed to make room for it.
    const QString txt = pasta.filePath(QStringLiteral("pré sumário.txt"));
    ASSERT_TRUE(QDir().mkpath(txt + QStringLiteral("/dentro")));
    const QString erro = QString::fromUtf8("Não foi possível apagar o arquivo ") + txt;
    ScriptedMessages boxes;
    importa(boxes, kConversor, [&] {
        escolhe(boxes, pdf);
        boxes.expect(mtError, QString::fromUtf8("Falha na leitura do Arquivo (pré sumário.pdf)\r\n") + erro, mbOK, mrOk);
        boxes.expect(mtError, erro, mbOK, mrOk);
        editor().ui->B_ImportarPreSumario->click();
    });
    EXPECT_EQ(dias(), (QStringList{"11:001"}));
}

} // namespace
} // namespace zerva::test::dia
