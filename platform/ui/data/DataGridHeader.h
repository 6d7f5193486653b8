#pragma once
// The DataGrid's column header: column captions with the sort mark and a filter button,
// and, for a banded grid, a row of band captions above them spanning their columns.
#include <QHeaderView>

namespace zerva::ui {

class DataGrid;

class DataGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit DataGridHeader(DataGrid *grid);

    int bandRowHeight() const;
    // Rectangle of a band on the header's viewport (empty when none of its columns shows).
    QRect bandRect(int band) const;
    QRect filterButtonRect(int section) const;

    QSize sizeHint() const override;

signals:
    void filterButtonClicked(int section, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    DataGrid *m_grid;
};

} // namespace zerva::ui
