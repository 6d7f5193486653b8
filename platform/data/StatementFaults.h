#pragma once
// A test switch: makes the Nth statement the data layer sends to the engine fail as the engine
// would fail it, so that every saving path can be tried with a failure at each of its steps.
// Counted and armed per thread (each test clerk's connection lives on a thread of its own); off
// unless a test arms it, and then the cost of a statement is one thread-local check.
//
// Counted: BEGIN, every step of a statement or block (executed, prepared or read), COMMIT.
// Not counted: ROLLBACK and the savepoint steps, which only undo or close what was counted.
#include <QString>
#include "platform/data/Errors.h"

namespace zerva::data {

class StatementFaults {
public:
    // The engine error code of an injected failure (EDatabaseError::code()).
    static constexpr const char *kCode = "ZERVA-INJECTED-FAULT";

    // From now on counts the statements of this thread; the nth (1-based) fails. 0 only counts.
    static void failAt(int nth);
    // Stops counting and failing; the count read so far stays readable.
    static void disarm();
    // Statements counted since the last failAt().
    static int counted();
    // True once the armed failure has been thrown.
    static bool fired();

    // The data layer calls this before it sends a statement: counts it and throws the injected
    // EDatabaseError when it is the one to fail.
    static void beforeStatement(const QString &sql);

    // Arms for a scope and disarms when it ends (also when a test assertion leaves it).
    class Scope {
    public:
        explicit Scope(int nth) { failAt(nth); }
        ~Scope() { disarm(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };
};

} // namespace zerva::data
