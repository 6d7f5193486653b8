#pragma once
// Look-up combo box: lists the rows of a list dataset (ListSource), showing ListField
// (names separated by ';', the first shown in the box), and holds the KeyField value of
// the chosen row. Bound to a field (DataSource + DataField) it writes that key into the
// field at once when the user chooses; without a data source it keeps the key itself
// (keyValue / setKeyValue). clicked() follows a choice made by the user.
#include <QComboBox>
#include <QPointer>
#include <QVariant>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldBinding.h"

namespace zerva::data {
class DatasetModel;
}

namespace zerva::ui {

class DbLookupComboBox : public Guarded<QComboBox>, public FieldBinding {
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);

    data::DataSource *listSource() const { return m_listSource.data(); }
    void setListSource(data::DataSource *source);
    const QString &keyField() const { return m_keyField; }
    void setKeyField(const QString &name) { m_keyField = name; showKey(); }
    const QString &listField() const { return m_listField; }
    void setListField(const QString &names);

    QVariant keyValue() const;               // null when nothing is chosen
    void setKeyValue(const QVariant &key);   // from the program: stores nothing
    QString displayText() const { return currentText(); }
    // The key of a row of the list (0-based).
    QVariant keyOfRow(int row) const;

signals:
    void clicked();

private:
    void showKey();
    int rowOfKey(const QVariant &key) const;
    void onActivated(int row);

    QPointer<data::DataSource> m_listSource;
    data::DatasetModel *m_model = nullptr;
    QString m_keyField;
    QString m_listField;
    QVariant m_key;   // unbound
    bool m_setting = false;
};

} // namespace zerva::ui
