#pragma once
// TF_Listagem5: the plain listing of what a grid shows, built at run time from the grid's
// columns on the shared page layout: a column-header band (silver) and a detail band, one
// header label and one data text per printed column, placed left to right 10 units apart.
// A column that does not fit turns the page to landscape (once); one that still does not
// fit is left out and the next takes its place.
#include "framework/U_Relatorio_Default5.h"

namespace zerva::ui {
class DataGrid;
}

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();

    zerva::report::ReportBand &ColumnHeaderBand1() { return QuickRep.layout.columnHeader; }
    zerva::report::ReportBand &DetailBand1() { return QuickRep.layout.detail; }

    // The three kinds of grid a listing is made from (one control here, three readings).
    struct PlainGrid { zerva::ui::DataGrid *grid; };    // every column, title captions
    struct TableView { zerva::ui::DataGrid *grid; };    // every column, hidden ones too
    struct BandedView { zerva::ui::DataGrid *grid; };   // the visible columns
    void CriaRelatorio(PlainGrid Grid);
    void CriaRelatorio(TableView cxGridTV);
    void CriaRelatorio(BandedView cxGridBDTV);

private:
    enum class Kind { Plain, View };
    void build(zerva::ui::DataGrid *grid, Kind kind, bool visibleOnly);
    void addColumn(const QString &caption, int widthUnits, const QString &fieldName, bool rightJustified);
};
