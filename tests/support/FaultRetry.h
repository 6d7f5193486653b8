#pragma once
// A saving path swept with the switch of FaultSweep.h as a clerk meets it: counted once from
// the starting state, then for every position, from the starting state again, the path with
// the failure there, the checks of what the failure left, and the clerk's retry with the switch
// off and its checks.
//
//   faults::SweepWithRetry sweep;
//   sweep.fresh = [&] { /* back to the starting rows, windows as the clerk left them */ };
//   sweep.drive = [&] { /* the clerk's action; may throw what the path throws */ };
//   sweep.afterFailure = [&](int nth, const QString &thrown) { /* all or nothing, message */ };
//   sweep.afterRetry = [&](int nth) { /* stored exactly once */ };
//   sweep.run();
#include <QString>
#include <functional>
#include <string>
#include <gtest/gtest.h>

#include "platform/data/Errors.h"
#include "tests/support/FaultSweep.h"

namespace zerva::test::faults {

struct SweepWithRetry {
    // Puts the starting state back; runs before the count and before every position.
    std::function<void()> fresh;
    // The path as the clerk drives it. What it throws is caught here and handed on as text.
    std::function<void()> drive;
    // After the run with the failure at statement nth; thrown is the message of what the
    // drive threw (empty when it threw nothing: a window that reported the failure itself).
    std::function<void(int nth, const QString &thrown)> afterFailure;
    // The clerk's retry, with the switch off; drive when not given.
    std::function<void()> retry;
    // Set by afterFailure when the failure came after the path's commit (its work is
    // stored): there is nothing to do again, and the retry is left out for that position.
    bool storedAnyway = false;
    // After the retry.
    std::function<void(int nth)> afterRetry;

    // The message of what fn threw (empty when nothing); anything but this project's
    // exceptions escapes.
    static QString thrownBy(const std::function<void()> &fn)
    {
        try {
            fn();
        } catch (const Exception &e) {
            return e.message().isEmpty() ? QStringLiteral("(an exception without message)") : e.message();
        }
        return {};
    }

    // The whole sweep; returns the number of statements of the path.
    int run()
    {
        if (fresh)
            fresh();
        QString thrown;
        const int statements = countStatements([&] { thrown = thrownBy(drive); });
        EXPECT_TRUE(thrown.isEmpty()) << "the path fails without an injected failure: " << thrown.toStdString();
        sweep(statements, [&](int nth) {
            if (fresh)
                fresh();
            storedAnyway = false;
            EXPECT_TRUE(failingAt(nth, [&] { thrown = thrownBy(drive); })) << "the path sent fewer statements";
            if (afterFailure)
                afterFailure(nth, thrown);
            const QString again = storedAnyway ? QString() : thrownBy(retry ? retry : drive);
            EXPECT_TRUE(again.isEmpty()) << "the retry failed: " << again.toStdString();
            if (afterRetry)
                afterRetry(nth);
        });
        // The count of each sweep of the test, in order, in the XML report.
        static int sweeps = 0;
        ::testing::Test::RecordProperty("statements_" + std::to_string(++sweeps), statements);
        return statements;
    }
};

} // namespace zerva::test::faults
