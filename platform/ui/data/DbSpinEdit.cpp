/*
 * Implements the numeric spin box, which can show NULL as an empty text. m_empty marks that state,
 * and textFromValue shows nothing for it. On the link's store request, an empty text clears the
 * field; otherwise the value is written, as a 64-bit integer when there are no decimals. Typing,
 * stepping and edit keys ask for edit state first. Text is parsed and validated with the
 * separators from FormatSettings.
 */
#include "platform/ui/data/DbSpinEdit.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include "platform/data/Field.h"

namespace zerva::ui {

DbSpinEdit::DbSpinEdit(QWidget *parent) : Guarded<QDoubleSpinBox>(parent)
{
    setDecimals(0);
    // The default is whole numbers between -10^12 and 10^12.
    setRange(-1e12, 1e12);
    setKeyboardTracking(true);
    connect(&m_link, &FieldDataLink::dataChanged, this, &DbSpinEdit::showField);
    connect(&m_link, &FieldDataLink::storeRequested, this, [this] {
        if (data::Field *f = m_link.field()) {
            if (lineEdit()->text().trimmed().isEmpty())
                f->clear();
            else
                f->setValue(decimals() == 0 ? QVariant(qint64(qRound64(value()))) : QVariant(value()));
        }
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (m_setting || !m_link.dataSource())
            return;
        guarded([&] {
            // Only the first keystroke needs edit state; entering it can redraw the field, so the
            // typed text and cursor are put back.
            if (!m_link.editing()) {
                const int cursor = lineEdit()->cursorPosition();
                if (!m_link.edit()) {
                    // Refused: the modified mark is dropped and the keystroke lost.
                    m_link.reset();
                    return;
                }
                m_setting = true;   // entering edit state showed the field again
                lineEdit()->setText(typed);
                lineEdit()->setCursorPosition(cursor);
                m_setting = false;
            }
            // Tracks a box the user emptied, so redraws keep showing nothing.
            m_empty = typed.trimmed().isEmpty();
            m_link.setModified();
        }, this);
    });
    showField();
}

void DbSpinEdit::showField()
{
    if (m_link.modified())
        return;
    const data::Field *f = m_link.field();
    m_setting = true;
    m_empty = !f || f->isNull();
    // The box always holds a number, so NULL is held as 0 and the text then cleared.
    setValue(m_empty ? 0.0 : f->asFloat());
    if (m_empty)
        lineEdit()->clear();
    m_setting = false;
}

QString DbSpinEdit::textFromValue(double v) const
{
    // An empty value shows as nothing whatever redraws the box (showing it, a new range): a 0
    // shown over a NULL would tell the clerk of a value that is not stored.
    if (m_empty && (m_setting || m_link.dataSource()))
        return {};
    // The pattern follows the decimals: 2 gives "0.00", 0 gives "0".
    return data::formatFloat(decimals() > 0 ? QStringLiteral("0.") + QString(decimals(), QLatin1Char('0'))
                                            : QStringLiteral("0"),
                             v);
}

double DbSpinEdit::valueFromText(const QString &text) const
{
    QString t = text.trimmed();
    // With "." as the thousand separator and "," as the decimal separator, "1.234,5" becomes
    // "1234.5", then 1234.5.
    t.remove(data::FormatSettings::current().thousandSeparator);
    t.replace(data::FormatSettings::current().decimalSeparator, QLatin1Char('.'));
    return t.toDouble();
}

QValidator::State DbSpinEdit::validate(QString &text, int &) const
{
    const QString t = text.trimmed();
    // An empty text or a lone minus is Intermediate, so the user can clear the box or start a
    // negative number.
    if (t.isEmpty() || t == QLatin1String("-"))
        return QValidator::Intermediate;
    QString n = t;
    n.remove(data::FormatSettings::current().thousandSeparator);
    n.replace(data::FormatSettings::current().decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    // A text that is not a number is Invalid, so the keystroke is refused.
    if (!ok)
        return QValidator::Invalid;
    // An out-of-range number stays Intermediate, so typing can go on towards a value inside the
    // range.
    return v < minimum() || v > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
}

void DbSpinEdit::stepBy(int steps)
{
    // Bound, a step waits for edit state and is dropped when edit state is refused.
    if (m_link.dataSource() && !m_link.editing() && !m_link.edit())
        return;
    // A step from NULL starts from the value held, which showField sets to 0.
    m_empty = false;
    QDoubleSpinBox::stepBy(steps);
    m_link.setModified();
}

void DbSpinEdit::keyPressEvent(QKeyEvent *e)
{
    if (m_link.dataSource() && !isReadOnly() && FieldDataLink::isEditKey(e) && !m_link.editing() && !m_link.edit()) {
        QApplication::beep();
        e->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(e);
}

void DbSpinEdit::focusOutEvent(QFocusEvent *e)
{
    // Read before the base handler runs, because that handler would refill an emptied box.
    const bool emptyText = lineEdit()->text().trimmed().isEmpty();
    if (emptyText) {
        // QAbstractSpinBox would put the last value back into an emptied box.
        m_setting = true;
        QDoubleSpinBox::focusOutEvent(e);
        lineEdit()->clear();
        m_setting = false;
        m_empty = true;
    } else {
        QDoubleSpinBox::focusOutEvent(e);
    }
    if (leavesControl(e))
        leave(this, [this] { m_link.updateRecord(); }, [this] { setFocus(Qt::OtherFocusReason); });
}

} // namespace zerva::ui
