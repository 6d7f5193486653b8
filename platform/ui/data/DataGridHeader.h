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
    // Whether the section shows its filter button: under the mouse, or filtered.
    bool filterButtonShown(int section) const;

    QSize sizeHint() const override;

signals:
    void filterButtonClicked(int section, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *e) override;
    // A column's filter button shows while the mouse is over its caption (and always while
    // the column is filtered): repaint as the mouse moves from caption to caption.
    bool viewportEvent(QEvent *e) override;

private:
    void setHoverSection(int section);

    DataGrid *m_grid;
    int m_hoverSection = -1;
};

} // namespace zerva::ui
