// The numeric edit: reading any text, the key filter as sequences of typed characters, and
// the control's focus, range check and painted text.
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "framework/NumEdit.h"

using namespace zerva::numedit;

TEST(NumEditRules, TextToValueKeepsDigitsAndTheFirstSeparator)
{
    struct Case { const char *text; double value; };
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"-", 0}, {"-000", 0}, {"-0,00", 0}, {"1.234,56", 1234.56}, {"-1.234,56", -1234.56},
        {"12,3,4", 12.34}, {" 7 x8", 78}, {"5-", 5}, {"x-5", 5}, {",5", 0.5}, {"1e5", 15},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(textToValue(QString::fromUtf8(c.text), QLatin1Char(',')), c.value) << c.text;
    // More digits than a double holds: the largest double, never infinity.
    EXPECT_TRUE(std::isfinite(textToValue(QString(400, QLatin1Char('9')), QLatin1Char(','))));
    EXPECT_TRUE(std::isfinite(textToValue(QLatin1Char('-') + QString(400, QLatin1Char('9')), QLatin1Char(','))));
}

TEST(NumEditRules, FormatsWithAndWithoutThousandsSeparators)
{
    Format f;
    struct Case { double value; int decimals; const char *fixed; const char *number; };
    const Case cases[] = {
        {1234.5, 2, "1234,50", "1.234,50"}, {-1234567.891, 2, "-1234567,89", "-1.234.567,89"},
        {999, 0, "999", "999"}, {1000, 0, "1000", "1.000"}, {0, 2, "0,00", "0,00"}, {12.5, 0, "13", "13"},
    };
    for (const Case &c : cases) {
        f.decimals = c.decimals;
        EXPECT_EQ(fixedText(c.value, f), QString::fromUtf8(c.fixed));
        EXPECT_EQ(numberText(c.value, f), QString::fromUtf8(c.number));
    }
}

namespace {

// "|" marks the caret, "[...]" a selection.
EditState parse(const QString &marked)
{
    EditState s;
    QString text;
    for (QChar c : marked) {
        if (c == QLatin1Char('|'))
            s.selStart = int(text.size());
        else if (c == QLatin1Char('['))
            s.selStart = int(text.size());
        else if (c == QLatin1Char(']'))
            s.selLength = int(text.size()) - s.selStart;
        else
            text += c;
    }
    s.text = text;
    return s;
}

QString show(const EditState &s)
{
    QString t = s.text;
    if (s.selLength > 0)
        return t.insert(s.selStart + s.selLength, QLatin1Char(']')).insert(s.selStart, QLatin1Char('['));
    return t.insert(s.selStart, QLatin1Char('|'));
}

} // namespace

TEST(NumEditRules, KeySequences)
{
    struct Case { const char *start; int decimals; const char *keys; const char *end; int refused; };
    const Case cases[] = {
        // digits and the filter
        {"|", 2, "12a3", "123|", 1},
        {"|", 2, "1 2", "12|", 1},
        {"|", 2, "1.5", "1,5|", 0},            // "." is the decimal separator too
        {"|", 0, "1,5", "15|", 1},             // no decimals: the separator is refused
        {"[0,00]", 2, "7", "7|", 0},           // typing replaces a selection
        // the decimal separator
        {"12|34", 2, ",", "12,|34", 0},
        {"1|2345", 2, ",", "1,|23", 0},        // more than two digits after the caret: cut
        {"12,3|4", 2, ",", "12,|34", 0},       // one already there: the caret jumps after it
        {"[12,34]", 2, ",", ",|", 0},
        // the decimal limit
        {"12,34|", 2, "5", "12,34|", 1},       // at the end: refused
        {"12,|34", 2, "5", "12,5|3", 0},       // inside: the last digit drops out
        {"12,3|4", 2, "\b", "12,|", 0},        // Backspace inside the full decimals: the last drops out too
        {"1,2|34", 3, "\b", "1,|3", 0},
        {"12,3|", 2, "\b", "12,|", 0},         // decimals not full: Backspace alone
        {"12,34|", 2, "\b", "12,3|", 0},
        {"1|2,34", 2, "5", "15|2,34", 0},      // before the separator: no limit
        // the sign
        {"12|,50", 2, "-", "-12|,50", 0},
        {"-12|,50", 2, "-", "12|,50", 0},
        {"|12", 2, "-", "-|12", 0},
        {"0,0|0", 2, "-", "0,0|0", 0},         // zero keeps no sign
        {"[0,00]", 2, "-", "-|", 0},           // all selected: "-" replaces it
        {"-5|", 2, "-", "5|", 0},
        {"|-5", 2, "3", "|-5", 1},             // negative, caret at 0: digits refused
        {"|-5", 2, "-", "|5", 0},
        {"[-5]", 2, "3", "3|", 0},
        // clipboard keys pass to the edit untouched, even inside full decimals
        {"12,3|4", 2, "\x03", "12,3|4", 0},
        {"12,34|", 2, "\x16\x18", "12,34|", 0},
    };
    for (const Case &c : cases) {
        EditState s = parse(QString::fromUtf8(c.start));
        Format f;
        f.decimals = c.decimals;
        int refused = 0;
        for (QChar k : QString::fromUtf8(c.keys))
            if (typeCharacter(s, k, f) == KeyOutcome::Refused)
                ++refused;
        EXPECT_EQ(show(s), QString::fromUtf8(c.end)) << c.start << " + " << c.keys;
        EXPECT_EQ(refused, c.refused) << c.start << " + " << c.keys;
    }
}

