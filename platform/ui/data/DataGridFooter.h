#pragma once
// The DataGrid's footer: one cell per shown column under it, with the column's summary.
#include <QWidget>

namespace zerva::ui {

class DataGrid;

class DataGridFooter : public QWidget {
    Q_OBJECT
public:
    explicit DataGridFooter(DataGrid *grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    DataGrid *m_grid;
};

} // namespace zerva::ui
