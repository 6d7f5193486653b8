#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <termios.h>

#include "tests/support/GuiTestSupport.h"
#include "tests/support/PtyPair.h"
#include "platform/serial/PacketSplitter.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/SerialPortSettingsDialog.h"
#include "platform/serial/StatusLamp.h"
#include "platform/i18n/LanguageDispatcher.h"

// Readable texts in failure messages.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace zerva::serial;
using zerva::test::PtyPair;
using zerva::test::ScriptedMessages;

namespace {

const QString crlf = QStringLiteral("\r\n");

// A port on the slave side of a pty pair, set up as the DIA entry window sets up its
// reader: stop string before every opening, buffers cleared after it.
struct Reader {
    PtyPair pty;
    SerialPort port;
    PacketSplitter splitter{&port};
    QStringList packets;
    QSignalSpy reads{&port, &SerialPort::dataReceived};

    Reader()
    {
        port.setPortName(pty.slavePath());
        port.beforeOpen = [this](SerialPort &) { splitter.setStopString(crlf); };
        port.afterOpen = [](SerialPort &p) { p.clearBuffers(); };
        QObject::connect(&splitter, &PacketSplitter::packet, &port,
                         [this](const QString &text) { packets << text; });
    }

    // Writes one piece and waits until the port has handed it over, so the next piece
    // arrives in a read of its own.
    bool send(const QByteArray &bytes)
    {
        const qsizetype before = reads.count();
        pty.write(bytes);
        return QTest::qWaitFor([&] {
            qsizetype total = 0;
            for (qsizetype i = before; i < reads.count(); ++i)
                total += reads.at(i).at(0).toByteArray().size();
            return total >= bytes.size();
        }, 3000);
    }
};

QStringList feedAll(PacketSplitter &splitter, const QList<QByteArray> &pieces)
{
    QStringList out;
    QObject::connect(&splitter, &PacketSplitter::packet, &splitter,
                     [&out](const QString &text) { out << text; });
    for (const QByteArray &piece : pieces)
        splitter.feed(piece);
    return out;
}

struct SplitCase {
    const char *name;
    QList<QByteArray> pieces;
    QStringList expected;
};

QByteArray repeat(char c, int n) { return QByteArray(n, c); }

const QList<SplitCase> &splitCases()
{
    static const QList<SplitCase> cases = {
        {"blanks around the number", {"  0123456789012345  \r\n"}, {"  0123456789012345  "}},
        {"CR LF split across two writes", {"111\r", "\n222\r\n"}, {"111", "222"}},
        {"a line in three writes", {"12", "34", "56\r\n"}, {"123456"}},
        {"several lines in one write", {"1\r\n2\r\n3\r\n4"}, {"1", "2", "3"}},
        {"a blank line and a line of blanks", {"\r\n   \r\n9\r\n"}, {"", "   ", "9"}},
        {"a lone CR or LF is part of the packet", {"1\r2\n3\r\n"}, {"1\r2\n3"}},
        {"NUL in a line drops the line", {QByteArray("12\0" "34\r\n555\r\n", 12)}, {"555"}},
        {"escape sequence dropped, tab kept", {"\x1b[2J\r\n7\t8\r\n"}, {"7\t8"}},
        {"DEL and C1 codes are not text", {"1\x7f\r\n2\x85\r\n3\r\n"}, {"3"}},
        {"Latin-1 letters are text", {"Jos\xe9\r\n"}, {QString::fromLatin1("Jos\xe9")}},
        {"a line of exactly the bound is kept", {repeat('a', 256) + "\r\n"}, {QString(256, 'a')}},
        {"one byte over the bound in one write", {repeat('b', 257) + "\r\nok\r\n"}, {"ok"}},
        {"an over-long line across writes, then a good one",
         {repeat('x', 200), repeat('x', 200), repeat('x', 200), "\r\n777\r\n"}, {"777"}},
        {"stop string straddles the drop point",
         {repeat('y', 300) + "\r", "\n888\r\n"}, {"888"}},
        {"bound reached with a CR pending, then LF",
         {repeat('z', 256) + "\r", "\n5\r\n"}, {QString(256, 'z'), "5"}},
    };
    return cases;
}

} // namespace