// --- the control ----------------------------------------------------------------------

class NumEditWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        auto *layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        ASSERT_TRUE(zerva::test::showActive(&window));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QWidget window;
    TNumEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(NumEditWidget, FocusedShowsThePlainNumberUnfocusedTheFormattedOne)
{
    edit->setValue(1234567.5);
    EXPECT_EQ(edit->text(), "1234567,50");
    other->setFocus();
    EXPECT_EQ(edit->paintedText(), "1.234.567,50");
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->paintedText(), "1234567,50");
    edit->setShowSeparator(true);
    edit->setFocus();
    EXPECT_EQ(edit->paintedText(), "1234567,50");
    EXPECT_EQ(edit->selectedText(), "1234567,50") << "the whole text is selected on entering";

    // Typing through real key events goes through the filter.
    QTest::keyClicks(edit, "9x8");
    EXPECT_EQ(edit->text(), "98");
    EXPECT_EQ(edit->beepCount(), 1);
    QTest::keyClick(edit, '-');
    EXPECT_EQ(edit->text(), "-98");
    EXPECT_DOUBLE_EQ(edit->Value(), -98);

    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), "-98");
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), "-98,000");
}

TEST_F(NumEditWidget, LeavingOutOfRangeKeepsTheFocusWithTheTextSelected)
{
    int exits = 0;
    QObject::connect(edit, &TNumEdit::exited, [&] { ++exits; });
    int outOfRange = 0;

    // Both bounds 0: never checked.
    edit->setFocus();
    edit->setValue(-500);
    other->setFocus();
    QTest::qWait(0);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);

    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit->OnOutOfRange = [&](TNumEdit &) { ++outOfRange; };
    struct Case { double value; bool passes; };
    for (const Case c : {Case{0.5, false}, Case{11, false}, Case{1, true}, Case{10, true}}) {
        edit->setFocus();
        edit->setValue(c.value);
        exits = outOfRange = 0;
        other->setFocus();
        QTest::qWait(10);
        EXPECT_EQ(edit->hasFocus(), !c.passes) << c.value;
        EXPECT_EQ(outOfRange, c.passes ? 0 : 1) << c.value;
        EXPECT_EQ(exits, c.passes ? 1 : 0) << c.value;
        if (!c.passes) {
            EXPECT_EQ(edit->selectedText(), edit->text()) << c.value;
        }
    }
    // Without a handler the failed check beeps.
    edit->OnOutOfRange = nullptr;
    edit->setFocus();
    edit->setValue(99);
    const int beeps = edit->beepCount();
    other->setFocus();
    QTest::qWait(10);
    EXPECT_EQ(edit->beepCount(), beeps + 1);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(NumEditWidget, SeparatorsAreTheModulesWhateverTheSystemLanguage)
{
    // The page field of the preview showed "1,234" on an English system.
    for (const QLocale &system : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        SCOPED_TRACE(system.name().toStdString());
        QLocale::setDefault(system);
        edit->setDecimals(2);
        edit->setValue(1234.5);
        EXPECT_EQ(edit->text(), "1234,50");
        other->setFocus();
        EXPECT_EQ(edit->paintedText(), "1.234,50");
        edit->setDecimals(0);
        edit->setValue(1234);
        EXPECT_EQ(edit->paintedText(), "1.234");

        edit->setDecimals(2);
        edit->setText(QStringLiteral("1.234,56"));
        EXPECT_DOUBLE_EQ(edit->Value(), 1234.56);
        edit->setFocus();
        QTest::keyClicks(edit, "7.25");
        EXPECT_EQ(edit->text(), "7,25") << "a typed point is the module's decimal separator";
        EXPECT_DOUBLE_EQ(edit->Value(), 7.25);
    }
}
