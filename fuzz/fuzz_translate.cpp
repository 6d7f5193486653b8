// Fuzzes the translator on every dialect: any text must translate without a crash, hang or
// sanitizer report, and the translation must agree with the parameter scan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QSet>
#include <QString>
#include "platform/data/SqlTranslator.h"

namespace {
using zerva::data::Dialect;

[[noreturn]] void fail(const char *what, Dialect dialect, const QString &text)
{
    std::fprintf(stderr, "invariant broken (dialect %d): %s\ninput: %s\n", int(dialect), what,
                 text.toUtf8().constData());
    std::abort();
}

void check(const QString &text, Dialect dialect, const QStringList &scannedNames)
{
    // Uncached: a cache of every input would make each run look like a leak to libFuzzer.
    const auto translation = zerva::data::translateUncached(text, dialect);
    if (!translation)
        fail("no translation", dialect, text);
    // The parameters the caller binds are the ones the scan finds in the whole text.
    if (translation->paramNames != scannedNames)
        fail("parameter names differ from scanParams", dialect, text);
    const QSet<QString> known(translation->paramNames.cbegin(), translation->paramNames.cend());
    for (const auto &step : translation->steps) {
        // Steps only bind parameters of the statement, or binding would look up nothing.
        for (const QString &name : step.occurrences)
            if (!known.contains(name))
                fail("step binds a parameter the statement does not have", dialect, text);
        if (step.isCommit && step.isRollback)
            fail("step both commits and rolls back", dialect, text);
    }
    if (!translation->isBlock && translation->steps.size() > 1)
        fail("several steps for a plain statement", dialect, text);
}
} // namespace

// Schemas as a suite registers them, so that schema objects are translated too.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (const char *schema : {"ZERVA", "ZERVA_FIS", "ZERVA_PEC"})
        zerva::data::registerSchema(QString::fromLatin1(schema));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList names = zerva::data::scanParams(text).names;
    for (Dialect dialect : {Dialect::Oracle, Dialect::SQLite, Dialect::PostgreSQL})
        check(text, dialect, names);
    return 0;
}