TEST(SerialSettings, DefaultsAreThePlatformsFirstPortAt9600_7N1)
{
    const QByteArray saved = qgetenv("ZERVA_SERIAL_PORT");
    qunsetenv("ZERVA_SERIAL_PORT");
    PortSettings s = PortSettings::defaults();
#ifdef Q_OS_WIN
    EXPECT_EQ(s.portName, "COM1");
#else
    EXPECT_EQ(s.portName, "ttyS0");
#endif
    EXPECT_EQ(s.baudRate, 9600);
    EXPECT_EQ(s.dataBits, DataBits::Seven);
    EXPECT_EQ(s.parity, Parity::None);
    EXPECT_EQ(s.stopBits, StopBits::One);
    EXPECT_EQ(s.flowControl, FlowControl::None);
    EXPECT_FALSE(s.dtr);
    EXPECT_FALSE(s.rts);
    EXPECT_EQ(SerialPort().settings(), s);

    qputenv("ZERVA_SERIAL_PORT", " ttyUSB3 ");
    EXPECT_EQ(SerialPort().portName(), "ttyUSB3");
    if (saved.isNull())
        qunsetenv("ZERVA_SERIAL_PORT");
    else
        qputenv("ZERVA_SERIAL_PORT", saved);
}

TEST(PacketSplitter, CutsFedBytesAtTheStopString)
{
    for (const SplitCase &c : splitCases()) {
        PacketSplitter splitter;
        splitter.setStopString(crlf);
        EXPECT_EQ(feedAll(splitter, c.pieces), c.expected) << c.name;
    }
}

TEST(PacketSplitter, DroppedAndDeliveredAreCounted)
{
    PacketSplitter splitter;
    splitter.setStopString(crlf);
    feedAll(splitter, {repeat('x', 1000), repeat('x', 100000), "\r\n1\r\n\x01\r\n"});
    EXPECT_EQ(splitter.deliveredCount(), 1);
    EXPECT_EQ(splitter.droppedCount(), 2);
}

TEST(PacketSplitter, OtherStopStringsAndNone)
{
    PacketSplitter splitter;
    splitter.setStopString(QStringLiteral("#"));
    EXPECT_EQ(feedAll(splitter, {"a#b", "#"}), (QStringList{"a", "b"}));

    PacketSplitter plain;   // no stop string: each read as it came
    EXPECT_EQ(feedAll(plain, {"ab", "c\r\n", QByteArray("\0", 1)}), (QStringList{"ab", "c\r\n"}));
}

TEST(PacketSplitter, BytesWaitingForABusyHandlerAreBounded)
{
    // The handler of the first packet is held up (a message box) while the reader sends
    // more than the backlog takes: what waits is dropped, memory stays bounded, and the
    // splitter is back in step with the reader at the next stop string.
    PacketSplitter splitter;
    splitter.setStopString(crlf);
    QStringList got;
    qsizetype most = 0;
    QObject::connect(&splitter, &PacketSplitter::packet, &splitter, [&](const QString &t) {
        got << t;
        if (t != "A")
            return;
        const int fit = PacketSplitter::BacklogLimit / 7;
        for (int i = 0; i < fit; ++i) {
            splitter.feed("12345\r\n");
            most = qMax(most, splitter.bufferedBytes());
        }
        splitter.feed("123");     // one byte too many: the backlog goes, this line is cut
        splitter.feed("45\r\n");  // the cut line's rest, not a packet of its own
        splitter.feed("6\r\n");
        most = qMax(most, splitter.bufferedBytes());
    });
    splitter.feed("A\r\n");
    splitter.feed("9\r\nB\r\n");
    EXPECT_LE(most, PacketSplitter::BacklogLimit);
    EXPECT_EQ(got, (QStringList{"A", "6", "9", "B"}));
    EXPECT_EQ(splitter.droppedCount(), 1);
}

TEST(SerialReader, LinesThroughAPseudoTerminal)
{
    for (const SplitCase &c : splitCases()) {
        Reader r;
        ASSERT_NO_THROW(r.port.open()) << c.name;
        for (const QByteArray &piece : c.pieces)
            ASSERT_TRUE(r.send(piece)) << c.name;
        QTest::qWait(10);
        EXPECT_EQ(r.packets, c.expected) << c.name;
    }
}

