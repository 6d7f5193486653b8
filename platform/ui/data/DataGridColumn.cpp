/*
 * Decides whether a cell value counts as ticked by matching its text, case-insensitively, against
 * the semicolon-separated entries of valueChecked.
 */
#include "platform/ui/data/DataGridColumn.h"

namespace zerva::ui {

bool DataGridColumn::isChecked(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return false;
    QString text = value.toString();
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // A whole-valued double is spelled as an integer, e.g. 1.0 as "1", so it can match integer
        // entries.
        if (d == qint64(d))
            text = QString::number(qint64(d));
    }
    for (const QString &v : valueChecked.split(QLatin1Char(';')))
        if (v.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace zerva::ui
