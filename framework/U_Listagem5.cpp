/*
 * Lays out a listing report from a grid's columns at run time. The constructor restyles the
 * inherited header and footer bands and sizes the column-header and detail bands; then one of the
 * CriaRelatorio overloads calls build. build points the report's rows at the grid's dataset and
 * hands each chosen column to addColumn, which appends a header label and a matching data text and
 * checks their width against the band. The overloads differ only in which columns count and which
 * field types are right-justified.
 */
#include "framework/U_Listagem5.h"

#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/data/DataGrid.h"

using namespace zerva::report;
using zerva::data::FieldType;

namespace {

constexpr double kFooterShiftUnits = 328;
constexpr double kGapUnits = 10;

// Millimetres to screen units at 96 per inch: 25.4 mm gives 96 units.
double toUnits(double mm)
{
    return mm * 96.0 / 25.4;
}

} // namespace

TF_Listagem5::TF_Listagem5()
{
    ReportBand &header = QRBand2();
    header.height = screenUnitsToMm(66);
    QRLabel1().top = screenUnitsToMm(40);
    QRImage1().height = screenUnitsToMm(61);
    QRShape2().visible = false;

    ReportBand &footer = QRBand4();
    footer.lineOnTop = true;
    // Every footer element gets the same top.
    for (ReportElement &e : footer.elements)
        e.top = screenUnitsToMm(4);
    QRLabel5().left = screenUnitsToMm(393);
    QRSysData1().left = screenUnitsToMm(451);
    ShapeRodape().visible = false;

    ReportBand &columns = ColumnHeaderBand1();
    columns.name = QStringLiteral("ColumnHeaderBand1");
    columns.height = screenUnitsToMm(20);
    columns.background = QColor(0xC0, 0xC0, 0xC0);
    ReportBand &detail = DetailBand1();
    detail.name = QStringLiteral("DetailBand1");
    detail.height = screenUnitsToMm(17);
    detail.background = Qt::white;
}

void TF_Listagem5::CriaRelatorio(PlainGrid Grid)
{
    build(Grid.grid, Kind::Plain, false);
}

void TF_Listagem5::CriaRelatorio(TableView cxGridTV)
{
    build(cxGridTV.grid, Kind::View, false);
}

void TF_Listagem5::CriaRelatorio(BandedView cxGridBDTV)
{
    build(cxGridBDTV.grid, Kind::View, true);
}

void TF_Listagem5::build(zerva::ui::DataGrid *grid, Kind kind, bool visibleOnly)
{
    zerva::data::Query *dataSet = grid ? grid->dataSet() : nullptr;
    // No grid, or a grid without a dataset, leaves the report as the constructor built it.
    if (!dataSet)
        return;
    // The rows are read from the dataset when the report runs, not now.
    QuickRep.pipeline = [dataSet] { return ReportRows::fromQuery(dataSet); };
    for (int i = 0; i < grid->columnCount(); ++i) {
        const zerva::ui::DataGridColumn &column = grid->column(i);
        if (visibleOnly && !column.visible)
            continue;
        const zerva::data::Field *field = dataSet->findField(column.fieldName);
        const FieldType type = field ? field->dataType() : FieldType::Unknown;
        bool numeric = type == FieldType::Integer || type == FieldType::Float;
        // For the view kinds, text and date fields are right-justified as well as numbers.
        if (kind == Kind::View)
            numeric = numeric || type == FieldType::String || type == FieldType::DateTime;
        // The width shown on screen when there is one, else the column's design width.
        const int shown = grid->shownWidth(i);
        addColumn(column.caption, shown > 0 ? shown : column.width, column.fieldName, numeric);
    }
}

void TF_Listagem5::addColumn(const QString &caption, int widthUnits, const QString &fieldName, bool rightJustified)
{
    const Qt::Alignment alignment = rightJustified ? Qt::AlignRight : Qt::AlignLeft;
    ReportBand &headers = ColumnHeaderBand1();
    ReportBand &details = DetailBand1();

    // The first column starts at 1 unit; each later one starts 10 units past the rightmost header,
    // so a header ending at 101 puts the next at 111.
    double left = 1;
    if (!headers.elements.empty()) {
        double right = 0;
        for (const ReportElement &e : headers.elements)
            right = std::max(right, toUnits(e.right()));
        left = right + kGapUnits;
    }
    ReportElement header;
    header.kind = ElementKind::Label;
    header.name = QStringLiteral("QRLabel_%1").arg(fieldName);
    header.text = caption;
    header.left = screenUnitsToMm(left);
    header.top = screenUnitsToMm(3);
    header.width = screenUnitsToMm(widthUnits);
    header.height = screenUnitsToMm(15);
    header.font.pointSize = 8;
    header.font.bold = true;
    header.alignment = alignment;
    headers.add(header);

    // The data text copies the header's position and width, so each value lines up under its
    // title.
    ReportElement data = header;
    data.kind = ElementKind::DataText;
    data.name = QStringLiteral("QRDBText_%1").arg(fieldName);
    data.text.clear();
    data.field = fieldName;
    data.top = screenUnitsToMm(1);
    data.font.bold = false;
    details.add(data);

    ReportLayout &L = QuickRep.layout;
    // The small tolerance stops a column that ends exactly at the band's edge, after the round
    // trip through millimetres, from counting as beyond it.
    const auto endsBeyond = [&] { return toUnits(details.elements.back().right()) > bandWidthUnits() + 1e-6; };
    // The page turns only from portrait, so at most once per report; the footer's labels and
    // system data move 328 units right with it.
    if (endsBeyond() && L.orientation == QPageLayout::Portrait) {
        L.orientation = QPageLayout::Landscape;
        for (ReportElement *e : {&QRLabel5(), &QRSysData1(), &QRLabel6(), &QRSysData2()})
            e->left += screenUnitsToMm(kFooterShiftUnits);
    }
    // Checked again on the wider page: a column still beyond is removed from both bands, and the
    // next column is placed from the remaining rightmost header.
    if (endsBeyond()) {
        headers.elements.pop_back();
        details.elements.pop_back();
    }
}