TEST(SerialReader, OpenAndCloseRunTheirEventsAndMoveTheLamp)
{
    Reader r;
    QStringList events;
    StatusLamp lamp;
    lamp.setPort(&r.port);
    lamp.setHint(QStringLiteral("Leitor Desativado"));
    r.port.beforeOpen = [&](SerialPort &p) {
        events << QStringLiteral("before %1").arg(p.connected());
        r.splitter.setStopString(crlf);
    };
    r.port.afterOpen = [&](SerialPort &p) {
        events << QStringLiteral("after-open %1").arg(p.connected());
        lamp.setHint(QStringLiteral("Leitor Ativado"));
    };
    r.port.afterClose = [&](SerialPort &p) {
        events << QStringLiteral("after-close %1").arg(p.connected());
        lamp.setHint(QStringLiteral("Leitor Desativado"));
    };
    QObject::connect(&r.port, &SerialPort::connectionChanged, &lamp,
                     [&](bool on) { events << QStringLiteral("changed %1").arg(on); });

    EXPECT_FALSE(lamp.isLit());
    r.port.open();
    r.port.open();   // already open: nothing
    EXPECT_TRUE(r.port.connected());
    EXPECT_TRUE(lamp.isLit());
    EXPECT_EQ(lamp.hint(), "Leitor Ativado");
    r.port.close();
    r.port.close();  // already closed: nothing
    EXPECT_FALSE(r.port.connected());
    EXPECT_FALSE(lamp.isLit());
    EXPECT_EQ(lamp.hint(), "Leitor Desativado");
    EXPECT_EQ(events, (QStringList{"before 0", "after-open 1", "changed 1", "after-close 0",
                                   "changed 0"}));

    // A failing after-open handler leaves the port open, and the lamp says so; a failing
    // after-close handler leaves it closed.
    r.port.afterOpen = [](SerialPort &) { throw zerva::Exception("handler failed"); };
    EXPECT_THROW(r.port.open(), zerva::Exception);
    EXPECT_TRUE(r.port.connected());
    EXPECT_TRUE(lamp.isLit());
    r.port.afterClose = [](SerialPort &) { zerva::Abort(); };
    EXPECT_THROW(r.port.close(), zerva::EAbort);
    EXPECT_FALSE(r.port.connected());
    EXPECT_FALSE(lamp.isLit());
    r.port.afterOpen = r.port.afterClose = nullptr;

    // A lamp given an open port lights at once.
    r.port.open();
    StatusLamp late;
    late.setPort(&r.port);
    EXPECT_TRUE(late.isLit());
}

TEST(SerialReader, OpeningAMissingPortThrowsAndLeavesItClosed)
{
    SerialPort port;
    port.setPortName(QStringLiteral("/dev/zerva-no-such-serial-port"));
    StatusLamp lamp;
    lamp.setPort(&port);
    lamp.setHint(QStringLiteral("Leitor Desativado"));
    int before = 0, afterOpen = 0, afterClose = 0;
    port.beforeOpen = [&](SerialPort &) { ++before; };
    port.afterOpen = [&](SerialPort &) { ++afterOpen; };
    port.afterClose = [&](SerialPort &) { ++afterClose; };
    QSignalSpy changes(&port, &SerialPort::connectionChanged);

    try {
        port.open();
        ADD_FAILURE() << "opening a missing port did not throw";
    } catch (const ESerialError &e) {
        EXPECT_TRUE(e.message().contains("/dev/zerva-no-such-serial-port")) << e.message().toStdString();
    }
    EXPECT_FALSE(port.connected());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(afterOpen, 0);
    EXPECT_EQ(afterClose, 0);   // never connected, so nothing to announce
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(lamp.isLit());
    EXPECT_EQ(lamp.hint(), "Leitor Desativado");
    port.close();               // closing what never opened is harmless
    EXPECT_EQ(afterClose, 0);

    // A before-open handler that throws cancels the opening.
    PtyPair pty;
    SerialPort real;
    real.setPortName(pty.slavePath());
    real.beforeOpen = [](SerialPort &) { zerva::Abort(); };
    EXPECT_THROW(real.open(), zerva::EAbort);
    EXPECT_FALSE(real.connected());
}

TEST(SerialReader, NothingReceivedBeforeTheOpeningIsTaken)
{
    Reader r;
    r.pty.write("999\r\n12");   // the reader talks while the port is closed
    QTest::qWait(20);
    r.port.open();              // afterOpen clears the buffers
    ASSERT_TRUE(r.send("3\r\n"));
    QTest::qWait(10);
    EXPECT_EQ(r.packets, QStringList{"3"});

    // Clearing drops a packet half collected.
    ASSERT_TRUE(r.send("45"));
    r.port.clearBuffers();
    ASSERT_TRUE(r.send("6\r\n"));
    QTest::qWait(10);
    EXPECT_EQ(r.packets, (QStringList{"3", "6"}));
}

