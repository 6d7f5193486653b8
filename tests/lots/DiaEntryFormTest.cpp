// The DIA entry form inside its GTA editor, on a small data set: the reader on a real
// pseudo-terminal pair (blanks around a number, blank lines, duplicates, a number saved at
// once and the next DIA inheriting the last one's values), the breed path with its leading
// zero, the function keys, the age from the birth date, a missing port and the question on
// closing.
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/DataBaseFixture.h"
#include "tests/support/FaultSweep.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/PtyPair.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "lots/U_LotesRastreadosD7DetalheDia.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "db/U_ZERVA.h"
#include "platform/serial/PacketSplitter.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/SerialPortSettingsDialog.h"
#include "platform/serial/StatusLamp.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbEdit.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "platform/ui/data/DbRadioGroup.h"
#include "platform/ui/data/DbSpinEdit.h"
#include "platform/ui/data/DbText.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"
#include "ui_U_LotesRastreadosD7DetalheDia.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::data::DataSetState;
using zerva::data::Query;
using zerva::test::ScriptedMessages;
using zerva::test::DataBaseFixture;

namespace {

const QString kForm = QStringLiteral("TF_LotesRastreadosD7DetalheDia");
const QString kGravar = QStringLiteral("Dados alterados. Deseja gravar o registro?");
const QString kExiste = QString::fromUtf8("Já existe este Documento de Identificação Animal !");
constexpr qint64 kGta = 1;
constexpr qint64 kOutraGta = 2;

bool within(QWidget *container, QWidget *w)
{
    return w && (w == container || container->isAncestorOf(w));
}


class DiaEntryFormTest : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        const QDateTime agora = zerva::db::DataServidor();
        const char *statements[] = {
            "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Um')",
            "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (10, 1)",
            "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (11, 10)",
            "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA, FECHADO) "
            "VALUES (1, 1, 11, 445566, 0)",
            "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA, FECHADO) "
            "VALUES (2, 1, 11, 778899, 0)",
            "INSERT INTO ZERVA_PEC.RACA (ID_RACA, DESCRICAO) VALUES (3, 'Nelore')",
            "INSERT INTO ZERVA_PEC.RACA (ID_RACA, DESCRICAO) VALUES (4, 'Angus')",
            // A number already stored under another GTA.
            "INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA, SEXO) VALUES (900, 2, '105000000000009', 'M')",
        };
        for (const char *s : statements)
            db->execute(QString::fromUtf8(s));
        hoje = agora.date();
    }
    void TearDown() override
    {
        editor.reset();
        gta.reset();
        qunsetenv("ZERVA_SERIAL_PORT");
        DataBaseFixture::TearDown();
    }

    // The GTA editor on GTA 1, its DIA list open; the port name is the installation's.
    void abre(const QString &porta)
    {
        qputenv("ZERVA_SERIAL_PORT", porta.toLocal8Bit());
        editor = std::make_unique<TF_LotesRastreadosD7Detalhe>();
        gta = std::make_unique<Query>();
        gta->setSqlText(QStringLiteral("SELECT G.* FROM ZERVA_PEC.GTA G WHERE G.ID_GTA = 1"));
        gta->open();
        editor->MainTable = gta.get();
        editor->paginaDia->Q_Dia->paramByName(QStringLiteral("GTA")).setAsInteger(kGta);
        editor->paginaDia->Q_Dia->open();
        form = editor->F_LotesRastreadosD7DetalheDia;
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form, F_LotesRastreadosD7DetalheDia);
        ASSERT_EQ(form->parent(), editor.get());
    }

    // As abre(), the reader on pty; outro is another clerk's workstation on the same database.
    void abreComOutroBalconista(test::PtyPair &pty, data::Database &outro)
    {
        abre(pty.slavePath());
        outro.attach(suite->another().connectionName());
    }

    // Opens the form on a new DIA and runs `inside` while it is shown.
    void novoDia(ScriptedMessages &msgs, std::function<void()> inside)
    {
        // The window closes as a user closes it (B_Sair), so its closing steps run.
        msgs.expectModal(kForm, [this, inside](QDialog *) {
            inside();
            if (form->isVisible())
                form->B_Sair->click();
        });
    }

    qint64 contaDias(qint64 idGta)
    {
        return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE ID_GTA = :G"), {{"G", idGta}})
            .toLongLong();
    }
    QVariant valorDia(const QString &numero, const char *coluna)
    {
        return db->selectValue(
            QStringLiteral("SELECT %1 FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :N").arg(QLatin1String(coluna)),
            {{"N", numero}});
    }
    data::Field &campo(const char *nome) { return editor->paginaDia->Q_Dia->fieldByName(QString::fromLatin1(nome)); }

    void digita(QWidget *control, const QString &text)
    {
        control->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(control, text);
    }

    // Picks a breed in the list (row of that key), or closes the list with Esc (key null).
    void escolheRaca(const QVariant &key)
    {
        form->ui->dbLkpRaca->showPopup();
        QAbstractItemView *view = form->ui->dbLkpRaca->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
        if (key.isNull()) {
            QTest::keyClick(view, Qt::Key_Escape);
        } else {
            for (int i = 0; i < form->ui->dbLkpRaca->count(); ++i)
                if (form->ui->dbLkpRaca->keyOfRow(i) == key)
                    view->setCurrentIndex(view->model()->index(i, form->ui->dbLkpRaca->modelColumn()));
            QTest::keyClick(view, Qt::Key_Return);
        }
        // The popup took the activation; the window gets it back, as on a desktop.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    // The one error a save failing at statement nth showed: the injected failure, or the
    // failure of drawing the next DIA's key as the key's routine words every failure.
    void mostrouFalha(const QStringList &erros, int nth)
    {
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(test::faults::namesInjectedFailure(erros.first(), nth)
                    || erros.first() == QStringLiteral("Sequence ZERVA_PEC.SQ_DIA não existe!"))
            << erros.first().toStdString();
    }
    int copias(const QString &numero)
    {
        return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :N"), {{"N", numero}})
            .toInt();
    }

    std::unique_ptr<TF_LotesRastreadosD7Detalhe> editor;
    std::unique_ptr<Query> gta;
    TF_LotesRastreadosD7DetalheDia *form = nullptr;
    QDate hoje;
};

