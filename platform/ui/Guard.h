#pragma once
// No exception may cross Qt's event loop. Every slot, event handler and timer of the
// module runs through guarded(): the silent abort (zerva::EAbort) is dropped, any other
// exception goes to the installed error handler (the error dialog), and nothing leaves.
//
// The module runs inside a host's QApplication that it does not own, so it cannot rely on
// QApplication::notify: wire signals with connectGuarded() and wrap the bodies of
// overridden event handlers in guarded(). GuardedApplication is only a last net for
// executables of our own (the host, tools).
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zerva::ui {

struct ErrorEvent {
    QString message;              // the text of the exception
    std::exception_ptr error;     // the exception itself, to look at its type
    QObject *sender = nullptr;    // the object whose handler failed, when known
};

using ErrorHandler = std::function<void(const ErrorEvent &)>;

// Installs the handler of every error the guard catches; an empty handler restores the
// default one (an error box through the message service). Returns the previous handler
// (empty when it was the default).
ErrorHandler setErrorHandler(ErrorHandler handler);

// The text of an exception: zerva::Exception::message(), std::exception::what() (as
// UTF-8), or a fixed text for anything else.
QString messageOf(const std::exception_ptr &error);
bool isAbort(const std::exception_ptr &error);

// Routes one exception: drops EAbort, hands any other to the handler. Never throws: a
// handler that throws falls back to the default box, and if that throws too the error
// is written to the log.
void handleException(const std::exception_ptr &error, QObject *sender = nullptr) noexcept;

// Runs f; returns false when it threw (after routing the exception).
template <typename F>
bool guarded(F &&f, QObject *sender = nullptr) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        handleException(std::current_exception(), sender);
        return false;
    }
}

namespace detail {

template <typename F, typename Tuple, std::size_t... I>
constexpr bool invocableWithPrefix(std::index_sequence<I...>)
{
    return std::is_invocable_v<F &, std::tuple_element_t<I, Tuple>...>;
}

// Calls f with the longest prefix of the arguments it accepts, as Qt does for slots.
template <std::size_t N, typename F, typename Tuple>
void callWithPrefix(F &f, Tuple &args)
{
    if constexpr (invocableWithPrefix<F, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(f, std::get<I>(args)...);
        }(std::make_index_sequence<N>{});
    } else if constexpr (N == 0) {
        static_assert(N != 0, "the handler cannot take the signal's arguments");
    } else {
        callWithPrefix<N - 1>(f, args);
    }
}

} // namespace detail

// connect() whose slot runs through the guard. func is a callable (lambda, function) or a
// member function of context; it may take fewer arguments than the signal carries.
template <typename Sender, typename Signal, typename Context, typename Func>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Context *context,
                                       Func func,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    if constexpr (std::is_member_function_pointer_v<Func>) {
        return QObject::connect(
            sender, signal, context,
            [context, func](auto &&...args) {
                guarded([&] {
                    auto all = std::forward_as_tuple(context, args...);
                    detail::callWithPrefix<sizeof...(args) + 1>(func, all);
                }, context);
            },
            type);
    } else {
        return QObject::connect(
            sender, signal, context,
            [context, func](auto &&...args) mutable {
                guarded([&] {
                    auto all = std::forward_as_tuple(args...);
                    detail::callWithPrefix<sizeof...(args)>(func, all);
                }, context);
            },
            type);
    }
}

// A callable that runs f through the guard (for QTimer::singleShot and the like).
template <typename F>
auto guardedCall(F f, QObject *sender = nullptr)
{
    return [f = std::move(f), sender]() mutable { guarded(f, sender); };
}

// Base for the module's windows and controls: every virtual event handler of the widget
// (keyPressEvent, closeEvent, showEvent, changeEvent...) runs through the guard, because
// QWidget::event() that calls them is wrapped here. A failed close handler keeps the
// window open (as a failed close check does); any other failed event counts as handled.
// Override the specific handlers, not event() itself. Usage:
//     class TF_Single_Form5 : public zerva::ui::Guarded<QDialog> { Q_OBJECT ... };
template <typename Base>
class Guarded : public Base {
public:
    using Base::Base;

protected:
    bool event(QEvent *e) override
    {
        bool result = true;
        if (!guarded([&] { result = Base::event(e); }, this)) {
            if (e->type() == QEvent::Close)
                e->ignore();
            else
                e->accept();
            return true;
        }
        return result;
    }
};

// For executables of our own: an application object that routes whatever escapes an
// event handler through the same guard.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace zerva::ui