TEST(SerialReader, ClosingStopsDeliveries)
{
    Reader r;
    r.port.open();
    // Sent but not handed over before the port closes, and sent while it is closed: the
    // closed port hands nothing over, and the next opening clears it away.
    r.pty.write("1\r\n");
    r.port.close();
    QTest::qWait(50);
    r.pty.write("2\r\n");
    QTest::qWait(50);
    EXPECT_TRUE(r.packets.isEmpty());
    const QStringList whileClosed = r.packets;

    // A handler that closes the port on the first packet of a read gets no more.
    r.port.open();
    QObject::connect(&r.splitter, &PacketSplitter::packet, &r.port, [&](const QString &t) {
        if (t == "a")
            r.port.close();
    });
    r.pty.write("a\r\nb\r\nc\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !r.port.connected(); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(r.packets, whileClosed + QStringList{"a"});

    // Opened again, it reads what comes next.
    r.port.open();
    ASSERT_TRUE(r.send("d\r\n"));
    QTest::qWait(10);
    EXPECT_EQ(r.packets, whileClosed + (QStringList{"a", "d"}));
}

TEST(SerialReader, BytesArrivingWhileAHandlerRunsAModalLoopAreNotLost)
{
    Reader r;
    r.port.open();
    QStringList order;
    QObject::connect(&r.splitter, &PacketSplitter::packet, &r.port, [&](const QString &t) {
        order << "start " + t;
        if (t == "A") {
            // As a message box would: a nested loop while the reader keeps sending. Nothing
            // is sent after the handler returns, so nothing else would wake the port.
            r.pty.write("B\r\nC");
            QEventLoop loop;
            QTimer::singleShot(50, &loop, [&] { r.pty.write("\r\n"); });
            QTimer::singleShot(150, &loop, &QEventLoop::quit);
            loop.exec();
        }
        order << "end " + t;
    });
    r.pty.write("A\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.packets.size() == 3; }, 3000));
    EXPECT_EQ(r.packets, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(order, (QStringList{"start A", "end A", "start B", "end B", "start C", "end C"}));
}

TEST(SerialReader, EveryLineOfAReaderAtFullPaceArrivesInOrder)
{
    // 9600 baud 7N1: about 59 numbers of 16 digits a second, as a busy reader sends them.
    Reader r;
    r.port.open();
    QList<QByteArray> lines;
    QStringList expected;
    for (int i = 0; i < 60; ++i) {
        const QByteArray number = QByteArray::number(1000000000000000LL + i * 7919LL);
        lines << number + "\r\n";
        expected << QString::fromLatin1(number);
    }
    zerva::test::PacedWriter writer(r.pty.masterFd(), lines, 9600,
                                    zerva::test::bitsPerCharacter(7, false, 1));
    writer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.packets.size() >= expected.size(); }, 10000));
    writer.wait();
    QTest::qWait(20);
    EXPECT_EQ(r.packets, expected);
    EXPECT_EQ(r.splitter.deliveredCount(), 60);
    EXPECT_EQ(r.splitter.droppedCount(), 0);
}

TEST(SerialReader, AReaderThatGoesAwayClosesThePort)
{
    Reader r;
    StatusLamp lamp;
    lamp.setPort(&r.port);
    int afterClose = 0;
    r.port.afterClose = [&](SerialPort &) { ++afterClose; };
    QSignalSpy failed(&r.port, &SerialPort::portFailed);
    r.port.open();
    ASSERT_TRUE(lamp.isLit());
    r.pty.closeMaster();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !r.port.connected(); }, 3000));
    EXPECT_FALSE(lamp.isLit());
    EXPECT_EQ(afterClose, 1);
    EXPECT_EQ(failed.count(), 1);
}