TEST_F(DiaEntryFormTest, WindowControlsAndDefaultPort)
{
    test::PtyPair pty;
    abre(pty.slavePath());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lotes Rastreados Detalhe - D.I.A."));
    EXPECT_EQ(form->size(), QSize(593, 223));
    EXPECT_EQ(form->b_porta->text(), QStringLiteral("&Configurar"));
    EXPECT_EQ(form->ComLed1->hint(), QStringLiteral("Leitor Desativado"));
    EXPECT_EQ(form->ui->dbRgSexo->items(), (QStringList{QStringLiteral("Macho"), QString::fromUtf8("Fêmea")}));
    EXPECT_EQ(form->ui->dbRgSexo->values(), (QStringList{QStringLiteral("M"), QStringLiteral("F")}));
    EXPECT_EQ(form->Q_Raca->sqlText(), QStringLiteral("SELECT /*PRG# 7388*/ r.*\n  FROM zerva_pec.raca r"));
    EXPECT_EQ(form->ui->DBEdit3->dataSource(), editor->paginaDia->ds_Dia);
    EXPECT_EQ(form->ui->dbLkpRaca->dataField(), QStringLiteral("ID_RACA"));
    EXPECT_EQ(form->ui->dbIdadeMeses->dataField(), QStringLiteral("IDADE_MESES"));

    // The reader's line settings as the window is created; the port is the installation's.
    const serial::PortSettings s = form->ComPort->settings();
    EXPECT_EQ(s.portName, pty.slavePath());
    EXPECT_EQ(s.baudRate, 9600);
    EXPECT_EQ(s.dataBits, serial::DataBits::Seven);
    EXPECT_EQ(s.parity, serial::Parity::None);
    EXPECT_EQ(s.stopBits, serial::StopBits::One);
    EXPECT_EQ(s.flowControl, serial::FlowControl::None);
    EXPECT_FALSE(s.dtr);
    EXPECT_FALSE(s.rts);

    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        EXPECT_TRUE(form->ComPort->connected());
        EXPECT_TRUE(form->ComLed1->isLit());
        EXPECT_EQ(form->ComLed1->hint(), QStringLiteral("Leitor Ativado"));
        EXPECT_EQ(form->ComDataPacket1->stopString(), QStringLiteral("\r\n"));
        EXPECT_EQ(form->focusWidget(), form->ui->DBEdit3);
        EXPECT_EQ(form->ui->DBText1->text(), QStringLiteral("445566"));
        EXPECT_EQ(form->ui->dbLkpRaca->count(), 2);   // breeds read when shown
        // Tab order: number, sex, birth date, age, breed.
        QWidget *w = form->ui->DBEdit3;
        QList<QWidget *> ordem;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(w, Qt::Key_Tab);
            w = form->focusWidget();
            ordem << w;
        }
        EXPECT_TRUE(within(form->ui->dbRgSexo, ordem.value(0)));
        EXPECT_TRUE(within(form->ui->dbDataNascimento, ordem.value(1)));
        EXPECT_TRUE(within(form->ui->dbIdadeMeses, ordem.value(2)));
        EXPECT_TRUE(within(form->ui->dbLkpRaca, ordem.value(3)));
    });
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
    // Closing closed the port.
    EXPECT_FALSE(form->ComPort->connected());
    EXPECT_EQ(form->ComLed1->hint(), QStringLiteral("Leitor Desativado"));
}

