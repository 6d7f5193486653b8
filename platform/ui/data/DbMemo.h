#pragma once
// Data-aware multi-line text: like DbEdit, for long texts. Enter stays a line break.
#include <QPlainTextEdit>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldBinding.h"

namespace zerva::ui {

class DbMemo : public Guarded<QPlainTextEdit>, public FieldEditor {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void showField();

    bool m_setting = false;
};

} // namespace zerva::ui
