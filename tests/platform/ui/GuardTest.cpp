/*
 * Tests the error guard: guarded runs a callable and returns false if it throws, drops the silent
 * abort, and passes every other error to the handler installed with setErrorHandler, together with
 * its message and sender. RecordingHandler swaps in a collecting handler for the length of one
 * test. Other tests cover the default error box shown through ScriptedMessages, handlers and
 * message services that throw in turn, connectGuarded and guardedCall for signals and timers, and
 * Guarded<QDialog>, which runs its event handlers through the same guard.
 */
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "tests/support/GuiTestSupport.h"
#include "platform/data/Errors.h"
#include "platform/ui/Guard.h"

using namespace zerva::ui;
using zerva::test::ScriptedMessages;

namespace {

// Installs a handler that records what reaches it; puts the previous one back.
struct RecordingHandler {
    // Every event that reached the handler, in arrival order.
    QList<ErrorEvent> events;
    ErrorHandler previous;
    RecordingHandler()
    {
        // setErrorHandler returns the handler it replaced; the destructor puts it back so one
        // test's handler never leaks into the next.
        previous = setErrorHandler([this](const ErrorEvent &e) { events << e; });
    }
    ~RecordingHandler() { setErrorHandler(previous); }
};

// B_NovoClick counts the call and then throws an ordinary error; B_AbortaClick records its
// argument and then aborts silently.
struct Form : QObject {
    int clicks = 0;
    bool lastChecked = true;
    void B_NovoClick() { ++clicks; throw zerva::Exception("ORA-00001: unique constraint"); }
    void B_AbortaClick(bool checked) { lastChecked = checked; zerva::Abort(); }
};

} // namespace