// A reader line with blanks around the number gives the number; a blank line is ignored; a
// number that exists under any GTA is refused with nothing saved; a new number is saved at
// once (15 characters as they came) and the next DIA inherits sex, birth date, age, breed.
TEST_F(DiaEntryFormTest, NumbersReadFromTheReader)
{
    test::PtyPair pty;
    abre(pty.slavePath());
    const QDate nascimento = hoje.addMonths(-30);
    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        ASSERT_TRUE(form->ComPort->connected());
        campo("SEXO").setAsString(QStringLiteral("F"));
        campo("DATA_NASCIMENTO").setAsDateTime(QDateTime(nascimento, QTime(0, 0)));
        campo("IDADE_MESES").setAsInteger(30);
        campo("ID_RACA").setAsInteger(4);
        form->ui->dbLkpRaca->setFocus();

        pty.write(" \t 105000000000001   \r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return contaDias(kGta) == 1; }, 5000));
        EXPECT_EQ(valorDia(QStringLiteral("105000000000001"), "SEXO").toString(), QStringLiteral("F"));
        EXPECT_EQ(valorDia(QStringLiteral("105000000000001"), "IDADE_MESES").toInt(), 30);
        EXPECT_EQ(valorDia(QStringLiteral("105000000000001"), "ID_RACA").toInt(), 4);
        EXPECT_EQ(valorDia(QStringLiteral("105000000000001"), "ID_GTA").toInt(), kGta);
        // The next DIA started with the same values; the focus stayed where it was.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->paginaDia->Q_Dia->state() == DataSetState::Insert; }, 2000));
        EXPECT_TRUE(campo("NUMERO_DIA").isNull());
        EXPECT_EQ(campo("SEXO").asString(), QStringLiteral("F"));
        EXPECT_EQ(campo("DATA_NASCIMENTO").asDateTime().date(), nascimento);
        EXPECT_EQ(campo("IDADE_MESES").asInteger(), 30);
        EXPECT_EQ(campo("ID_RACA").asInteger(), 4);
        EXPECT_TRUE(form->ui->DBEdit3->text().isEmpty());
        EXPECT_TRUE(within(form->ui->dbLkpRaca, form->focusWidget()));
        EXPECT_EQ(form->ui->dbRgSexo->itemIndex(), 1);

        // A blank line, then a number stored under another GTA: only the refusal shows.
        pty.write("    \r\n105000000000009\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return msgs.records().size() >= 2; }, 5000));
        EXPECT_TRUE(form->ui->DBEdit3->text().isEmpty());
        EXPECT_EQ(form->focusWidget(), form->ui->DBEdit3);
        EXPECT_EQ(contaDias(kGta), 1);
        EXPECT_EQ(db->selectValue(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :N"),
                                  {{"N", QStringLiteral("105000000000009")}}).toInt(), 1);
        EXPECT_EQ(editor->paginaDia->Q_Dia->state(), DataSetState::Insert);

        // Two more in a row, as a reader sends them.
        pty.write("105000000000002\r\n1050000000000003\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return contaDias(kGta) == 3; }, 5000));
        EXPECT_EQ(valorDia(QStringLiteral("1050000000000003"), "SEXO").toString(), QStringLiteral("F"));
    });
    msgs.expect(mtWarning, kExiste, mrOk);
    // The next DIA already holds its defaults, so closing asks.
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
    EXPECT_EQ(contaDias(kGta), 3);
    EXPECT_NE(editor->paginaDia->Q_Dia->state(), DataSetState::Insert);
    EXPECT_EQ(editor->paginaDia->Q_Dia->recordCount(), 3);
}

// A number read after another clerk closed the GTA on a connection of their own is refused
// with a message and stored nowhere: a closed GTA takes no DIA.
TEST_F(DiaEntryFormTest, ANumberReadAfterAnotherClerkClosedTheGtaIsRefused)
{
    test::PtyPair pty;
    data::Database outro(QStringLiteral("Outro_Balconista"));
    abreComOutroBalconista(pty, outro);
    test::ErrorsShown vistos;
    QStringList &erros = vistos.messages;
    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        ASSERT_TRUE(form->ComPort->connected());
        outro.execute(QStringLiteral("BEGIN ZERVA_PEC.PKG_GTA.FECHAR_GTA(:ID); END;"), {{"ID", kGta}});
        pty.write("105000000000041\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !erros.isEmpty(); }, 5000));
        EXPECT_EQ(erros, QStringList{QString::fromUtf8("Esta GTA foi fechada por outro usuário depois que você a abriu. "
                                                       "Nada foi gravado: saia da GTA e abra-a novamente.")});
        EXPECT_EQ(contaDias(kGta), 0);
    });
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
    EXPECT_EQ(contaDias(kGta), 0);
    EXPECT_EQ(editor->paginaDia->Q_Dia->recordCount(), 0);
}

