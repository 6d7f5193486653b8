/*
 * Keeps the per-thread state behind StatementFaults: failAt resets and arms it, beforeStatement
 * counts each statement and throws once the count reaches the armed number, and disarm stops
 * counting but leaves the count and fired flag readable.
 */
#include "platform/data/StatementFaults.h"

namespace zerva::data {

namespace {
struct FaultState {
    bool counting = false;
    int failAt = 0;
    int counted = 0;
    bool fired = false;
};
thread_local FaultState state;
} // namespace

void StatementFaults::failAt(int nth)
{
    // Also zeroes the count and the fired flag, so counted() covers only statements since this
    // call.
    state = FaultState{true, nth, 0, false};
}

void StatementFaults::disarm()
{
    state.counting = false;
    state.failAt = 0;
}

int StatementFaults::counted()
{
    return state.counted;
}

bool StatementFaults::fired()
{
    return state.fired;
}

void StatementFaults::beforeStatement(const QString &sql)
{
    if (!state.counting)
        return;
    ++state.counted;
    // A target of 0 never matches. With failAt(3), the third statement throws and later ones are
    // only counted.
    if (state.failAt > 0 && state.counted == state.failAt) {
        state.fired = true;
        throw EDatabaseError(QStringLiteral("Injected failure of statement %1").arg(state.counted), sql,
                             QString::fromLatin1(kCode));
    }
}

} // namespace zerva::data
