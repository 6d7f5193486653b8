#pragma once
// One column of a DataGrid: the field it shows and how (caption, width, alignment, display
// format, editor), whether it shows and can be edited, its band, its footer summary and its
// handlers. Owned by its grid; change settings through the grid's column() and call
// DataGrid::columnsChanged() afterwards (or use the grid's setters, which do it).
#include <functional>
#include <QColor>
#include <QKeySequence>
#include <QString>
#include <QVariant>

namespace zerva::ui {

class DataGrid;

enum class ColumnEditor {
    Text,       // in-place line edit (date and number fields too)
    CheckBox,   // a box: ticked when the value is valueChecked
    Button,     // text with a button at its right: onButtonClick
    Memo,       // multi-line text, painted wrapped; multi-line editor
};

enum class SummaryKind { None, Count, Sum, Min, Max, Average };

enum class SortOrder { None, Ascending, Descending };

struct DataGridColumn {
    QString name;                // component name, e.g. "DTVDiaColumn10"
    QString fieldName;
    QString caption;
    int width = 64;
    bool visible = true;
    Qt::Alignment alignment;     // empty: right for numbers, left for the rest
    QString displayFormat;       // empty: the field's own
    ColumnEditor editor = ColumnEditor::Text;

    bool editing = true;         // the column's own editing switch
    bool readOnly = false;       // its editor's read-only flag (a separate setting)
    bool filtering = true;       // the user may filter by it
    bool immediatePost = false;  // a changed value posts the row at once (check boxes)

    QString valueChecked = QStringLiteral("1");
    QString valueUnchecked = QStringLiteral("0");

    int band = -1;               // index of its band, -1 for none (banded grids)

    SummaryKind footerKind = SummaryKind::None;
    QString footerFormat;        // e.g. "Total:,0", "##,###,##0.00"

    QKeySequence buttonKey;      // button columns: the key that clicks the button

    SortOrder sortOrder = SortOrder::None;   // shown in the header; set by the window

    // Handlers. Button: the dataset row (0-based) whose button was clicked.
    std::function<void(DataGridColumn &column, int row)> onButtonClick;
    // After the user changed the value (check boxes: stored, and posted with immediatePost).
    std::function<void(DataGridColumn &column)> onChange;

    bool isChecked(const QVariant &value) const;
};

} // namespace zerva::ui
