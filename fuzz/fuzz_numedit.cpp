// Fuzzes the numeric edit's rules: the input is a start text, a caret, a selection, a number
// of decimals and a sequence of typed characters. Nothing may crash, the caret and the
// selection must stay inside the text, and the value read from the text is always finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QString>

#include "framework/NumEditRules.h"

namespace {
[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "invariant broken: %s\ntext: %s\n", what, text.toUtf8().constData());
    std::abort();
}

void check(const zerva::numedit::EditState &s, QChar separator)
{
    if (s.selStart < 0 || s.selLength < 0 || s.selStart + s.selLength > s.text.size())
        fail("caret or selection outside the text", s.text);
    if (!std::isfinite(zerva::numedit::textToValue(s.text, separator)))
        fail("value not finite", s.text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    zerva::numedit::Format format;
    format.decimals = data[0] % 8;
    const QString all = QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    // The first half is the text in the edit, the rest the keys typed.
    const qsizetype half = all.size() / 2;
    zerva::numedit::EditState state;
    state.text = all.left(half);
    state.selStart = state.text.isEmpty() ? 0 : data[1] % (state.text.size() + 1);
    state.selLength = data[2] % (state.text.size() - state.selStart + 1);
    check(state, format.decimalSeparator);
    (void)zerva::numedit::fixedText(zerva::numedit::textToValue(state.text, format.decimalSeparator), format);
    (void)zerva::numedit::numberText(zerva::numedit::textToValue(state.text, format.decimalSeparator), format);
    for (QChar key : all.mid(half)) {
        zerva::numedit::typeCharacter(state, key, format);
        check(state, format.decimalSeparator);
    }
    return 0;
}