// Two clerks' readers send the same number at once: the other clerk's DIA is stored after
// this clerk's check found the number free and before this clerk's write (the age question
// holds this clerk's save between the two). The number is stored once; this clerk is told it
// exists, as when the check finds it, and the next number read is stored as usual.
TEST_F(DiaEntryFormTest, TwoReadersStoringTheSameNumberStoreItOnceAndTheLaterIsToldItExists)
{
    if (!test::usingPostgres())
        GTEST_SKIP() << "SQLite: the saving transaction takes the file's write lock before the check "
                        "(BEGIN IMMEDIATE), so no other store comes between the check and the write";
    test::PtyPair pty;
    data::Database outro(QStringLiteral("Outro_Balconista"));
    abreComOutroBalconista(pty, outro);
    test::ErrorsShown vistos;
    QStringList &erros = vistos.messages;
    const QString pergunta = QString::fromUtf8(
        "A \"Idade Meses\" informada(29) é diferente da quantidade de meses entre a data de nascimento e hoje(30).\r"
        "Deseja continuar?");
    const auto comNumero = [&](const char *numero) {
        return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :N"),
                               {{"N", QString::fromLatin1(numero)}}).toInt();
    };
    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        ASSERT_TRUE(form->ComPort->connected());
        campo("SEXO").setAsString(QStringLiteral("M"));
        campo("DATA_NASCIMENTO").setAsDateTime(QDateTime(hoje.addMonths(-30), QTime(0, 0)));
        campo("IDADE_MESES").setAsInteger(29);
        pty.write("105000000000051\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !erros.isEmpty(); }, 5000));
        EXPECT_EQ(erros, QStringList{kExiste});
        EXPECT_EQ(comNumero("105000000000051"), 1);
        EXPECT_EQ(contaDias(kGta), 0);
        EXPECT_EQ(contaDias(kOutraGta), 2);

        pty.write("105000000000052\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return contaDias(kGta) == 1; }, 5000));
        EXPECT_EQ(comNumero("105000000000052"), 1);
        EXPECT_EQ(erros.size(), 1);
    });
    msgs.expect(mtConfirmation, pergunta, mbYesNo, mrYes, [&] {
        outro.execute(QStringLiteral("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA, SEXO) "
                                        "VALUES (901, 2, '105000000000051', 'F')"));
    });
    msgs.expect(mtConfirmation, pergunta, mbYesNo, mrYes);
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
    EXPECT_EQ(comNumero("105000000000051"), 1);
    EXPECT_EQ(valorDia(QStringLiteral("105000000000051"), "ID_GTA").toInt(), kOutraGta);
    EXPECT_EQ(contaDias(kGta), 1);
}

// Lines that arrive while a box of the clerk's own save is up wait: nothing is saved inside
// that save and the typed number is not overwritten. Once the window is free they are
// stored, in the order read.
TEST_F(DiaEntryFormTest, LinesReadUnderABoxOfAnotherSaveAreStoredAfterItInOrder)
{
    test::PtyPair pty;
    abre(pty.slavePath());
    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        ASSERT_TRUE(form->ComPort->connected());
        digita(form->ui->DBEdit3, QStringLiteral("105000000000009"));   // stored under another GTA
        form->B_Novo->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return contaDias(kGta) == 2; }, 5000));
        EXPECT_LT(valorDia(QStringLiteral("105000000000021"), "ID_DIA").toLongLong(),
                  valorDia(QStringLiteral("105000000000022"), "ID_DIA").toLongLong());
        ASSERT_TRUE(QTest::qWaitFor([&] { return campo("NUMERO_DIA").isNull(); }, 2000));
        EXPECT_EQ(editor->paginaDia->Q_Dia->state(), DataSetState::Insert);
    });
    // The refusal of the typed number is up while two lines arrive.
    msgs.expect(mtWarning, kExiste, mbOK, mrOk, [&] {
        const qint64 antes = form->ComDataPacket1->deliveredCount();
        pty.write("105000000000021\r\n105000000000022\r\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->ComDataPacket1->deliveredCount() == antes + 2; }, 5000));
        EXPECT_EQ(contaDias(kGta), 0) << "nothing is saved inside the other save";
        EXPECT_EQ(form->ui->DBEdit3->text(), QStringLiteral("105000000000009"));
    });
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
    EXPECT_EQ(contaDias(kGta), 2);
}

