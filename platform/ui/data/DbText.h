#pragma once
// Data-aware label: the field's display text of the current record.
#include <QLabel>
#include "platform/ui/data/FieldBinding.h"

namespace zerva::ui {

class DbText : public QLabel, public FieldBinding {
    Q_OBJECT
public:
    explicit DbText(QWidget *parent = nullptr);
};

} // namespace zerva::ui