TEST(SerialSettingsDialog, OkStoresTheSettingsCancelChangesNothing)
{
    PtyPair pty;
    SerialPort port;
    port.setPortName(pty.slavePath());
    const PortSettings original = port.settings();

    ScriptedMessages boxes;
    PortSettings shown;
    boxes.expectModal("SerialPortSettingsDialog", [&](QDialog *d) {
        auto *dlg = static_cast<SerialPortSettingsDialog *>(d);
        shown = dlg->settings();
        dlg->cbPorta->setCurrentText(QStringLiteral("ttyUSB7"));
        dlg->cbVelocidade->setCurrentText(QStringLiteral("19200"));
        dlg->cbBitsDados->setCurrentIndex(dlg->cbBitsDados->findText("8"));
        dlg->cbParidade->setCurrentIndex(dlg->cbParidade->findData(int(Parity::Even)));
        dlg->cbBitsParada->setCurrentIndex(dlg->cbBitsParada->findData(int(StopBits::Two)));
        dlg->cbFluxo->setCurrentIndex(dlg->cbFluxo->findData(int(FlowControl::Software)));
        dlg->chkDtr->setChecked(true);
        dlg->B_Cancelar->click();
    });
    EXPECT_FALSE(SerialPortSettingsDialog::execute(port));
    EXPECT_EQ(shown, original);
    EXPECT_EQ(port.settings(), original);

    boxes.expectModal("SerialPortSettingsDialog", [&](QDialog *d) {
        auto *dlg = static_cast<SerialPortSettingsDialog *>(d);
        dlg->cbVelocidade->setCurrentText(QStringLiteral("19200"));
        dlg->cbBitsDados->setCurrentIndex(dlg->cbBitsDados->findText("8"));
        dlg->cbParidade->setCurrentIndex(dlg->cbParidade->findData(int(Parity::Even)));
        dlg->cbBitsParada->setCurrentIndex(dlg->cbBitsParada->findData(int(StopBits::Two)));
        dlg->cbFluxo->setCurrentIndex(dlg->cbFluxo->findData(int(FlowControl::Software)));
        dlg->chkDtr->setChecked(true);
        QTest::keyClick(dlg->B_OK, Qt::Key_Space);
    });
    EXPECT_TRUE(SerialPortSettingsDialog::execute(port));
    PortSettings expected = original;
    expected.baudRate = 19200;
    expected.dataBits = DataBits::Eight;
    expected.parity = Parity::Even;
    expected.stopBits = StopBits::Two;
    expected.flowControl = FlowControl::Software;
    expected.dtr = true;
    EXPECT_EQ(port.settings(), expected);

    // The port opens with them: the line modes of the device show it (a pseudo-terminal
    // keeps speed, stop bits and flow control; data bits and parity it may refuse).
    port.open();
    termios tio{};
    ASSERT_EQ(tcgetattr(pty.slaveFd(), &tio), 0);
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B19200));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(tio.c_iflag & IXON);

    // Changed while open: the open device takes them at once and stays connected.
    boxes.expectModal("SerialPortSettingsDialog", [&](QDialog *d) {
        auto *dlg = static_cast<SerialPortSettingsDialog *>(d);
        dlg->setSettings(original);
        dlg->B_OK->click();
    });
    EXPECT_TRUE(SerialPortSettingsDialog::execute(port));
    EXPECT_TRUE(port.connected());
    ASSERT_EQ(tcgetattr(pty.slaveFd(), &tio), 0);
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B9600));
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_iflag & IXON);
}

TEST(SerialSettingsDialog, NoPortOrNoSpeedCannotBeConfirmed)
{
    SerialPort port;
    const PortSettings original = port.settings();
    ScriptedMessages boxes;
    for (const char *field : {"port", "speed"}) {
        boxes.expectModal("SerialPortSettingsDialog", [&](QDialog *d) {
            auto *dlg = static_cast<SerialPortSettingsDialog *>(d);
            (QByteArray(field) == "port" ? dlg->cbPorta : dlg->cbVelocidade)->setCurrentText(QString());
            EXPECT_FALSE(dlg->B_OK->isEnabled()) << field;
            dlg->done(zerva::ui::mrOk);   // forced past the button: still not stored
        });
        EXPECT_FALSE(SerialPortSettingsDialog::execute(port)) << field;
        EXPECT_EQ(port.settings(), original) << field;
    }
}

TEST(SerialSettingsDialog, FollowsTheActiveLanguage)
{
    zerva::i18n::LanguageDispatcher dispatcher;
    dispatcher.setLoadQtTranslations(false);
    SerialPortSettingsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Configuração da Porta Serial");
    dispatcher.setActiveLanguage(zerva::i18n::Spanish);
    EXPECT_EQ(dialog.windowTitle(), "Configuración del Puerto Serie");
    EXPECT_EQ(dialog.cbParidade->itemText(1), "Impar");
    dispatcher.setActiveLanguage(zerva::i18n::English);
    EXPECT_EQ(dialog.windowTitle(), "Serial Port Settings");
    EXPECT_EQ(dialog.B_Cancelar->text().remove('&'), "Cancel");
    dispatcher.setActiveLanguage(zerva::i18n::Portuguese);
    EXPECT_EQ(dialog.cbFluxo->itemText(0), "Nenhum");
}
