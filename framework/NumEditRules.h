#pragma once
// The rules of the numeric edit control without the widget: reading a number from any
// text, formatting it, and what one typed character does to the text, the caret and the
// selection. TNumEdit applies them to its line edit; tests and the fuzz target drive them
// alone.
#include <QChar>
#include <QString>

namespace zerva::numedit {

struct Format {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    int decimals = 2;
};

// The text, the caret (selection start) and the selection length, as the edit holds them.
struct EditState {
    QString text;
    int selStart = 0;
    int selLength = 0;

    bool allSelected() const { return selStart == 0 && selLength == text.size() && !text.isEmpty(); }
};

// "0", then every digit and the first decimal separator of the text, everything else
// dropped; negative when that is not just "0" and the text starts with "-". Always finite:
// more digits than a double holds give the largest double.
double textToValue(const QString &text, QChar decimalSeparator);

// Fixed-point with the decimals, no thousands separators ("-1234,50").
QString fixedText(double value, const Format &format);
// As fixedText, with thousands separators ("-1.234,50").
QString numberText(double value, const Format &format);

// The characters the key filter knows besides the printable ones.
constexpr char16_t kCtrlC = 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kCtrlV = 22;
constexpr char16_t kCtrlX = 24;

enum class KeyOutcome {
    Refused,    // beep; nothing changes
    Consumed,   // the rules changed the state themselves (sign, caret to the separator)
    Typed,      // the character went into the edit (state updated as the edit does it)
    Passed,     // a clipboard key: the edit does its own work (copy, cut, paste)
};

// One typed character: the key filter, the sign toggle, the decimal separator and the
// decimal limit, then the edit's own typing. `state` comes out as the edit shows it.
KeyOutcome typeCharacter(EditState &state, QChar key, const Format &format);

} // namespace zerva::numedit
