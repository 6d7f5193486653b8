#pragma once
// Data-aware edit box: shows a field of the current record and writes the typed text back
// when the focus leaves it or when the dataset posts (so a save pressed while the cursor is
// still in the box stores the text). Typing puts the dataset into edit state when the data
// source allows it; otherwise the keys are refused. Empty text writes NULL.
//
// Its own read-only setting (QLineEdit::setReadOnly) is separate from the data's: a box
// over a closed dataset or a read-only field refuses typing whatever that setting is.
#include <functional>
#include <QLineEdit>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldDataLink.h"

namespace zerva::ui {

enum class CharCase { Normal, Upper, Lower };

class DbEdit : public Guarded<QLineEdit> {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource *source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    data::Field *field() const { return m_link.field(); }
    FieldDataLink &dataLink() { return m_link; }

    CharCase charCase() const { return m_charCase; }
    void setCharCase(CharCase c) { m_charCase = c; }

    // The exit handler (OnExit): runs after the text was written, when the focus leaves.
    // Kept as a value so a caller can take it away for a moment and give it back.
    using ExitHandler = std::function<void(QWidget *sender)>;
    const ExitHandler &onExit() const { return m_onExit; }
    void setOnExit(ExitHandler handler) { m_onExit = std::move(handler); }

    // Writes a pending text into the field now (may throw: a value the field refuses).
    void updateRecord() { m_link.updateRecord(); }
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
    void refocus();

    FieldDataLink m_link;
    ExitHandler m_onExit;
    CharCase m_charCase = CharCase::Normal;
    bool m_setting = false;
};

} // namespace zerva::ui