// A line that arrives while a stored DIA is being changed never lands in that DIA: it is
// stored as a new DIA once the change is done.
TEST_F(DiaEntryFormTest, LineReadWhileAStoredDiaIsChangedBecomesANewDia)
{
    db->execute(QStringLiteral("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA, SEXO) "
                               "VALUES (901, 1, '105000000000030', 'M')"));
    test::PtyPair pty;
    abre(pty.slavePath());
    ASSERT_TRUE(editor->paginaDia->Q_Dia->locate(QStringLiteral("ID_DIA"), 901));
    ScriptedMessages msgs;
    msgs.expectModal(kForm, [&](QDialog *d) {
        ASSERT_EQ(editor->paginaDia->Q_Dia->state(), DataSetState::Edit);
        ASSERT_TRUE(form->ComPort->connected());
        const qint64 antes = form->ComDataPacket1->deliveredCount();
        pty.write("105000000000031\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ComDataPacket1->deliveredCount() == antes + 1; }, 5000));
        EXPECT_EQ(form->ui->DBEdit3->text(), QStringLiteral("105000000000030"));
        EXPECT_EQ(campo("NUMERO_DIA").asString(), QStringLiteral("105000000000030"));
        EXPECT_EQ(contaDias(kGta), 1);
        campo("SEXO").setAsString(QStringLiteral("F"));
        form->B_Grava->click();
        EXPECT_FALSE(d->isVisible());
    });
    form->AlteraRegistro(*editor->paginaDia->Q_Dia);
    EXPECT_EQ(valorDia(QStringLiteral("105000000000030"), "ID_DIA").toInt(), 901);
    EXPECT_EQ(valorDia(QStringLiteral("105000000000030"), "SEXO").toString(), QStringLiteral("F"));
    EXPECT_EQ(valorDia(QStringLiteral("105000000000031"), "ID_GTA").toInt(), kGta);
    EXPECT_EQ(contaDias(kGta), 2);
    EXPECT_NE(editor->paginaDia->Q_Dia->state(), DataSetState::Insert);
}

// Typed by hand and confirmed through the breed list, a 15-character number gets a leading
// "0"; closing the list without a choice still saves; Enter in the list confirms too.
TEST_F(DiaEntryFormTest, BreedListSavesAndStartsTheNextDia)
{
    test::PtyPair pty;
    abre(pty.slavePath());
    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        campo("SEXO").setAsString(QStringLiteral("M"));
        digita(form->ui->DBEdit3, QStringLiteral("105000000000011"));
        QTest::keyClick(form->ui->DBEdit3, Qt::Key_F5);
        ASSERT_TRUE(within(form->ui->dbLkpRaca, form->focusWidget()));
        escolheRaca(3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return contaDias(kGta) == 1; }, 3000));
        EXPECT_EQ(valorDia(QStringLiteral("0105000000000011"), "ID_RACA").toInt(), 3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->focusWidget() == form->ui->DBEdit3; }, 2000));
        EXPECT_EQ(editor->paginaDia->Q_Dia->state(), DataSetState::Insert);
        EXPECT_EQ(campo("ID_RACA").asInteger(), 3);
        EXPECT_EQ(campo("SEXO").asString(), QStringLiteral("M"));
        EXPECT_TRUE(form->ComPort->connected());   // reopened for the next DIA

        // 16 characters, list closed without a choice: saved as it is, breed inherited.
        digita(form->ui->DBEdit3, QStringLiteral("1050000000000012"));
        QTest::keyClick(form->ui->DBEdit3, Qt::Key_F5);
        escolheRaca({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return contaDias(kGta) == 2; }, 3000));
        EXPECT_EQ(valorDia(QStringLiteral("1050000000000012"), "ID_RACA").toInt(), 3);

        // Enter in the breed list.
        digita(form->ui->DBEdit3, QStringLiteral("105000000000013"));
        QTest::keyClick(form->ui->DBEdit3, Qt::Key_F5);
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return contaDias(kGta) == 3; }, 3000));
        EXPECT_FALSE(valorDia(QStringLiteral("0105000000000013"), "ID_DIA").isNull())
            << db->selectValue(QStringLiteral("SELECT MAX(NUMERO_DIA) FROM ZERVA_PEC.DIA WHERE ID_GTA = 1")).toString().toStdString();
        EXPECT_EQ(form->focusWidget(), form->ui->DBEdit3);
    });
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
    EXPECT_EQ(contaDias(kGta), 3);
}

