#pragma once
// The DataGrid's filter bar: under the grid while any of the user's column filters is on, it
// says which conditions hold and offers to clear them all. A filtered grid never passes for
// a complete one, also after a new search (the filters stay with the grid's columns).
#include <QWidget>

class QLabel;
class QToolButton;

namespace zerva::ui {

class DataGrid;

class DataGridFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit DataGridFilterBar(DataGrid *grid);

    // Shows the grid's filters, or hides the bar when there are none.
    void refresh();
    QString text() const;
    QToolButton *clearButton() const { return m_clear; }

private:
    DataGrid *m_grid;
    QLabel *m_label;
    QToolButton *m_clear;
};

} // namespace zerva::ui
