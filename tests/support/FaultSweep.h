#pragma once
// Runs a saving path with an injected engine failure at each of its statements in turn
// (StatementFaults): first once with the switch only counting, to learn how many statements
// the path sends; then, for every position, from the starting state again, the path with the
// failure there, the checks of what the failure left, and the clerk's retry with the switch
// off and its checks.
//
//   FaultSweep sweep;
//   sweep.fresh = [&] { /* back to the starting rows, windows as the clerk left them */ };
//   sweep.drive = [&] { /* the clerk's action; may throw what the path throws */ };
//   sweep.afterFailure = [&](int nth, const QString &thrown) { /* all or nothing, message */ };
//   sweep.afterRetry = [&](int nth) { /* stored exactly once */ };
//   const int statements = sweep.run();
//
// Every check runs under a trace that names the position, so a failure says where the
// injected failure was.
#include <QString>
#include <functional>
#include <gtest/gtest.h>

#include "platform/data/Errors.h"
#include "platform/data/StatementFaults.h"

namespace zerva::test {

struct FaultSweep {
    // Puts the starting state back; runs before the count and before every position.
    std::function<void()> fresh;
    // The path as the clerk drives it. What it throws is caught here and handed on as text.
    std::function<void()> drive;
    // After the run with the failure at statement nth; thrown is the message of what the
    // drive threw (empty when it threw nothing: a window that reported the failure itself).
    std::function<void(int nth, const QString &thrown)> afterFailure;
    // The clerk's retry, with the switch off; drive when not given.
    std::function<void()> retry;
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

    // How many statements one run of the path sends to the engine.
    int count()
    {
        if (fresh)
            fresh();
        data::StatementFaults::Scope counting(0);
        const QString thrown = thrownBy(drive);
        EXPECT_TRUE(thrown.isEmpty()) << "the path fails without an injected failure: " << thrown.toStdString();
        return data::StatementFaults::counted();
    }

    // The whole sweep; returns the number of statements of the path.
    int run()
    {
        const int statements = count();
        EXPECT_GT(statements, 0) << "the path sent nothing to the engine";
        for (int nth = 1; nth <= statements; ++nth) {
            SCOPED_TRACE(::testing::Message() << "injected failure at statement " << nth << " of " << statements);
            if (fresh)
                fresh();
            QString thrown;
            {
                data::StatementFaults::Scope fault(nth);
                thrown = thrownBy(drive);
                EXPECT_TRUE(data::StatementFaults::fired()) << "the path sent fewer statements this time";
            }
            if (afterFailure)
                afterFailure(nth, thrown);
            const QString again = thrownBy(retry ? retry : drive);
            EXPECT_TRUE(again.isEmpty()) << "the retry failed: " << again.toStdString();
            if (afterRetry)
                afterRetry(nth);
        }
        ::testing::Test::RecordProperty("statements", statements);
        return statements;
    }
};

} // namespace zerva::test