// Opened by the GTA editor's add button: the same 15 characters read from the reader are
// saved as they came. Closing then asks; Yes tries to save the next DIA, whose empty number
// the length check refuses, and the window stays open; No drops it.
TEST_F(DiaEntryFormTest, NumberReadIsNotPaddedAndClosingAsks)
{
    test::PtyPair pty;
    abre(pty.slavePath());
    ScriptedMessages msgs;
    msgs.expectModal(kForm, [&](QDialog *) {
        pty.write("105000000000011\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return contaDias(kGta) == 1; }, 5000));
        EXPECT_FALSE(valorDia(QStringLiteral("105000000000011"), "ID_DIA").isNull());
        form->B_Sair->click();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(contaDias(kGta), 1);
        form->B_Sair->click();
        EXPECT_FALSE(form->isVisible());
    });
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrYes);
    msgs.expect(mtWarning, QStringLiteral("O D.I.A. deve ter um tamanho de 14, 15 ou 16 caracteres ! "), mrOk);
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    editor->ui->B_Adiciona->click();
    EXPECT_EQ(contaDias(kGta), 1);
    EXPECT_EQ(editor->paginaDia->Q_Dia->recordCount(), 1);
}

// F3 sets the male sex only when none is set and moves past the sex group; Enter in the
// number does the same, and the window's Enter rule moves on once more; F2, F4, F5, F6.
TEST_F(DiaEntryFormTest, FunctionKeysAndEnterInTheNumber)
{
    test::PtyPair pty;
    abre(pty.slavePath());
    struct Caso {
        const char *nome;
        QString sexoAntes;
        Qt::Key tecla;
        QString sexoDepois;
    };
    const Caso casos[] = {
        {"F3, empty sex", QString(), Qt::Key_F3, QStringLiteral("M")},
        {"F3, female chosen", QStringLiteral("F"), Qt::Key_F3, QStringLiteral("F")},
        {"Enter in the number, empty sex", QString(), Qt::Key_Return, QStringLiteral("M")},
        {"Enter in the number, female chosen", QStringLiteral("F"), Qt::Key_Return, QStringLiteral("F")},
    };
    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            if (c.sexoAntes.isEmpty())
                campo("SEXO").clear();
            else
                campo("SEXO").setAsString(c.sexoAntes);
            ASSERT_TRUE(test::pressKey(form->ui->DBEdit3, c.tecla));
            EXPECT_EQ(campo("SEXO").asString(), c.sexoDepois);
            EXPECT_TRUE(within(form->ui->dbDataNascimento, form->focusWidget()));
        }
        ASSERT_TRUE(test::pressKey(form->ui->DBEdit3, Qt::Key_F6));
        EXPECT_TRUE(within(form->ui->dbIdadeMeses, form->focusWidget()));
        QTest::keyClick(form->focusWidget(), Qt::Key_F5);
        EXPECT_TRUE(within(form->ui->dbLkpRaca, form->focusWidget()));
        QTest::keyClick(form->focusWidget(), Qt::Key_F4);
        EXPECT_TRUE(within(form->ui->dbDataNascimento, form->focusWidget()));
        QTest::keyClick(form->focusWidget(), Qt::Key_F2);
        EXPECT_EQ(form->focusWidget(), form->ui->DBEdit3);
        EXPECT_EQ(contaDias(kGta), 0);   // none of these saves
    });
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
}

