#pragma once
// Date edit: typed through the mask dd/mm/yyyy, or chosen from a calendar that drops down
// from its button (or Alt+Down / F4). It may be empty (NULL). Bound to a field it behaves
// like DbEdit (writes on leaving and before the dataset posts); without a data source it
// holds its own date, and dateChanged() tells when the user changed it.
//
// A complete text that is no date ("31/02/2024") or a partly typed one is refused: the
// error names the text, and the focus stays in the edit.
#include <QCalendarWidget>
#include <QDate>
#include <QPointer>
#include <QWidget>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldBinding.h"

class QLineEdit;
class QToolButton;

namespace zerva::ui {

class DbDateEdit : public Guarded<QWidget>, public FieldEditor {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    ~DbDateEdit() override;

    // The date shown (invalid: empty). Setting it from the program stores nothing.
    QDate date() const;
    void setDate(const QDate &date);
    bool isEmpty() const;
    // The typed text as a date; invalid for an empty text; throws for a text that is not a
    // date.
    QDate typedDate() const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *dropDownButton() const { return m_button; }
    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }   // while shown, else nullptr

    // Writes a pending date into the field (bound) or accepts it (unbound). May throw.
    void updateRecord();

signals:
    void dateChanged(const QDate &date);   // the user changed the date (typed or chosen)

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void showField();
    void setText(const QDate &date);
    QString typedDigits() const;
    void store();
    void choose(const QDate &date);
    void leaveEdit();

    QLineEdit *m_edit;
    QToolButton *m_button;
    QPointer<QCalendarWidget> m_calendar;
    QDate m_date;                     // unbound: the accepted date
    bool m_readOnly = false;
    bool m_setting = false;
    bool m_pending = false;           // unbound: text typed and not yet accepted
};

} // namespace zerva::ui
