#pragma once
// Data-aware label: the field's display text of the current record.
#include <QLabel>
#include "platform/ui/data/FieldDataLink.h"

namespace zerva::ui {

class DbText : public QLabel {
    Q_OBJECT
public:
    explicit DbText(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource *source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }

private:
    FieldDataLink m_link;
};

} // namespace zerva::ui