// Leaving the birth date: the months up to the server's date; an emptied date gives 0.
TEST_F(DiaEntryFormTest, AgeFollowsTheBirthDate)
{
    test::PtyPair pty;
    abre(pty.slavePath());
    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        const QDate nascimento = zerva::db::DataServidor().date().addMonths(-30);
        ASSERT_TRUE(test::pressKey(form->ui->DBEdit3, Qt::Key_F4));
        QLineEdit *data = form->ui->dbDataNascimento->lineEdit();
        data->selectAll();
        QTest::keyClicks(data, nascimento.toString(QStringLiteral("ddMMyyyy")));
        QTest::keyClick(data, Qt::Key_F6);
        EXPECT_EQ(campo("DATA_NASCIMENTO").asDateTime().date(), nascimento);
        EXPECT_EQ(campo("IDADE_MESES").asInteger(), 30);
        EXPECT_EQ(form->ui->dbIdadeMeses->value(), 30);

        QTest::keyClick(form->focusWidget(), Qt::Key_F4);
        data->selectAll();
        QTest::keyClick(data, Qt::Key_Delete);
        QTest::keyClick(data, Qt::Key_F6);
        EXPECT_TRUE(campo("DATA_NASCIMENTO").isNull());
        EXPECT_FALSE(campo("IDADE_MESES").isNull());
        EXPECT_EQ(campo("IDADE_MESES").asInteger(), 0);
    });
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
}

// Without a serial port the window opens without a message and the lamp says so; the
// settings dialog, cancelled, and the failing reopening stay silent too. Typing still works.
TEST_F(DiaEntryFormTest, NoPortPresent)
{
    abre(QStringLiteral("/dev/zerva-sem-leitor"));
    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        EXPECT_FALSE(form->ComPort->connected());
        EXPECT_FALSE(form->ComLed1->isLit());
        EXPECT_EQ(form->ComLed1->hint(), QStringLiteral("Leitor Desativado"));
        form->b_porta->click();
        EXPECT_FALSE(form->ComPort->connected());
        EXPECT_EQ(form->ComLed1->hint(), QStringLiteral("Leitor Desativado"));
        digita(form->ui->DBEdit3, QStringLiteral("10500000000021"));
        form->B_Grava->click();
    });
    msgs.expectModal(QStringLiteral("SerialPortSettingsDialog"));
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
    EXPECT_EQ(contaDias(kGta), 1);
    EXPECT_FALSE(valorDia(QStringLiteral("10500000000021"), "ID_DIA").isNull());
}

