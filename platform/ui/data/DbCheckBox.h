#pragma once
// Data-aware check box: ticked when the field holds ValueChecked, clear otherwise (NULL
// included). A click puts the dataset into edit state (when the source allows) and
// stores ValueChecked or ValueUnchecked at once, before clicked() reaches its handlers.
#include <QCheckBox>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldBinding.h"

namespace zerva::ui {

class DbCheckBox : public Guarded<QCheckBox>, public FieldBinding {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget *parent = nullptr);

    // Stored values; ValueChecked may list several accepted texts separated by ';' (the
    // first is stored). Compared without regard to case.
    const QString &valueChecked() const { return m_checked; }
    void setValueChecked(const QString &v) { m_checked = v; showField(); }
    const QString &valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &v) { m_unchecked = v; showField(); }

protected:
    void nextCheckState() override;

private:
    void showField();

    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
};

} // namespace zerva::ui
