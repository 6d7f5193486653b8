/*
 * Builds the filter bar's text from the grid's column filters and shows the bar only while at
 * least one filter is on. refresh walks every grid column and asks the grid for that column's
 * filter. It turns each filter into one readable condition with describe, then joins the
 * conditions into the label. The clear button only asks the grid to clear its filters; the bar's
 * own text and visibility change on the next refresh.
 */
#include "platform/ui/data/DataGridFilterBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "platform/ui/data/DataGrid.h"

namespace zerva::ui {

namespace {

QString describe(const DataGridColumn &column, const ColumnFilter &filter)
{
    // A column without a caption is named by its field name, e.g. an empty caption on field
    // "total" with Equals "5" gives "total = 5".
    const QString caption = column.caption.isEmpty() ? column.fieldName : column.caption;
    switch (filter.kind) {
    case ColumnFilter::Kind::Blanks:
        // Blanks and NonBlanks carry no filter text, so only a fixed word follows the caption.
        return caption + QLatin1Char(' ') + DataGrid::localText("FilterBlanks", DataGrid::tr("(Vazios)"));
    case ColumnFilter::Kind::NonBlanks:
        return caption + QLatin1Char(' ') + DataGrid::localText("FilterNonBlanks", DataGrid::tr("(Não vazios)"));
    case ColumnFilter::Kind::Equals: return caption + QStringLiteral(" = ") + filter.text;
    case ColumnFilter::Kind::NotEquals: return caption + QStringLiteral(" <> ") + filter.text;
    case ColumnFilter::Kind::Contains:
        return caption + QLatin1Char(' ') + DataGrid::tr("contém") + QLatin1Char(' ') + filter.text;
    case ColumnFilter::Kind::BeginsWith:
        return caption + QLatin1Char(' ') + DataGrid::tr("começa com") + QLatin1Char(' ') + filter.text;
    case ColumnFilter::Kind::Less: return caption + QStringLiteral(" < ") + filter.text;
    case ColumnFilter::Kind::Greater: return caption + QStringLiteral(" > ") + filter.text;
    }
    // Reached only for a kind outside the cases above; the caption alone then stands for the
    // condition.
    return caption;
}

} // namespace

DataGridFilterBar::DataGridFilterBar(DataGrid *grid)
    : QWidget(grid), m_grid(grid), m_label(new QLabel(this)), m_clear(new QToolButton(this))
{
    setObjectName(QStringLiteral("filterBar"));
    // The Window colour is painted only with auto-fill on; the bar takes the palette's tooltip
    // colours.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    m_clear->setObjectName(QStringLiteral("clearFilters"));
    m_clear->setAutoRaise(true);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_label->setObjectName(QStringLiteral("filterText"));
    // Plain text keeps captions and texts typed by the user from being read as rich-text markup.
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_clear);
    layout->addWidget(m_label, 1);
    // The grid is the connection's context, so the connection ends with the grid.
    connect(m_clear, &QToolButton::clicked, grid, [grid] { grid->clearFilters(); });
    // Starts hidden; only refresh shows it.
    hide();
}

void DataGridFilterBar::refresh()
{
    QStringList conditions;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        if (const ColumnFilter *f = m_grid->columnFilter(c))
            conditions << describe(m_grid->column(c), *f);
    m_clear->setText(DataGrid::localText("FilterClear", DataGrid::tr("Limpar filtro")));
    // With the default texts, filters "Name contains ab" and "Total > 10" give "Filtro: Name
    // contém ab; Total > 10".
    m_label->setText(conditions.isEmpty() ? QString()
                                          : DataGrid::localText("Filter", DataGrid::tr("Filtro")) + QStringLiteral(": ")
                                                + conditions.join(QStringLiteral("; ")));
    setVisible(!conditions.isEmpty());
}

QString DataGridFilterBar::text() const
{
    // Empty while no filter is on.
    return m_label->text();
}

} // namespace zerva::ui