TEST(Guard, DropsTheSilentAbortAndRoutesEveryOtherError)
{
    struct Case {
        const char *what;
        std::function<void()> raise;
        bool reachesHandler;
        QString message;
    };
    // The expected messages: a module or database error gives its own text (the database error
    // without its SQL), a standard exception its text read as UTF-8, and a thrown non-exception
    // the fixed unknown-error text.
    const Case cases[] = {
        {"silent abort", [] { zerva::Abort(); }, false, {}},
        {"module error", [] { throw zerva::Exception("GTA não encontrada"); }, true, "GTA não encontrada"},
        {"database error", [] { throw zerva::EDatabaseError("ORA-20001: recusado", "select 1"); },
         true, "ORA-20001: recusado"},
        {"standard error, UTF-8 text", [] { throw std::runtime_error("falha na conversão"); }, true,
         "falha na conversão"},
        {"anything else", [] { throw 42; }, true, "Erro desconhecido."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingHandler handler;
        // A fresh QObject as sender lets the test check that the event carries this same pointer.
        QObject sender;
        EXPECT_FALSE(guarded(c.raise, &sender));
        ASSERT_EQ(handler.events.size(), c.reachesHandler ? 1 : 0);
        if (c.reachesHandler) {
            EXPECT_EQ(handler.events[0].message, c.message);
            EXPECT_EQ(handler.events[0].sender, &sender);
            EXPECT_TRUE(handler.events[0].error);
        }
    }
}

TEST(Guard, ReturnsTrueAndCallsNoHandlerWhenNothingThrows)
{
    RecordingHandler handler;
    int ran = 0;
    // Called without a sender, and nothing is thrown.
    EXPECT_TRUE(guarded([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(handler.events.isEmpty());
}

TEST(Guard, DefaultHandlerShowsAnErrorBox)
{
    ScriptedMessages boxes;
    // No handler is installed here, so the default one runs; the scripted box expects an error box
    // with the message and answers Ok.
    boxes.expect(mtError, "ORA-20001: recusado", mrOk);
    EXPECT_FALSE(guarded([] { throw zerva::EDatabaseError("ORA-20001: recusado"); }));
}

TEST(Guard, AHandlerThatThrowsDoesNotLetTheErrorEscape)
{
    ScriptedMessages boxes;
    // The failing handler is replaced by the default box for that error.
    boxes.expect(mtError, "primeiro erro", mrOk);
    int calls = 0;
    // This handler throws on every call, so each guarded error falls back to the default box.
    ErrorHandler previous = setErrorHandler([&](const ErrorEvent &) {
        ++calls;
        throw std::runtime_error("o diálogo de erro falhou");
    });
    bool result = true;
    EXPECT_NO_THROW(result = guarded([] { throw zerva::Exception("primeiro erro"); }));
    EXPECT_FALSE(result);
    // The handler was still tried once before the fallback.
    EXPECT_EQ(calls, 1);

    // Even when the default box fails too, nothing leaves the guard.
    struct ThrowingService : MessageService {
        TModalResult messageDlg(const MessageRequest &) override { throw std::runtime_error("sem tela"); }
        TModalResult showModal(QDialog *) override { return mrCancel; }
    } broken;
    // With the message service throwing as well, neither the handler nor the default box can
    // report the error, yet guarded still returns false without throwing.
    MessageService *before = setMessageService(&broken);
    EXPECT_NO_THROW(result = guarded([] { throw zerva::Exception("segundo erro"); }));
    EXPECT_FALSE(result);
    // The handler is tried again, bringing the count to two.
    EXPECT_EQ(calls, 2);
    setMessageService(before);
    setErrorHandler(previous);
}

TEST(Guard, ConnectGuardedRunsSlotsThroughTheGuard)
{
    RecordingHandler handler;
    QPushButton button;
    Form form;
    // member function taking fewer arguments than clicked(bool)
    connectGuarded(&button, &QPushButton::clicked, &form, &Form::B_NovoClick);
    button.click();
    EXPECT_EQ(form.clicks, 1);
    ASSERT_EQ(handler.events.size(), 1);
    EXPECT_EQ(handler.events[0].message, "ORA-00001: unique constraint");
    // The recorded sender is the receiving form, not the button.
    EXPECT_EQ(handler.events[0].sender, &form);

    // member function taking the signal's argument; a silent abort stays silent
    QPushButton checkable;
    checkable.setCheckable(true);
    connectGuarded(&checkable, &QPushButton::clicked, &form, &Form::B_AbortaClick);
    checkable.click();
    // Clicking the checkable button checks it, so clicked(true) arrives; the silent abort adds no
    // event and the count stays at one.
    EXPECT_TRUE(form.lastChecked);
    EXPECT_EQ(handler.events.size(), 1);

    // lambdas with and without the argument
    bool seen = false;
    connectGuarded(&checkable, &QPushButton::toggled, &form, [&](bool on) {
        seen = !on;
        throw std::logic_error("toggle");
    });
    connectGuarded(&checkable, &QPushButton::toggled, &form, [] { throw std::logic_error("again"); });
    // One click runs both toggled connections, and each one's error is routed separately, in
    // connection order.
    checkable.click();
    EXPECT_TRUE(seen);
    ASSERT_EQ(handler.events.size(), 3);
    EXPECT_EQ(handler.events[1].message, "toggle");
    EXPECT_EQ(handler.events[2].message, "again");
}

TEST(Guard, GuardedCallForTimers)
{
    RecordingHandler handler;
    QObject context;
    bool ran = false;
    // guardedCall wraps the lambda so the timer's call runs through the guard.
    QTimer::singleShot(0, &context, guardedCall([&] {
        ran = true;
        throw zerva::Exception("no temporizador");
    }, &context));
    // Spins the event loop until the zero-delay timer has fired.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 1000));
    ASSERT_EQ(handler.events.size(), 1);
    EXPECT_EQ(handler.events[0].message, "no temporizador");
}

TEST(Guard, MessageOfAndIsAbort)
{
    EXPECT_TRUE(isAbort(std::make_exception_ptr(zerva::EAbort())));
    EXPECT_FALSE(isAbort(std::make_exception_ptr(zerva::Exception("x"))));
    // A null exception_ptr is not an abort.
    EXPECT_FALSE(isAbort(nullptr));
    EXPECT_EQ(messageOf(std::make_exception_ptr(zerva::Exception("Ação"))), "Ação");
}

namespace {

// Closing fails while failClose is set; F5 aborts silently, and every other key throws a standard
// error.
class FailingWindow : public Guarded<QDialog> {
public:
    bool failClose = true;
    int keys = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (failClose)
            throw zerva::Exception("Falha ao gravar");
        // Once failClose is cleared, the close goes on to the base class and succeeds.
        Guarded<QDialog>::closeEvent(e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        ++keys;
        if (e->key() == Qt::Key_F5)
            zerva::Abort();
        throw std::runtime_error("tecla");
    }
};

} // namespace

TEST(Guard, GuardedWidgetsRouteTheirEventHandlersThroughTheGuard)
{
    ScriptedMessages boxes;
    FailingWindow window;
    ASSERT_TRUE(zerva::test::showActive(&window));

    // a close handler that fails keeps the window open
    boxes.expect(mtError, "Falha ao gravar", mrOk);
    // The close handler's error shows its box, and the window stays open.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    // key handlers: a silent abort shows nothing, any other error its box
    QTest::keyClick(&window, Qt::Key_F5);
    boxes.expect(mtError, "tecla", mrOk);
    QTest::keyClick(&window, Qt::Key_A);
    // Both presses reached keyPressEvent even though each one threw.
    EXPECT_EQ(window.keys, 2);

    window.failClose = false;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}
