/*
 * Pure functions over strings. textToValue parses a number, fixedText and numberText format one,
 * and typeCharacter applies one keystroke to an EditState. typeCharacter clamps the state, runs
 * the key through filterKey, and leaves the clipboard keys to the widget. It then handles the sign
 * and the separator itself or enforces the decimal limit, before handing the key to typeIntoEdit,
 * which mimics a line edit's insertion and Backspace.
 */
#include "framework/NumEditRules.h"

#include <cfloat>
#include <cmath>
#include <QRegularExpression>

namespace zerva::numedit {

double textToValue(const QString &text, QChar decimalSeparator)
{
    // Starting from "0" keeps an empty or digit-free text at 0 and lets ",5" read as 0.5. For
    // example, "-1.234,5" with ',' collects "01234.5" and returns -1234.5.
    QString digits = QStringLiteral("0");
    bool separator = false;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        } else if (c == decimalSeparator && !separator) {
            digits += QLatin1Char('.');
            separator = true;
        }
    }
    double value = digits.toDouble();
    if (!std::isfinite(value))
        value = DBL_MAX;
    // When digits is still "0", no digit or separator was found, so a lone "-" gives 0 rather than
    // a negative zero.
    if (digits != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        value = -value;
    return value;
}

QString fixedText(double value, const Format &format)
{
    QString text = QString::number(value, 'f', std::max(0, format.decimals));
    text.replace(QLatin1Char('.'), format.decimalSeparator);
    return text;
}

QString numberText(double value, const Format &format)
{
    // The absolute value is formatted so the sign is never grouped. For example, -1234.5 at two
    // decimals gives "1234.50"; a separator goes before the '2' because (4-1)%3 is 0, giving
    // "1.234", then ",50" is added, then the "-".
    const QString fixed = QString::number(std::fabs(value), 'f', std::max(0, format.decimals));
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? fixed : fixed.left(point);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += format.thousandSeparator;
        grouped += whole[i];
    }
    if (point >= 0)
        grouped += format.decimalSeparator + fixed.mid(point + 1);
    // A value that rounds to zero at these decimals prints without a sign.
    const bool negative = value < 0 && fixed.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? QLatin1Char('-') + grouped : grouped;
}

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The edit's own typing: the character replaces the selection, Backspace deletes it or the
// character before the caret.
void typeIntoEdit(EditState &s, QChar key)
{
    if (key == QChar(kBackspace)) {
        if (s.selLength > 0) {
            s.text.remove(s.selStart, s.selLength);
        } else if (s.selStart > 0) {
            s.text.remove(s.selStart - 1, 1);
            --s.selStart;
        }
    } else {
        s.text.remove(s.selStart, s.selLength);
        s.text.insert(s.selStart, key);
        ++s.selStart;
    }
    s.selLength = 0;
}

bool filterKey(const EditState &s, QChar &key, const Format &f)
{
    // Both ',' and '.' act as the decimal key and become the module's separator before any other
    // check.
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = f.decimalSeparator;
    const char16_t k = key.unicode();
    const bool known = k == kCtrlC || k == kBackspace || k == kCtrlV || k == kCtrlX || key == QLatin1Char(',')
                       || key == QLatin1Char('-') || key == QLatin1Char('.') || isDigit(key);
    if (!known)
        return false;
    // On a negative number with the caret at the start and nothing selected, only '-' is accepted,
    // so nothing can be typed ahead of the minus sign.
    if (textToValue(s.text, f.decimalSeparator) < 0 && s.selStart == 0 && s.selLength == 0 && key != QLatin1Char('-'))
        return false;
    if (key == f.decimalSeparator && f.decimals == 0)
        return false;
    return true;
}

void toggleSign(EditState &s, const Format &f)
{
    const double value = textToValue(s.text, f.decimalSeparator);
    // A zero value is left as it is, so '-' on "0,00" changes nothing, yet the key still counts as
    // Consumed.
    if (value > 0) {
        s.text.prepend(QLatin1Char('-'));
        ++s.selStart;
    } else if (value < 0) {
        s.text.remove(0, 1);
        s.selStart = std::max(0, s.selStart - 1);
    }
    s.selLength = 0;
}

} // namespace

KeyOutcome typeCharacter(EditState &s, QChar key, const Format &f)
{
    // The widget may pass positions past the end of the text; clamping them keeps every remove and
    // insert below within range.
    s.selStart = std::clamp(s.selStart, 0, int(s.text.size()));
    s.selLength = std::clamp(s.selLength, 0, int(s.text.size()) - s.selStart);
    if (!filterKey(s, key, f))
        return KeyOutcome::Refused;
    const char16_t k = key.unicode();
    if (k == kCtrlC || k == kCtrlV || k == kCtrlX)
        return KeyOutcome::Passed;

    // With the whole text selected, '-' is typed like any other character and replaces the text,
    // starting a new number.
    if (key == QLatin1Char('-') && !s.allSelected()) {
        toggleSign(s, f);
        return KeyOutcome::Consumed;
    }
    if (key == f.decimalSeparator) {
        const qsizetype at = s.text.indexOf(f.decimalSeparator);
        // A second separator only moves the caret to just after the existing one. For example,
        // "12,34" with the caret at 1 ends with the caret at 3.
        if (at >= 0 && !s.allSelected()) {
            s.selStart = int(at) + 1;
            s.selLength = 0;
            return KeyOutcome::Consumed;
        }
        if (!s.allSelected()) {
            // Digits beyond the decimal count after the caret are cut from the end. For example,
            // "12345" with the caret at 2 and two decimals has 3 digits after the caret, so one is
            // chopped, giving "12,34" with the caret at 3.
            const int after = int(s.text.size()) - s.selStart - s.selLength;
            if (after > f.decimals)
                s.text.chop(after - f.decimals);
        }
        typeIntoEdit(s, key);
        return KeyOutcome::Typed;
    }
    // The decimal limit: with the decimals full, a key pressed inside them (a digit or
    // Backspace) first drops the last decimal, and at the end nothing more goes in.
    const qsizetype at = s.text.indexOf(f.decimalSeparator);
    if (at >= 0 && s.selStart > at && s.selLength == 0 && s.text.size() - at - 1 >= f.decimals) {
        // For example, "1,23" at two decimals with the caret at 3: the "3" is chopped, and typing
        // 9 then gives "1,29".
        if (s.selStart < s.text.size()) {
            s.text.chop(1);
        } else if (key != QChar(kBackspace)) {
            return KeyOutcome::Refused;
        }
    }
    typeIntoEdit(s, key);
    return KeyOutcome::Typed;
}

} // namespace zerva::numedit
