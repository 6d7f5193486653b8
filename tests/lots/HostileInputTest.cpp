// Hostile text in every editable field of the tracked-lot windows, the fields found from each
// window's widget tree: quotes, semicolons, comment markers, SQL keywords, parameter
// look-alikes, control characters, invalid UTF-8 and very long texts. After each save or
// search no table changed outside the edited row, and each field either stored the text the
// box shows exactly or refused it with a message. ZERVA_HOSTILE_LONG=1 tries more texts.
#include <QApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

#include "tests/lots/LotsFixture.h"
#include "tests/support/HostileInput.h"
#include "tests/support/PtyPair.h"
#include "platform/data/Values.h"
#include "platform/serial/PacketSplitter.h"
#include "platform/serial/SerialPort.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_PesquisaMultiplaSelecao.h"
#include "lots/U_LotesRastreadosD7DetalheDia.h"
#include "lots/U_LotesRastreadosTransferir.h"
#include "ui_C_FiltroGlobal2.h"
#include "ui_U_LotesRastreadosTransferir.h"

using namespace zerva;
using namespace zerva::test;
using namespace zerva::ui;
using zerva::test::dia::DiaFixture;

namespace {

const QString kFormDia = QStringLiteral("TF_LotesRastreadosD7DetalheDia");
const QString kTransferir = QStringLiteral("TF_LotesRastreadosTransferir");
const QString kPesquisa = QStringLiteral("TF_PesquisaGlobal5");
const QString kFiltro = QStringLiteral("TF_FiltroGlobal2");
const QString kMultipla = QStringLiteral("TF_PesquisaMultiplaSelecao");
const QString kNaoEncontrada = QString::fromUtf8(
    "GTA não encontrada! Verifique se o Número do DIA foi digitado corretamente. ");

// An engine's parser complaining about a typed text: the text reached a statement's wording
// instead of one of its values.
bool parserError(const QString &message)
{
    static const QRegularExpression kParser(QStringLiteral("syntax error|unterminated quoted|unrecognized token|"
                                                           "incomplete input|near \"|no such column|"
                                                           "does not exist|bind|parameter"),
                                            QRegularExpression::CaseInsensitiveOption);
    return message.contains(kParser);
}

// Names a text in a failure without printing 20,000 characters.
std::string shortly(const QString &text)
{
    QString s = text.left(40);
    for (QChar &c : s)
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            c = QLatin1Char('?');
    return (s + (text.size() > 40 ? QStringLiteral("...(%1)").arg(text.size()) : QString())).toStdString();
}

struct Figures {
    explicit Figures(const char *w) : window(w) {}
    const char *window;
    int fields = 0;
    int tries = 0;
    int stored = 0;
    int refused = 0;
    QStringList walked;
    QStringList skipped;
    QMap<QString, int> messages;   // each refusal's text (its start), how often
    void took(const hostile::Walk &walk)
    {
        fields = int(walk.fields.size());
        walked.clear();
        for (const hostile::Field &f : walk.fields)
            walked << f.name();
        skipped = walk.skipped;
    }
    // A date or number box keeps only what reads as one: a box that shows no digit stores
    // nothing. A box that shows a number and stores none (a spin box shows 0 for an empty
    // value) is counted and printed, not failed.
    int shownNotStored = 0;
    void numberOrDate(const QVariant &stored, const QString &shown)
    {
        const bool digits = shown.contains(QRegularExpression(QStringLiteral("\\d")));
        if (!stored.isNull())
            EXPECT_TRUE(digits) << "stored " << stored.toString().toStdString() << " from a box showing " << shortly(shown);
        else if (digits)
            ++shownNotStored;
    }
    void refusedWith(const QStringList &texts)
    {
        ++refused;
        for (const QString &t : texts) {
            ++messages[shortly(t.simplified()).c_str()];
            EXPECT_FALSE(parserError(t)) << "typed text reached a statement's wording: " << t.left(300).toStdString();
        }
    }
    ~Figures()
    {
        for (auto it = messages.cbegin(); it != messages.cend(); ++it)
            std::cout << "[hostile] " << window << " refusal x" << it.value() << ": " << it.key().toStdString() << std::endl;
        std::cout << "[hostile] " << window << ": " << fields << " fields, " << tries << " tries, " << stored << " taken (stored exactly or searched), " << refused
                  << " refused with a message, " << shownNotStored
                  << " showing a number and storing none; walked: " << walked.join(QStringLiteral(", ")).toStdString() << "; skipped: " << skipped.join(QStringLiteral(", ")).toStdString()
                  << std::endl;
    }
};

class HostileInputTest : public DiaFixture {
protected:
    hostile::DatabaseSnapshot snapshot(const hostile::DatabaseSnapshot::Skip &skip = {})
    {
        return hostile::DatabaseSnapshot::take(db->qt(), skip);
    }
    QVector<QVector<QVariant>> gtaRow(qint64 id)
    {
        return db->select(QStringLiteral("SELECT * FROM ZERVA_PEC.GTA WHERE ID_GTA = :id"), {{"ID", id}});
    }
    bool gtaHasColumn(const QString &column)
    {
        QSqlQuery q(db->qt());
        return q.exec(QStringLiteral("SELECT * FROM ZERVA_PEC.GTA WHERE 1 = 0")) && q.record().indexOf(column) >= 0;
    }
    // The boxes shown since `from`, leaving out the question on leaving an unsaved record.
    QStringList messagesSince(const ScriptedMessages &boxes, qsizetype from)
    {
        QStringList texts;
        for (qsizetype i = from; i < boxes.records().size(); ++i) {
            const auto &r = boxes.records()[i];
            if (!r.modal && r.text != dia::kGravar)
                texts << r.text;
        }
        return texts;
    }
};

// Each editable field of the GTA editor, each text, one save: stored exactly in the GTA row,
// or refused with a message and the row left as it was; no other row of any table changes.
TEST_F(HostileInputTest, GtaEditorFieldsStoreHostileTextExactlyOrRefuseIt)
{
    const dia::Recebimento r = recebimento(1);
    gta(101, r);
    ScriptedMessages boxes;
    boxes.allowUnscripted(mrNo);   // error boxes; "save the changes?" on leaving a refused save: no
    abre();
    ASSERT_TRUE(vaiPara(101));
    hostile::Walk walk;
    QStringList textos;   // the boxes over text columns: they store what they show
    boxes.expectModal(dia::kEditor, [&](QDialog *d) {
        walk = hostile::editableFields(d);
        for (const hostile::Field &f : walk.fields)
            if (f.binding() && f.binding()->field() && f.binding()->field()->dataType() == data::FieldType::String)
                textos << f.name();
    });
    editor().AlteraRegistro(mt());
    ASSERT_FALSE(walk.fields.isEmpty());

    Figures figures("GTA editor");
    figures.took(walk);
    const hostile::DatabaseSnapshot antes = snapshot(hostile::rowOf(QStringLiteral("ZERVA_PEC.GTA"), QStringLiteral("ID_GTA"), 101));
    for (int i = 0; i < walk.fields.size(); ++i) {
        const QString nome = walk.fields[i].name();
        const QString coluna = walk.fields[i].binding() ? walk.fields[i].binding()->dataField() : QString();
        for (const QString &texto : hostile::textsFor(i)) {
            SCOPED_TRACE(nome.toStdString() + " <- " + shortly(texto));
            ++figures.tries;
            const auto linhaAntes = gtaRow(101);
            const qsizetype desde = boxes.records().size();
            QString mostrado;
            bool recusado = false;
            boxes.expectModal(dia::kEditor, [&](QDialog *d) {
                const hostile::Field f = hostile::fieldNamed(d, nome);
                ASSERT_NE(f.control, nullptr);
                mostrado = hostile::typeInto(f, texto);
                editor().B_Grava->click();
                QCoreApplication::processEvents();
                recusado = d->isVisible();
                if (recusado)
                    editor().B_Sair->click();
            });
            ASSERT_TRUE(vaiPara(101));
            editor().AlteraRegistro(mt());
            const QStringList mensagens = messagesSince(boxes, desde);
            if (recusado || !mensagens.isEmpty()) {
                figures.refusedWith(mensagens);
                EXPECT_FALSE(mensagens.isEmpty()) << "a refusal without a message";
                EXPECT_EQ(gtaRow(101), linhaAntes) << "a refused save changed the GTA: " << mensagens.join('|').toStdString();
            } else if (!coluna.isEmpty() && gtaHasColumn(coluna)) {
                ++figures.stored;
                const QVariant gravado = gtaValor(101, coluna.toLatin1().constData());
                if (textos.contains(nome))
                    EXPECT_EQ(gravado.isNull() ? QString() : gravado.toString(), mostrado)
                        << coluna.toStdString() << " holds what the box showed";
                else
                    figures.numberOrDate(gravado, mostrado);
            } else {
                ++figures.stored;   // a box of the search or a lookup: nothing of its own to store
            }
        }
        EXPECT_EQ(antes.changedTables(snapshot(hostile::rowOf(QStringLiteral("ZERVA_PEC.GTA"), QStringLiteral("ID_GTA"), 101))),
                  QStringList()) << nome.toStdString();
    }
}

// The lookups the GTA editor opens with F3, found by pressing F3 in each of its fields: their
// search fields take hostile text (typed, then Enter), and nothing is stored.
TEST_F(HostileInputTest, GtaEditorLookupsTakeHostileTextAndStoreNothing)
{
    gta(101, recebimento(1));
    ScriptedMessages boxes;
    boxes.allowUnscripted(mrNo);
    abre();
    ASSERT_TRUE(vaiPara(101));
    Figures figures("GTA editor lookups");
    const hostile::DatabaseSnapshot antes = snapshot();
    boxes.expectModal(dia::kEditor, [&](QDialog *d) {
        const hostile::Walk walk = hostile::editableFields(d);
        for (const hostile::Field &campo : walk.fields) {
            // A script of its own for each field, installed while F3 is pressed in it: a field
            // without a lookup leaves its step unused, and that script is dropped.
            ScriptedMessages naPesquisa;
            naPesquisa.allowUnscripted(mrOk);
            bool aberta = false;
            naPesquisa.expectModal(kPesquisa, [&](QDialog *p) {
                aberta = true;
                const hostile::Walk campos = hostile::editableFields(p);
                for (int i = 0; i < campos.fields.size(); ++i) {
                    ++figures.fields;
                    figures.walked << campo.name() + QStringLiteral(">") + campos.fields[i].name();
                    for (const QString &texto : hostile::textsFor(i)) {
                        SCOPED_TRACE(campo.name().toStdString() + " F3 " + campos.fields[i].name().toStdString() + " <- "
                                     + shortly(texto));
                        ++figures.tries;
                        const qsizetype desde = naPesquisa.records().size();
                        hostile::typeInto(campos.fields[i], texto);
                        QTest::keyClick(campos.fields[i].line ? static_cast<QWidget *>(campos.fields[i].line)
                                                              : campos.fields[i].control,
                                        Qt::Key_Return);
                        QCoreApplication::processEvents();
                        const QStringList mensagens = messagesSince(naPesquisa, desde);
                        if (mensagens.isEmpty())
                            ++figures.stored;
                        else
                            figures.refusedWith(mensagens);
                    }
                }
                p->reject();
            });
            campo.control->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(campo.line ? static_cast<QWidget *>(campo.line) : campo.control, Qt::Key_F3);
            QCoreApplication::processEvents();
            if (!aberta)
                naPesquisa.clear();
        }
        editor().B_Sair->click();
    });
    editor().AlteraRegistro(mt());
    EXPECT_GT(figures.fields, 0) << "some field opens a lookup";
    EXPECT_EQ(antes.changedTables(snapshot()).join(QStringLiteral(", ")).toStdString(), "");
}

// The browser's search fields: the DIA number (with its box ticked) and the slaughter date.
// A search reads only: no table changes, and a DIA number no GTA has is answered with the
// "not found" box.
TEST_F(HostileInputTest, BrowserSearchFieldsTakeHostileTextAndChangeNothing)
{
    const dia::Recebimento r = recebimento(1);
    gta(101, r);
    diaGravado(1, 101, QStringLiteral("105000000000001"));
    ScriptedMessages boxes;
    boxes.allowUnscripted(mrOk);
    TF_LotesRastreadosD7 &w = abre();
    w.ui->cb_DIA->click();
    const hostile::Walk walk = hostile::editableFields(&w);
    Figures figures("browser");
    figures.took(walk);
    bool numero = false;
    const hostile::DatabaseSnapshot antes = snapshot();
    for (int i = 0; i < walk.fields.size(); ++i) {
        const hostile::Field &campo = walk.fields[i];
        numero = numero || campo.control == w.ui->edtDIA;
        const QString original = campo.line ? campo.line->text() : QString();
        for (const QString &texto : hostile::textsFor(i)) {
            SCOPED_TRACE(campo.name().toStdString() + " <- " + shortly(texto));
            ++figures.tries;
            const qsizetype desde = boxes.records().size();
            hostile::typeInto(campo, texto);
            w.B_Localiza->click();
            QCoreApplication::processEvents();
            const QStringList mensagens = messagesSince(boxes, desde);
            if (campo.control == w.ui->edtDIA) {
                EXPECT_FALSE(mensagens.isEmpty());
                // A NUL character cannot be searched for: the clerk is told so.
                for (const QString &m : mensagens)
                    EXPECT_EQ(m, texto.contains(QChar(0)) ? data::nulCharacterText(QStringLiteral("NUMERO_DIA")) : kNaoEncontrada);
                EXPECT_EQ(mt().recordCount(), 0);
            }
            if (mensagens.isEmpty())
                ++figures.stored;
            else
                figures.refusedWith(mensagens);
            EXPECT_EQ(antes.changedTables(snapshot()).join(QStringLiteral(", ")).toStdString(), "");
        }
        // The clerk corrects the box before trying the next one (a date left invalid refuses
        // every later search).
        hostile::typeInto(campo, original);
    }
    EXPECT_TRUE(numero) << "the DIA number box was walked";
}

// Each editable field of the DIA entry form, on a new DIA of the GTA (a number of its own and a
// sex, so that only the hostile text can be refused): the DIA stored with the text exactly, or
// nothing stored and a message; no row outside the GTA's DIAs changes.
TEST_F(HostileInputTest, DiaEntryFormFieldsStoreHostileTextExactlyOrRefuseIt)
{
    qputenv("ZERVA_SERIAL_PORT", "/dev/zerva-sem-leitor");   // no reader: the form opens silently
    const dia::Recebimento r = recebimento(1);
    gta(101, r);
    ScriptedMessages boxes;
    boxes.allowUnscripted(mrNo);
    abreNavegador();
    ASSERT_TRUE(vaiPara(101));
    Figures figures("DIA entry form");
    const auto daGta = [](const QString &t, const QSqlRecord &row) {
        return t == QLatin1String("ZERVA_PEC.DIA") && row.value(QStringLiteral("ID_GTA")).toLongLong() == 101;
    };
    boxes.expectModal(dia::kEditor, [&](QDialog *) {
        paginaDia();
        TF_LotesRastreadosD7DetalheDia &form = *editor().F_LotesRastreadosD7DetalheDia;
        hostile::Walk walk;
        QStringList textos;
        boxes.expectModal(kFormDia, [&](QDialog *d) {
            walk = hostile::editableFields(d);
            for (const hostile::Field &f : walk.fields)
                if (f.binding() && f.binding()->field() && f.binding()->field()->dataType() == data::FieldType::String)
                    textos << f.name();
            form.B_Sair->click();
        });
        editor().ui->B_Adiciona->click();
        ASSERT_FALSE(walk.fields.isEmpty());
        figures.took(walk);
        const hostile::DatabaseSnapshot antes = snapshot(daGta);
        int numero = 0;
        for (int i = 0; i < walk.fields.size(); ++i) {
            const QString nome = walk.fields[i].name();
            const QString coluna = walk.fields[i].binding() ? walk.fields[i].binding()->dataField() : QString();
            for (const QString &texto : hostile::textsFor(i)) {
                SCOPED_TRACE(nome.toStdString() + " <- " + shortly(texto));
                ++figures.tries;
                const qint64 antesDias = diasDaGta(101);
                const qsizetype desde = boxes.records().size();
                QString mostrado;
                boxes.expectModal(kFormDia, [&](QDialog *d) {
                    poeDia("NUMERO_DIA", QStringLiteral("1050000000%1").arg(++numero, 5, 10, QLatin1Char('0')));
                    poeDia("SEXO", QStringLiteral("M"));
                    mostrado = hostile::typeInto(hostile::fieldNamed(d, nome), texto);
                    form.B_Grava->click();
                    QCoreApplication::processEvents();
                    if (d->isVisible())
                        form.B_Sair->click();
                });
                editor().ui->B_Adiciona->click();
                const QStringList mensagens = messagesSince(boxes, desde);
                if (!mensagens.isEmpty()) {
                    figures.refusedWith(mensagens);
                    EXPECT_EQ(diasDaGta(101), antesDias) << "a refused DIA was stored";
                    continue;
                }
                ++figures.stored;
                ASSERT_EQ(diasDaGta(101), antesDias + 1);
                const QVariant gravado = db->selectValue(
                    QStringLiteral("SELECT %1 FROM ZERVA_PEC.DIA WHERE ID_GTA = 101 ORDER BY ID_DIA DESC").arg(coluna));
                if (textos.contains(nome))
                    EXPECT_EQ(gravado.isNull() ? QString() : gravado.toString(), mostrado) << coluna.toStdString();
                else
                    figures.numberOrDate(gravado, mostrado);
            }
            EXPECT_EQ(antes.changedTables(snapshot(daGta)).join(QStringLiteral(", ")).toStdString(), "") << nome.toStdString();
        }
        editor().B_Sair->click();
    });
    editor().AlteraRegistro(mt());
    qunsetenv("ZERVA_SERIAL_PORT");
}

// The reader on a real pseudo-terminal, sending what a faulty or hostile reader may: quotes, SQL
// and parameter look-alikes of a DIA's length, NUL and control bytes, bytes that are not UTF-8,
// over-long packets, packets cut by a slow line or by a stop string inside, bursts. Only packets
// that pass the DIA rules are stored, each exactly as read (bytes as Latin-1); the others are
// dropped by the splitter or refused with the DIA rules' message; no other row changes. After
// each stream a plain number is read: once it is stored, the stream before it was handled.
TEST_F(HostileInputTest, ReaderStoresOnlyWellFormedNumbersEachExactlyAsRead)
{
    test::PtyPair pty;
    qputenv("ZERVA_SERIAL_PORT", pty.slavePath().toLocal8Bit());
    gta(101, recebimento(1, 200), 200);
    ScriptedMessages boxes;
    boxes.allowUnscripted(mrNo);   // warnings: OK; "save the changes?" on closing: no
    abreNavegador();
    ASSERT_TRUE(vaiPara(101));
    const QString tamanho = QString::fromUtf8("O D.I.A. deve ter um tamanho de 14, 15 ou 16 caracteres ! ");
    const QString existe = QString::fromUtf8("Já existe este Documento de Identificação Animal !");
    QStringList rajada;
    QByteArray bytesRajada;
    for (int i = 1; i <= 40; ++i) {
        rajada << QStringLiteral("1051000000%1").arg(i, 5, 10, QLatin1Char('0'));
        bytesRajada += rajada.last().toLatin1() + "\r\n";
    }
    struct Caso {
        const char *oQue;
        QList<QByteArray> partes;   // written one after the other, each taken in before the next
        QStringList gravados;
        QStringList mensagens;
    };
    const QString latin1 = QString::fromLatin1("\xff\xfe\xc3\x28" "10500000000");
    const Caso casos[] = {
        {"SQL of a DIA's length", {"1050'--;DROP/*:\r\n"}, {"1050'--;DROP/*:"}, {}},
        {"the same SQL again: found by its bound value", {"1050'--;DROP/*:\r\n"}, {}, {existe}},
        {"parameter look-alikes of a DIA's length", {" :NUMERO_DIA:ID_G \r\n"}, {":NUMERO_DIA:ID_G"}, {}},
        {"quotes and SQL, too long", {"'); DROP TABLE ZERVA_PEC.DIA; --\r\n"}, {}, {tamanho}},
        {"a NUL inside", {QByteArray("10500000\0" "0000001\r\n", 18)}, {}, {}},
        {"a NUL at the end", {QByteArray("105000000000001\0\r\n", 18)}, {}, {}},
        {"terminal control bytes", {"\x1b[31m105000000000001\r\n"}, {}, {}},
        {"DEL and a C1 code", {"105000000000001\x7f\r\n\x85" "105000000000001\r\n"}, {}, {}},
        {"bytes that are not UTF-8", {"\xff\xfe\xc3\x28" "10500000000\r\n"}, {latin1}, {}},
        {"the column's length", {"10500000000000000010\r\n"}, {}, {tamanho}},
        {"past the column's length", {"105000000000000000000000000011\r\n"}, {}, {tamanho}},
        {"over-long packet, then a number", {QByteArray(300, '1') + "\r\n105000000000002\r\n"}, {"105000000000002"}, {}},
        {"a packet that never ends, then a number", {QByteArray(5000, '7'), "\r\n105000000000003\r\n"}, {"105000000000003"}, {}},
        {"a number cut by a slow line", {"1050000000", "00004\r\n"}, {"105000000000004"}, {}},
        {"a stop string inside a number", {"10500000\r\n0000005\r\n"}, {}, {tamanho, tamanho}},
        {"bare line feeds", {"105000000000006\n105000000000007\r\n"}, {}, {tamanho}},
        {"blanks and tabs only", {" \t \r\n\r\n"}, {}, {}},
        {"a burst", {bytesRajada}, rajada, {}},
    };
    const auto daGta = [](const QString &t, const QSqlRecord &row) {
        return t == QLatin1String("ZERVA_PEC.DIA") && row.value(QStringLiteral("ID_GTA")).toLongLong() == 101;
    };
    const auto numeros = [&] {
        QStringList out;
        for (const auto &row : db->select(QStringLiteral("SELECT NUMERO_DIA FROM ZERVA_PEC.DIA WHERE ID_GTA = 101 "
                                                         "ORDER BY ID_DIA")))
            out << row.value(0).toString();
        return out;
    };
    boxes.expectModal(dia::kEditor, [&](QDialog *) {
        paginaDia();
        TF_LotesRastreadosD7DetalheDia &form = *editor().F_LotesRastreadosD7DetalheDia;
        boxes.expectModal(kFormDia, [&](QDialog *) {
            ASSERT_TRUE(form.ComPort->connected());
            poeDia("SEXO", QStringLiteral("M"));
            const hostile::DatabaseSnapshot antes = snapshot(daGta);
            QStringList esperados;
            int marca = 0;
            for (const Caso &c : casos) {
                SCOPED_TRACE(c.oQue);
                const qsizetype desde = boxes.records().size();
                for (const QByteArray &parte : c.partes) {
                    const qsizetype guardados = form.ComDataPacket1->bufferedBytes();
                    const qint64 vistos = form.ComDataPacket1->deliveredCount() + form.ComDataPacket1->droppedCount();
                    pty.write(parte);
                    if (&parte != &c.partes.last()) {   // the next part only once this one is in
                        ASSERT_TRUE(QTest::qWaitFor([&] {
                            return form.ComDataPacket1->bufferedBytes() != guardados
                                   || form.ComDataPacket1->deliveredCount() + form.ComDataPacket1->droppedCount() != vistos;
                        }, 5000));
                    }
                }
                const QString fim = QStringLiteral("1059999990%1").arg(++marca, 5, 10, QLatin1Char('0'));
                pty.write(fim.toLatin1() + "\r\n");
                ASSERT_TRUE(QTest::qWaitFor([&] { return diasComNumero(fim) == 1; }, 10000))
                    << "the stream was not handled; stored: " << numeros().join(QLatin1Char(',')).toStdString()
                    << "; boxes: " << messagesSince(boxes, desde).join(QLatin1Char('|')).toStdString()
                    << "; packets " << form.ComDataPacket1->deliveredCount() << " dropped " << form.ComDataPacket1->droppedCount();
                esperados << c.gravados << fim;
                EXPECT_EQ(numeros(), esperados);
                EXPECT_EQ(messagesSince(boxes, desde), c.mensagens);
            }
            EXPECT_EQ(antes.changedTables(snapshot(daGta)).join(QStringLiteral(", ")).toStdString(), "");
            form.B_Sair->click();
        });
        editor().ui->B_Adiciona->click();
        editor().B_Sair->click();
    });
    editor().AlteraRegistro(mt());
    qunsetenv("ZERVA_SERIAL_PORT");
}

// The transfer dialog's receipt field and the lookup it opens with F3: hostile text finds no
// receipt, the confirmation moves nothing, and no table changes.
TEST_F(HostileInputTest, TransferDialogAndItsLookupTakeHostileTextAndMoveNothing)
{
    const dia::Recebimento origem = recebimento(1);
    db->execute("INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
                "ID_ENTIDADE_PROPRIETARIO, ID_PROPRIEDADE_RURAL, DATA_EMISSAO) VALUES (10002, 10000, 1001, 501, :D)",
                {{"D", dia::dia(today)}});
    gta(801, origem);
    dia::Recebimento outro = origem;
    outro.recebimento = 10002;
    gta(803, outro);
    diaGravado(1, 801, QStringLiteral("50000000000001"));
    diaGravado(2, 801, QStringLiteral("50000000000002"));
    ScriptedMessages boxes;
    boxes.allowUnscripted(mrOk);
    Figures transferencia("transfer dialog");
    Figures pesquisa("lookup");
    hostile::DatabaseSnapshot antes;
    naPaginaDia(boxes, 801, [&] {
        guarded([&] { editor().ui->cxGrid3->toggleCheck(linhaDe(1), coluna("DTVDiaColumn10")); });
        antes = snapshot();
        boxes.expectModal(kTransferir, [&](QDialog *d) {
            auto &t = *qobject_cast<TF_LotesRastreadosTransferir *>(d);
            const hostile::Walk walk = hostile::editableFields(d);
            transferencia.took(walk);
            for (int i = 0; i < walk.fields.size(); ++i)
                for (const QString &texto : hostile::textsFor(i)) {
                    SCOPED_TRACE(walk.fields[i].name().toStdString() + " <- " + shortly(texto));
                    ++transferencia.tries;
                    const qsizetype desde = boxes.records().size();
                    hostile::typeInto(walk.fields[i], texto);
                    pressKey(walk.fields[i].control, Qt::Key_Return);
                    t.ui->B_CONFIRMA->click();
                    QCoreApplication::processEvents();
                    const QStringList mensagens = messagesSince(boxes, desde);
                    EXPECT_FALSE(mensagens.isEmpty()) << "no receipt is so named: the clerk is told";
                    mensagens.isEmpty() ? void(++transferencia.stored) : transferencia.refusedWith(mensagens);
                    EXPECT_EQ(antes.changedTables(snapshot()).join(QStringLiteral(", ")).toStdString(), "");
                }
            // F3: the lookup of the order's receipts, its own fields walked the same way.
            boxes.expectModal(kPesquisa, [&](QDialog *p) {
                const hostile::Walk campos = hostile::editableFields(p);
                pesquisa.took(campos);
                for (int i = 0; i < campos.fields.size(); ++i)
                    for (const QString &texto : hostile::textsFor(i)) {
                        SCOPED_TRACE(campos.fields[i].name().toStdString() + " <- " + shortly(texto));
                        ++pesquisa.tries;
                        const qsizetype desde = boxes.records().size();
                        hostile::typeInto(campos.fields[i], texto);
                        pressKey(campos.fields[i].control, Qt::Key_Return);
                        QCoreApplication::processEvents();
                        const QStringList mensagens = messagesSince(boxes, desde);
                        mensagens.isEmpty() ? void(++pesquisa.stored) : pesquisa.refusedWith(mensagens);
                        EXPECT_EQ(antes.changedTables(snapshot()).join(QStringLiteral(", ")).toStdString(), "");
                    }
                p->reject();
            });
            t.ui->edtRecebimento->setFocus(Qt::OtherFocusReason);
            pressKey(t.ui->edtRecebimento, Qt::Key_F3);
            pressKey(t.ui->edtRecebimento, Qt::Key_Escape);
        });
        editor().ui->b_tranferir->click();
        EXPECT_EQ(antes.changedTables(snapshot()).join(QStringLiteral(", ")).toStdString(), "");
        editor().B_Sair->click();
    });
    EXPECT_EQ(diasDaGta(801), 2) << "no DIA moved";
}

// The multiple-choice lookup of the lot's disqualification motives: its search word, under
// every comparison it offers, takes hostile text (typed, then Enter). No motive is so named, so
// the list comes back empty or the clerk is told; cancelling records nothing, and no table
// changes.
TEST_F(HostileInputTest, MultipleChoiceLookupTakesHostileTextUnderEveryComparison)
{
    for (const char *s : {"INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL) "
                          "VALUES ('HEM', 1, 'Hematoma', 1)",
                          "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL) "
                          "VALUES ('IDA', 2, 'Idade', 1)"})
        db->execute(QString::fromUtf8(s));
    gta(101, recebimento(1));
    ScriptedMessages boxes;
    boxes.allowUnscripted(mrNo);   // "save the changes?" on leaving the editor: no
    abre();
    ASSERT_TRUE(vaiPara(101));
    Figures figures("multiple-choice lookup");
    hostile::DatabaseSnapshot antes;
    int listados = 0;
    boxes.expectModal(dia::kEditor, [&](QDialog *) {
        antes = snapshot();
        boxes.expect(mtWarning, QStringLiteral("Deseja realmente Desclassificar o lote?"), mbYesNo, mrYes);
        boxes.expectModal(kMultipla, [&](QDialog *d) {
            auto &m = *qobject_cast<TF_PesquisaMultiplaSelecao *>(d);
            listados = m.QueryConsulta->recordCount();
            const hostile::Walk walk = hostile::editableFields(d);
            figures.took(walk);
            ASSERT_TRUE(figures.walked.contains(m.Word_Search->objectName()));
            for (int comparacao = 0; comparacao < m.ComboBox2->count(); ++comparacao) {
                m.ComboBox2->setCurrentIndex(comparacao);
                for (const QString &texto : hostile::textsFor(comparacao)) {
                    const QString operador = m.ComboBox2->currentData().toString();
                    SCOPED_TRACE(operador.toStdString() + " <- " + shortly(texto));
                    ++figures.tries;
                    const qsizetype desde = boxes.records().size();
                    hostile::typeInto(hostile::fieldNamed(d, m.Word_Search->objectName()), texto);
                    QTest::keyClick(m.Word_Search, Qt::Key_Return);
                    QCoreApplication::processEvents();
                    ASSERT_TRUE(d->isVisible()) << "a hostile word chose a motive";
                    const QStringList mensagens = messagesSince(boxes, desde);
                    if (mensagens.isEmpty()) {
                        ++figures.stored;
                        // No motive equals, contains, starts or ends with the word (a blank
                        // one may list every motive); an order comparison lists what it lists.
                        const bool casa = QStringList{"=", "Contendo", "Iniciado", "Finalizado"}.contains(operador);
                        if (casa && !texto.trimmed().isEmpty()) {
                            EXPECT_EQ(m.QueryConsulta->active() ? m.QueryConsulta->recordCount() : 0, 0);
                        }
                    } else {
                        figures.refusedWith(mensagens);
                    }
                    EXPECT_EQ(antes.changedTables(snapshot()).join(QStringLiteral(", ")).toStdString(), "");
                }
            }
        }, mrCancel);
        editor().ui->b_Desclassifica->click();
        editor().B_Sair->click();
    });
    editor().AlteraRegistro(mt());
    EXPECT_EQ(listados, 2) << "the dialog listed the motives before the search";
    EXPECT_EQ(antes.changedTables(snapshot()).join(QStringLiteral(", ")).toStdString(), "");
    EXPECT_EQ(gtaValor(101, "DESCLASSIFICADO").toInt(), 0);
}

// The filter dialog the browser opens: a criterion on a text column (equal to, containing),
// its values typed into the dialog's value fields as found from its widget tree. The browser
// then lists only rows that match the text (none do), or the clerk is told; no table changes.
// The fixture's producer, typed the same way, lists its rows: the criterion itself works.
TEST_F(HostileInputTest, FilterDialogTakesHostileTextAsAValueOnly)
{
    const dia::Recebimento r = recebimento(1);
    gta(101, r);
    ScriptedMessages boxes;
    boxes.allowUnscripted(mrOk);
    TF_LotesRastreadosD7 &w = abre();
    const int todas = mt().recordCount();
    ASSERT_GT(todas, 0);
    ASSERT_EQ(mt().fieldByName("PECUARISTA").dataType(), data::FieldType::String);
    Figures figures("filter dialog");
    const hostile::DatabaseSnapshot antes = snapshot();
    // Filters with `texto` in every value field; the boxes it brought.
    const auto filtra = [&](const char *operador, const QString &texto) {
        const qsizetype desde = boxes.records().size();
        boxes.expectModal(kFiltro, [&](QDialog *d) {
            auto *dlg = qobject_cast<TF_FiltroGlobal2 *>(d);
            ASSERT_NE(dlg, nullptr);
            dlg->Q_Criterio->edit();
            dlg->Q_Criterio->fieldByName("CAMPO").setAsString("PECUARISTA");
            dlg->Q_Criterio->fieldByName("OPERADOR").setAsString(QString::fromLatin1(operador));
            const hostile::Walk walk = hostile::editableFields(d);
            figures.took(walk);
            for (const hostile::Field &f : walk.fields)
                hostile::typeInto(f, texto);
            dlg->ui->B_OK1->click();
        });
        w.B_Filtro->click();
        return messagesSince(boxes, desde);
    };
    EXPECT_EQ(filtra("IGUAL", QString::fromUtf8("João da Silva")), QStringList());
    EXPECT_EQ(mt().recordCount(), todas) << "every row is the producer's";
    w.B_Localiza->click();
    int tentativa = 0;
    for (const char *operador : {"IGUAL", "CONTENDO"})
        for (const QString &texto : hostile::textsFor(tentativa++)) {
            SCOPED_TRACE(std::string(operador) + " <- " + shortly(texto));
            ++figures.tries;
            const QStringList mensagens = filtra(operador, texto);
            if (mensagens.isEmpty()) {
                ++figures.stored;
                // The dialog trims values: a blank one contains every producer.
                const bool todos = QString::fromLatin1(operador) == QLatin1String("CONTENDO") && texto.trimmed().isEmpty();
                EXPECT_EQ(mt().active() ? mt().recordCount() : 0, todos ? todas : 0) << "no producer is so named";
            } else {
                figures.refusedWith(mensagens);
            }
            EXPECT_EQ(antes.changedTables(snapshot()).join(QStringLiteral(", ")).toStdString(), "");
            w.B_Localiza->click();   // the plain search again, for the next criterion
        }
}

} // namespace
