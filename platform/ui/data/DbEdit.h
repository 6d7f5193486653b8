#pragma once
// Data-aware edit box: shows a field of the current record and writes the typed text back
// when the focus leaves it or when the dataset posts (so a save pressed while the cursor is
// still in the box stores the text). Typing puts the dataset into edit state when the data
// source allows it; otherwise the keys are refused. Empty text writes NULL. The box takes
// no more characters than the field's column (Field::size) when that is known.
//
// Its own read-only setting (QLineEdit::setReadOnly) is separate from the data's: a box
// over a closed dataset or a read-only field refuses typing whatever that setting is.
#include <functional>
#include <QLineEdit>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldBinding.h"

namespace zerva::ui {

enum class CharCase { Normal, Upper, Lower };

class DbEdit : public Guarded<QLineEdit>, public FieldEditor {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);

    CharCase charCase() const { return m_charCase; }
    void setCharCase(CharCase c) { m_charCase = c; }

    // What leaving the box does: write the text, then the exit handler. Errors propagate.
    void finishEdit();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showField();
    void store();
    void onTextEdited(const QString &text);

    CharCase m_charCase = CharCase::Normal;
    bool m_setting = false;
};

} // namespace zerva::ui
