/*
 * Routes every exception the guard catches to one installable handler, falls back to an error box,
 * and never lets an exception escape. handleException first reads the text, then calls the
 * handler. It uses the default box when the handler is missing or throws. g_depth counts nested
 * calls, so a handler that keeps failing inside itself is cut off after eight levels.
 * GuardedApplication sends whatever escapes notify down the same route.
 */
#include "platform/ui/Guard.h"

#include <QCoreApplication>
#include <QDebug>

#include "platform/ui/MessageDlg.h"
#include "platform/data/Errors.h"

namespace zerva::ui {

namespace {

// Empty until setErrorHandler installs one; empty means the default box is used.
ErrorHandler g_handler;
int g_depth = 0;   // guards against a handler that keeps failing inside itself

void defaultHandler(const ErrorEvent &event)
{
    MessageDlg(event.message, mtError, mbOK);
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler)
{
    // The old handler is moved out and returned; an empty one returned means the default box was
    // in use.
    ErrorHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

QString messageOf(const std::exception_ptr &error)
{
    if (!error)
        return {};
    // Rethrowing is the only way to inspect the type held in an exception_ptr; zerva::Exception is
    // tested first so its own message is preferred.
    try {
        std::rethrow_exception(error);
    } catch (const zerva::Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("Guard", "Erro desconhecido.");
    }
}

bool isAbort(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const zerva::EAbort &) {
        return true;
    } catch (...) {
        return false;
    }
}

void handleException(const std::exception_ptr &error, QObject *sender) noexcept
{
    if (!error || isAbort(error))
        return;
    ErrorEvent event;
    // Building the event can itself throw (string copies), so a failure there is logged and
    // dropped, because an exception cannot leave this noexcept function.
    try {
        event.message = messageOf(error);
        event.error = error;
        event.sender = sender;
    } catch (...) {
        qCritical("zerva: could not read an error");
        return;
    }
    // An error raised while an earlier one is being shown is still shown (the handler's
    // own modal loop runs other handlers), but a handler that fails inside itself over
    // and over stops here.
    if (g_depth > 8) {
        qCritical() << "zerva: error while handling errors:" << event.message;
        return;
    }
    ++g_depth;
    bool shown = false;
    if (g_handler) {
        try {
            g_handler(event);
            shown = true;
        } catch (...) {
            try {
                qWarning() << "zerva: the error handler failed on:" << event.message
                           << "with:" << messageOf(std::current_exception());
            } catch (...) {
            }
        }
    }
    if (!shown) {
        try {
            defaultHandler(event);
        } catch (...) {
            try {
                qCritical() << "zerva: unhandled error:" << event.message;
            } catch (...) {
            }
        }
    }
    // Every path after the increment reaches this line, because each call above catches its own
    // exceptions.
    --g_depth;
}

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception(), receiver);
        // false reports the event as not handled.
        return false;
    }
}

} // namespace zerva::ui