// The settings chosen with "&Configurar" hold while the window exists, and the port opens
// with them.
TEST_F(DiaEntryFormTest, PortSettingsDialog)
{
    test::PtyPair pty;
    abre(QStringLiteral("/dev/zerva-sem-leitor"));
    ScriptedMessages msgs;
    novoDia(msgs, [&] {
        EXPECT_FALSE(form->ComPort->connected());
        form->b_porta->click();
        EXPECT_TRUE(form->ComPort->connected());
        EXPECT_EQ(form->ComLed1->hint(), QStringLiteral("Leitor Ativado"));
        pty.write("105000000000031\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return contaDias(kGta) == 1; }, 5000));
    });
    msgs.expectModal(QStringLiteral("SerialPortSettingsDialog"), [&](QDialog *d) {
        auto *dlg = static_cast<serial::SerialPortSettingsDialog *>(d);
        dlg->cbPorta->setEditText(pty.slavePath());
        dlg->cbPorta->setCurrentText(pty.slavePath());
        dlg->B_OK->click();
    });
    msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
    form->NovoRegistro(*editor->paginaDia->Q_Dia);
    EXPECT_EQ(form->ComPort->portName(), pty.slavePath());
}

// A DIA typed and saved, with "&Grava" or with the button that saves and starts the next
// DIA, that fails at any statement of its save is stored nowhere: the form stays open with
// the message and the typed DIA, and the same button again stores it once. A failure after
// the commit (the next DIA's key) finds it stored.
TEST_F(DiaEntryFormTest, AFailureAtAnyStatementOfATypedDiaStoresNothingAndSavingAgainStoresItOnce)
{
    test::PtyPair pty;
    abre(pty.slavePath());
    test::ErrorsShown vistos;
    QStringList &erros = vistos.messages;
    struct Botao {
        const char *what;
        bool proximo;   // saves and starts the next DIA, else saves and closes
    };
    int seq = 0;
    for (const Botao &b : {Botao{"Grava", false}, Botao{"Novo", true}}) {
        SCOPED_TRACE(b.what);
        const auto grava = [&](int nth) {
            const QString numero = QStringLiteral("10600000000%1").arg(++seq, 4, 10, QLatin1Char('0'));
            int statements = 0;
            ScriptedMessages msgs;
            msgs.expectModal(kForm, [&](QDialog *d) {
                digita(form->ui->DBEdit3, numero);
                campo("SEXO").setAsString(QStringLiteral("F"));
                QToolButton *botao = b.proximo ? form->B_Novo : form->B_Grava;
                if (nth == 0) {
                    statements = test::faults::countStatements([&] { botao->click(); });
                } else {
                    erros.clear();
                    EXPECT_TRUE(test::faults::failingAt(nth, [&] { botao->click(); }));
                    mostrouFalha(erros, nth);
                    if (HasFatalFailure())
                        return;
                    const bool guardado = !valorDia(numero, "ID_DIA").isNull();
                    if (!guardado) {
                        ASSERT_TRUE(d->isVisible()) << "the form stays";
                        EXPECT_EQ(form->ui->DBEdit3->text(), numero) << "the typed number stays";
                        EXPECT_EQ(campo("SEXO").asString(), QStringLiteral("F"));
                    }
                    // Stored, the next DIA may already be started; else the button again.
                    if (d->isVisible() && !(guardado && editor->paginaDia->Q_Dia->state() == DataSetState::Insert))
                        botao->click();
                    EXPECT_EQ(erros.size(), 1) << erros.last().toStdString();
                }
                EXPECT_EQ(valorDia(numero, "SEXO").toString(), QStringLiteral("F"));
                EXPECT_EQ(d->isVisible(), b.proximo);
                if (b.proximo) {
                    EXPECT_EQ(editor->paginaDia->Q_Dia->state(), DataSetState::Insert);
                    form->B_Sair->click();
                }
            });
            if (b.proximo)
                msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
            form->NovoRegistro(*editor->paginaDia->Q_Dia);
            EXPECT_EQ(copias(numero), 1);
            int listados = 0;
            Query &dias = *editor->paginaDia->Q_Dia;
            for (int r = 0; r < dias.recordCount(); ++r)
                listados += dias.rowValue(r, dias.fieldByName(QStringLiteral("NUMERO_DIA")).index()) == numero;
            EXPECT_EQ(listados, 1) << "listed once";
            return statements;
        };
        const int statements = grava(0);
        test::faults::sweep(statements, [&](int nth) { grava(nth); });
    }
}

// A number from the reader whose storing fails at any of its statements is stored nowhere:
// the clerk is told, the number stays in the form, and saving it with the button that
// starts the next DIA stores it once. A failure after the commit finds it stored.
TEST_F(DiaEntryFormTest, AFailureAtAnyStatementOfStoringANumberReadKeepsTheNumberForTheClerk)
{
    test::PtyPair pty;
    abre(pty.slavePath());
    test::ErrorsShown vistos;
    QStringList &erros = vistos.messages;
    int seq = 0;
    const auto le = [&](int nth) {
        const QString numero = QStringLiteral("10700000000%1").arg(++seq, 4, 10, QLatin1Char('0'));
        int statements = 0;
        ScriptedMessages msgs;
        novoDia(msgs, [&] {
            ASSERT_TRUE(form->ComPort->connected());
            campo("SEXO").setAsString(QStringLiteral("M"));
            const qint64 antes = form->ComDataPacket1->deliveredCount();
            // Only the window's statements while armed: the waits read no table.
            const auto chega = [&](const std::function<bool()> &fim) {
                pty.write((numero + QStringLiteral("\r\n")).toLatin1());
                ASSERT_TRUE(QTest::qWaitFor([&] { return form->ComDataPacket1->deliveredCount() == antes + 1 && fim(); },
                                            5000));
            };
            if (nth == 0) {
                statements = test::faults::countStatements([&] {
                    chega([&] {
                        return editor->paginaDia->Q_Dia->state() == DataSetState::Insert
                               && form->ui->DBEdit3->text().isEmpty();
                    });
                });
            } else {
                erros.clear();
                EXPECT_TRUE(test::faults::failingAt(nth, [&] { chega([&] { return !erros.isEmpty(); }); }));
                mostrouFalha(erros, nth);
                if (HasFatalFailure())
                    return;
                const bool guardado = !valorDia(numero, "ID_DIA").isNull();
                if (!guardado) {
                    EXPECT_EQ(form->ui->DBEdit3->text(), numero) << "the number read stays";
                }
                // Stored, the next DIA may already be started; else the clerk saves it.
                if (!(guardado && editor->paginaDia->Q_Dia->state() == DataSetState::Insert))
                    form->B_Novo->click();
                EXPECT_EQ(erros.size(), 1) << erros.last().toStdString();
            }
            EXPECT_EQ(valorDia(numero, "SEXO").toString(), QStringLiteral("M"));
            EXPECT_EQ(editor->paginaDia->Q_Dia->state(), DataSetState::Insert);
        });
        msgs.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
        form->NovoRegistro(*editor->paginaDia->Q_Dia);
        EXPECT_EQ(copias(numero), 1);
        return statements;
    };
    const int statements = le(0);
    test::faults::sweep(statements, [&](int nth) { le(nth); });
}

} // namespace
