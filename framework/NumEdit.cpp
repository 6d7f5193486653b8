/*
 * A line edit for numbers whose value is parsed back from its text each time it is asked for.
 * Printable characters, Backspace and the clipboard shortcuts go through NumEditRules'
 * typeCharacter, and the edit then takes on the state it returns; every other key is left to
 * QLineEdit. Gaining the focus rewrites the text in fixed form and selects it. Losing the focus
 * runs the range check and then emits exited. While the edit is unfocused, paintEvent draws
 * paintedText in place of the raw text.
 */
#include "framework/NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include "platform/data/Field.h"
#include "platform/ui/Guard.h"

using zerva::numedit::EditState;
using zerva::numedit::Format;
using zerva::numedit::KeyOutcome;

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // This calls QLineEdit's setter directly, which skips the override's equality check and its
    // selection step.
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TNumEdit::~TNumEdit() = default;

Format TNumEdit::format() const
{
    // The module's separators, whatever the system's language: the clerk reads and types
    // numbers the same way in every window.
    const zerva::data::FormatSettings &settings = zerva::data::FormatSettings::current();
    Format f;
    f.decimalSeparator = settings.decimalSeparator;
    f.thousandSeparator = settings.thousandSeparator;
    f.decimals = m_decimals;
    return f;
}

void TNumEdit::setAlignment(Qt::Alignment a)
{
    if (a == alignment())
        return;
    QLineEdit::setAlignment(a);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setDecimals(int decimals)
{
    // The count is clamped to 0..255, so -3 becomes 0. The text is then re-read with the new
    // count, so "1,5" at three decimals becomes "1,500".
    m_decimals = std::clamp(decimals, 0, 255);
    rewriteFromValue();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

double TNumEdit::Value() const
{
    // A text that is the control's name is the designer's placeholder.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    // Any character other than the digits and the first decimal separator, such as a thousands
    // separator, is skipped when the text is parsed.
    return zerva::numedit::textToValue(text(), format().decimalSeparator);
}

void TNumEdit::setValue(double value)
{
    setText(zerva::numedit::fixedText(value, format()));
    // While the edit is focused the new text is selected, so the next keystroke replaces it.
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::rewriteFromValue()
{
    setValue(Value());
}

bool TNumEdit::CheckRange()
{
    // Both bounds at 0 means no range is set, so a range of exactly 0..0 cannot be expressed.
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double v = Value();
    if (v <= m_maxValue && v >= m_minValue)
        return true;
    if (OnOutOfRange)
        OnOutOfRange(*this);
    else
        beep();
    selectAll();
    // Taking the focus back inside its own focus-out would be undone by the focus change
    // still under way; it is taken back once that change is over.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
    // A false result keeps focusOutEvent from emitting exited.
    return false;
}

QString TNumEdit::paintedText() const
{
    if (hasFocus())
        return text();
    const double v = Value();
    return m_showSeparator ? zerva::numedit::numberText(v, format()) : zerva::numedit::fixedText(v, format());
}

void TNumEdit::beep()
{
    // This count is what beepCount reports.
    ++m_beeps;
    QApplication::beep();
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    // Maps the key to the character codes NumEditRules knows. Copy, paste and cut become their
    // control codes, Backspace without Ctrl becomes code 8, and a single printable character
    // passes as itself. Anything else leaves key null.
    QChar key;
    if (event->matches(QKeySequence::Copy))
        key = QChar(zerva::numedit::kCtrlC);
    else if (event->matches(QKeySequence::Paste))
        key = QChar(zerva::numedit::kCtrlV);
    else if (event->matches(QKeySequence::Cut))
        key = QChar(zerva::numedit::kCtrlX);
    else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier))
        key = QChar(zerva::numedit::kBackspace);
    else if (event->text().size() == 1 && event->text().at(0).isPrint())
        key = event->text().at(0);
    if (key.isNull()) {
        // Navigation, Delete, Enter, select-all: the edit's own.
        QLineEdit::keyPressEvent(event);
        return;
    }
    // With no selection, the caret position stands for the selection start. With a selection, its
    // start and length are passed, so the typed key replaces the selected text.
    EditState state{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                    hasSelectedText() ? int(selectedText().size()) : 0};
    switch (zerva::numedit::typeCharacter(state, key, format())) {
    case KeyOutcome::Refused:
        beep();
        event->accept();
        return;
    case KeyOutcome::Passed:
        QLineEdit::keyPressEvent(event);
        return;
    case KeyOutcome::Consumed:
    case KeyOutcome::Typed:
        if (state.text != text())
            setText(state.text);
        // The caret is placed only after setText, because setText moves the caret to the end.
        setCursorPosition(state.selStart);
        event->accept();
        return;
    }
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    // The text is rewritten in full fixed form for editing, so "12,5" typed earlier comes back as
    // "12,50" at two decimals.
    setText(zerva::numedit::fixedText(Value(), format()));
    QLineEdit::focusInEvent(event);
    selectAll();
    // Without this flag, the release of the click that brought the focus would place the caret and
    // drop the selection; mouseReleaseEvent selects the text again.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (a menu, a list) takes the focus for a moment: no exit.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // On a failed check exited is not emitted, and the focus is taken back through CheckRange's
    // deferred call.
    if (!CheckRange())
        return;
    update();
    emit exited();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // The click that brought the focus selects the whole text, after its own handling.
    if (m_selectOnRelease) {
        m_selectOnRelease = false;
        selectAll();
    }
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this);
    const QMargins m = textMargins();
    r = r.marginsRemoved(m).adjusted(2, 0, -2, 0);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setClipRect(r);
    // Only the horizontal part of the alignment is kept. The text is always centred vertically and
    // clipped to the contents rectangle.
    painter.drawText(r, int((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), paintedText());
}
