#pragma once
// A saving path tried with a failure at each of its statements in turn, through the data
// layer's test switch (platform/data/StatementFaults.h): the path's statements are counted
// once, then the path runs again once per statement with that one failing.
//
//   const int n = faults::countStatements([&] { e.B_Grava->click(); });
//   faults::sweep(n, [&](int nth) {
//       ... back to the starting state (or fresh rows), the window opened ...
//       EXPECT_TRUE(faults::failingAt(nth, [&] { e.B_Grava->click(); }));
//       ... the stored rows, the message the clerk saw, the clerk's input, the retry ...
//   });
//
// Only the statements of this thread count: arm the switch around the clerk's action alone,
// not around the opening of the window.
#include <QString>
#include <functional>
#include <gtest/gtest.h>

#include "platform/data/StatementFaults.h"

namespace zerva::test::faults {

// The statements `action` sends to the engine on this thread.
inline int countStatements(const std::function<void()> &action)
{
    data::StatementFaults::Scope counting(0);
    action();
    return data::StatementFaults::counted();
}

// Runs `action` with its nth statement failing as the engine would fail it; true when the
// failure was thrown (whoever caught it afterwards).
inline bool failingAt(int nth, const std::function<void()> &action)
{
    data::StatementFaults::Scope fault(nth);
    action();
    return data::StatementFaults::fired();
}

// The text the data layer's injected failure of statement nth carries.
inline QString injectedText(int nth)
{
    return QStringLiteral("Injected failure of statement %1").arg(nth);
}

// A text the clerk saw that names the injected failure of statement nth.
inline bool namesInjectedFailure(const QString &shown, int nth)
{
    // "statement 1" must not match "statement 12".
    const QString text = injectedText(nth);
    const qsizetype at = shown.indexOf(text);
    return at >= 0 && (at + text.size() == shown.size() || !shown.at(at + text.size()).isDigit());
}

// attempt(nth) for nth = 1..statements, each under a trace naming the failing statement;
// stops at the first fatal failure.
inline void sweep(int statements, const std::function<void(int)> &attempt)
{
    ASSERT_GT(statements, 0) << "the path sent no statement to the engine";
    for (int nth = 1; nth <= statements; ++nth) {
        SCOPED_TRACE(testing::Message() << "failure at statement " << nth << " of " << statements);
        attempt(nth);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace zerva::test::faults
