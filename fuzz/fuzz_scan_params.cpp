// Fuzzes the parameter scan: any text must scan without a crash, and the result must be
// self-consistent (names are the unique occurrences, upper case, in first-appearance order).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QSet>
#include <QString>
#include "platform/data/SqlTranslator.h"

namespace {
[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "invariant broken: %s\ninput: %s\n", what, text.toUtf8().constData());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const zerva::data::ParamScan scan = zerva::data::scanParams(text);

    QStringList expected;
    QSet<QString> seen;
    for (const QString &occurrence : scan.occurrences) {
        if (occurrence.isEmpty())
            fail("empty parameter name", text);
        if (occurrence != occurrence.toUpper())
            fail("parameter name not upper case", text);
        if (!seen.contains(occurrence)) {
            seen.insert(occurrence);
            expected << occurrence;
        }
    }
    if (scan.names != expected)
        fail("names are not the unique occurrences in order", text);
    // Every placeholder needs its ':' in the text; '::' never counts, so there can be no more
    // placeholders than single colons.
    if (scan.occurrences.size() > text.count(QLatin1Char(':')))
        fail("more placeholders than colons", text);
    return 0;
}
