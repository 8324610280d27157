#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a person does with the mouse on grids, trees and charts. These throw ScriptError where a person could not do
// the same.

namespace kovalt::test {

/// Clicks a cell of a table view, counted as for set_cell; a heading cell clicks the heading, which sorts where the
/// grid sorts.
void click_cell(QWidget& control, int row, int column);

/// The cells to select, counted as for set_cell; -1 leaves that side open, so that whole rows or columns are chosen.
struct CellRange {
    int top = -1;
    int left = -1;
    int bottom = -1;
    int right = -1;
};
void select_cells(QWidget& control, const CellRange& range);
void select_all_cells(QWidget& control);

/// Clicks the node of a tree view that the captions from its top lead to.
void pick_node(QWidget& control, const QStringList& path);

/// Whether the control is a chart.
bool is_chart(const QWidget& control);
/// "x A B y C D", then "LABEL X Y" for each point.
QStringList read_chart(const QWidget& control);
/// Drags the point with this label, with the left button, to the chart values x, y.
void drag_point(QWidget& control, const QString& label, double x, double y);

}  // namespace kovalt::test
