/*
 * Implements the masked date edit: a text box and a drop-down button share one row, and a popup
 * calendar is built only when asked for. Bound to a field, showField reads the field and store
 * writes it when the link asks; typing marks the link modified, so showField stops overwriting the
 * typed text. Unbound, m_date holds the accepted date, and m_pending marks typed text that
 * updateRecord or choose has not yet accepted. The event filter on the inner text box handles
 * leaving the control, Escape, the calendar keys and entering edit state. m_setting keeps
 * textEdited quiet while the code sets the text itself.
 */
#include "platform/ui/data/DbDateEdit.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include "platform/data/Errors.h"
#include "platform/i18n/GridLocalizer.h"

namespace zerva::ui {

namespace {
// Matches the input mask set in the constructor: two-digit day, two-digit month and four-digit
// year.
const QString kFormat = QStringLiteral("dd/MM/yyyy");

// Without a GridLocalizer instance, the built-in text is used.
QString localized(const char *key, const QString &builtIn)
{
    const i18n::GridLocalizer *l = i18n::GridLocalizer::instance();
    return l ? l->text(QLatin1String(key), builtIn) : builtIn;
}
} // namespace

DbDateEdit::DbDateEdit(QWidget *parent)
    : Guarded<QWidget>(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    // No margins or spacing, so the text box and the button read as one control.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_edit);
    row->addWidget(m_button);
    m_edit->setObjectName(QStringLiteral("qt_dateedit_text"));
    m_edit->setInputMask(QStringLiteral("99/99/9999;_"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    // Focus given to the widget goes to the text box, and the event filter lets the widget watch
    // that box's focus changes and keys.
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    m_edit->installEventFilter(this);

    // storeRequested writes through store, which throws for a text that is not a date.
    connect(&m_link, &FieldDataLink::dataChanged, this, &DbDateEdit::showField);
    connect(&m_link, &FieldDataLink::storeRequested, this, &DbDateEdit::store);
    connect(m_button, &QToolButton::clicked, this, [this] { guarded([this] { showCalendar(); }, this); });
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        if (m_setting)
            return;
        guarded([this] {
            // Bound path; the text and cursor are saved first because entering edit state can
            // redraw the field.
            if (m_link.dataSource()) {
                const QString typed = m_edit->text();
                const int cursor = m_edit->cursorPosition();
                // Edit state refused: the modified mark is dropped and the stored value shown
                // again, which discards the keystroke.
                if (!m_link.editing() && !m_link.edit()) {
                    m_link.reset();
                    showField();
                    return;
                }
                // edit() may have redrawn the field through dataChanged while the link was not yet
                // modified, so the typed text and cursor are put back.
                m_setting = true;
                m_edit->setText(typed);   // entering edit state showed the field again
                m_edit->setCursorPosition(cursor);
                m_setting = false;
                // From here on showField returns early, so later dataChanged signals leave the
                // typed text alone.
                m_link.setModified();
            } else {
                // Unbound: the text waits for updateRecord or choose to accept it.
                m_pending = true;
            }
        }, this);
    });
    setText({});
}

DbDateEdit::~DbDateEdit()
{
    // The edit outlives this part of the object while QWidget destroys its children.
    m_edit->removeEventFilter(this);
}

void DbDateEdit::setText(const QDate &date)
{
    const QString text = date.isValid() ? date.toString(kFormat) : QString();
    // An empty masked box still holds its separators, so emptiness is judged by its digits;
    // skipping an unchanged text keeps the selection and cursor.
    if (text == m_edit->text() || (text.isEmpty() && typedDigits().isEmpty()))
        return;   // keeps the selection and the cursor
    m_setting = true;
    m_edit->setText(text);
    m_setting = false;
}

// Mask blanks and separators drop out; eight digits make a complete date.
QString DbDateEdit::typedDigits() const
{
    QString digits;
    for (const QChar c : m_edit->displayText())
        if (c.isDigit())
            digits += c;
    return digits;
}

void DbDateEdit::showField()
{
    // Unbound, the text belongs to the user and m_date, never to a field.
    if (!m_link.dataSource())
        return;
    // A modified link holds unwritten typed text that a redraw must not replace.
    if (m_link.modified())
        return;
    const data::Field *f = m_link.field();
    setText(f && !f->isNull() ? f->asDateTime().date() : QDate());
}

QDate DbDateEdit::date() const
{
    // Bound, the field is the answer even while typed text is still unwritten.
    if (m_link.dataSource()) {
        const data::Field *f = m_link.field();
        return f && !f->isNull() ? f->asDateTime().date() : QDate();
    }
    return m_date;
}

void DbDateEdit::setDate(const QDate &date)
{
    m_date = date.isValid() ? date : QDate();
    // A date set by the program discards any typed text not yet accepted.
    m_pending = false;
    setText(m_date);
}

bool DbDateEdit::isEmpty() const
{
    return !date().isValid();
}

QDate DbDateEdit::typedDate() const
{
    const QString shown = m_edit->displayText();
    const QString digits = typedDigits();
    // Nothing typed means NULL, not an error.
    if (digits.isEmpty())
        return {};
    const QString text = m_edit->text();
    // "12/0_/____" has 3 digits and so gives an invalid date; "31/02/2024" has 8 digits, but
    // fromString rejects it. Both throw, naming the shown text.
    const QDate d = digits.size() == 8 ? QDate::fromString(text, kFormat) : QDate();
    if (!d.isValid())
        throw Exception(tr("'%1' não é uma data válida.").arg(shown));
    return d;
}

void DbDateEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_edit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

void DbDateEdit::store()
{
    if (data::Field *f = m_link.field()) {
        const QDate d = typedDate();
        // A date is stored at midnight; an empty text stores a null date-time.
        f->setAsDateTime(d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime());
    }
}

void DbDateEdit::updateRecord()
{
    if (m_link.dataSource()) {
        // The link's own update writes through store, then the field's value is shown.
        m_link.updateRecord();
        showField();
        return;
    }
    if (!m_pending)
        return;
    // Read before m_pending is cleared, so a text that throws stays pending and can be corrected.
    const QDate d = typedDate();
    m_pending = false;
    const bool changed = d != m_date;
    m_date = d;
    setText(d);
    // Only a real change is signalled; re-accepting the same date is silent.
    if (changed)
        emit dateChanged(d);
}

void DbDateEdit::choose(const QDate &d)
{
    if (m_link.dataSource()) {
        // Edit state refused: the chosen date is dropped.
        if (!m_link.edit())
            return;
        data::Field *f = m_link.field();
        f->setAsDateTime(d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime());
        // Clears the modified mark, so showField shows the stored date instead of older typed
        // text. Bound, dateChanged follows every choice, even of the same date.
        m_link.reset();
        showField();
        emit dateChanged(d);
        return;
    }
    m_pending = false;
    const bool changed = d != m_date;
    m_date = d;
    setText(d);
    if (changed)
        emit dateChanged(d);
}

void DbDateEdit::showCalendar()
{
    // No popup when neither the widget nor its data may change.
    if (m_readOnly || !isEnabled() || (m_link.dataSource() && !m_link.canModify()))
        return;
    auto *popup = new QFrame(this, Qt::Popup);
    // The popup and its calendar are deleted once closed, and the QPointer m_calendar then reads
    // nullptr.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(popup);
    column->setContentsMargins(2, 2, 2, 2);
    m_calendar = new QCalendarWidget(popup);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    QDate start;
    // An unfinished or invalid text opens the calendar on today instead of raising an error.
    try {
        start = typedDate();
    } catch (const Exception &) {
    }
    m_calendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
    column->addWidget(m_calendar);
    auto *buttons = new QHBoxLayout;
    auto *today = new QPushButton(localized("DateToday", tr("Hoje")), popup);
    auto *clear = new QPushButton(localized("DateClear", tr("Limpar")), popup);
    buttons->addWidget(today);
    buttons->addWidget(clear);
    column->addLayout(buttons);
    // The popup closes before choose runs, so it goes away even when choose throws.
    auto pick = [this, popup](const QDate &d) {
        guarded([&] {
            popup->close();
            choose(d);
        }, this);
    };
    // Connections use the popup as context, so they end when the popup is deleted.
    connect(m_calendar, &QCalendarWidget::activated, popup, pick);
    connect(m_calendar, &QCalendarWidget::clicked, popup, pick);
    connect(today, &QPushButton::clicked, popup, [pick] { pick(QDate::currentDate()); });
    // Clear chooses an invalid date, which means NULL.
    connect(clear, &QPushButton::clicked, popup, [pick] { pick(QDate()); });
    popup->adjustSize();
    // Placed below the widget; if that runs past the bottom of the screen, above it. x is held
    // inside the available area, or at its left edge when the popup is wider than the area.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DbDateEdit::leaveEdit()
{
    // leave runs updateRecord; if the value is refused, focus returns to the text box with
    // everything selected, so the user can correct it.
    leave(this, [this] { updateRecord(); }, [this] {
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->selectAll();
    });
}

bool DbDateEdit::eventFilter(QObject *watched, QEvent *e)
{
    // Events of other watched objects get the default handling.
    if (watched != m_edit)
        return QWidget::eventFilter(watched, e);
    if (e->type() == QEvent::FocusOut) {
        // Writes only when leavesControl says the focus left the whole control; returning false
        // lets the box still see its focus change.
        if (leavesControl(static_cast<QFocusEvent *>(e)))
            guarded([this] { leaveEdit(); }, this);
        return false;
    }
    if (e->type() == QEvent::FocusIn) {
        showField();
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Alt+Down or F4 opens the calendar and is consumed.
        if ((k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) || k->key() == Qt::Key_F4) {
            guarded([this] { showCalendar(); }, this);
            return true;
        }
        // Escape is consumed only when there is something to undo; unbound, the accepted date's
        // text comes back.
        if (k->key() == Qt::Key_Escape && (m_link.modified() || m_pending)) {
            m_pending = false;
            m_link.reset();
            if (!m_link.dataSource())
                setText(m_date);
            return true;
        }
        // A key that would change the text asks for edit state first; if refused, it beeps and the
        // key is eaten.
        if (m_link.dataSource() && !m_edit->isReadOnly() && FieldDataLink::isEditKey(k) && !m_link.editing()) {
            bool ok = false;
            guarded([&] { ok = m_link.edit(); }, this);
            if (!ok) {
                QApplication::beep();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace zerva::ui
