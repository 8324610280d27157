/*
 * Works grids, trees and charts by sending mouse events straight to the widgets. The grid
 * functions first go through table_of, which checks the control and settles its layout, because
 * pixel positions hold only after that. Script rows and columns count a visible heading as 0, and
 * model_row and model_column turn them into the model's numbers. Ranges are handed to the
 * selection model instead of being dragged out. A request that cannot be met throws ScriptError.
 */
#include "driver/pointer.h"

#include <QtWidgets>

#include <fmt/format.h>

#include "driver/control_search.h"
#include "driver/script.h"
#include "ui/chart.h"
#include "ui/qt_text.h"

namespace kovalt::test {
namespace {

void send_mouse(QWidget& target, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    // Qt expects a move to name no button as its cause; the button being dragged with shows only
    // in held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

void left_click(QWidget& target, QPoint at) {
    send_mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send_mouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

/// Laid out as it would be on the screen, so that positions are where they are drawn.
void settle_layout(QAbstractItemView& view) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    view.doItemsLayout();
}

/// The grid that the mouse is about to work, which takes the focus as a click gives it. Events sent by hand bring
/// none, and a window without a screen is never active, so the focus moves without focus events.
QTableView& table_of(QWidget& control) {
    auto* table = qobject_cast<QTableView*>(&control);
    if (!table) throw ScriptError("the control is no grid");
    reach(*table);
    settle_layout(*table);
    if (table->focusPolicy() & Qt::ClickFocus) table->setFocus(Qt::MouseFocusReason);
    return *table;
}

/// In the model's terms; -1 for the heading.
int model_row(const QTableView& table, int row) { return row - (table.horizontalHeader()->isHidden() ? 0 : 1); }
int model_column(const QTableView& table, int column) { return column - (table.verticalHeader()->isHidden() ? 0 : 1); }

QModelIndex cell_at(const QTableView& table, int row, int column) {
    const QModelIndex cell = table.model()->index(model_row(table, row), model_column(table, column));
    if (!cell.isValid()) throw ScriptError("there is no such cell");
    return cell;
}

void click_heading(QHeaderView& heading, int section) {
    if (section < 0 || section >= heading.count()) throw ScriptError("there is no such cell");
    // The middle of the section keeps clear of its edges, where a press could start a resize: a
    // section at 100 that is 60 wide is hit at 130.
    const int position = heading.sectionViewportPosition(section) + heading.sectionSize(section) / 2;
    const QPoint at = heading.orientation() == Qt::Horizontal ? QPoint(position, heading.height() / 2)
                                                              : QPoint(heading.width() / 2, position);
    left_click(*heading.viewport(), at);
}

void click_item(QAbstractItemView& view, const QModelIndex& item) {
    view.scrollTo(item);
    // Taken after the scroll, which moves the item, and in the viewport's coordinates, as indexAt
    // and the events to the viewport need.
    const QPoint at = view.visualRect(item).center();
    if (view.indexAt(at) == item) {
        left_click(*view.viewport(), at);
    } else {
        // Too small a window to show it: the outcome of the click without the mouse.
        view.setCurrentIndex(item);
        emit view.pressed(item);
        emit view.clicked(item);
    }
}

QItemSelectionModel::SelectionFlags whole_lines(const CellRange& range) {
    // With both left and top open, rows win, which still covers the whole grid. NoUpdate is zero,
    // so a plain range adds nothing to the caller's flags.
    if (range.left < 0) return QItemSelectionModel::Rows;
    if (range.top < 0) return QItemSelectionModel::Columns;
    return QItemSelectionModel::NoUpdate;
}

const ui::Chart& chart_of(const QWidget& control) {
    if (const auto* chart = dynamic_cast<const ui::Chart*>(&control)) return *chart;
    throw ScriptError("the control is no chart");
}

QString number_text(double value) { return ui::to_qt(fmt::format("{}", value)); }

}  // namespace

void click_cell(QWidget& control, int row, int column) {
    QTableView& table = table_of(control);
    const int r = model_row(table, row), c = model_column(table, column);
    // Both numbers on a heading mean the corner where the headings meet, which selects everything.
    if (r < 0 && c < 0) return table.selectAll();
    if (r < 0) return click_heading(*table.horizontalHeader(), c);
    if (c < 0) return click_heading(*table.verticalHeader(), r);
    click_item(table, cell_at(table, row, column));
}

void select_cells(QWidget& control, const CellRange& range) {
    QTableView& table = table_of(control);
    const QAbstractItemModel& model = *table.model();
    // An open side runs over every row or column beneath the headings.
    const int first_row = -model_row(table, 0), first_column = -model_column(table, 0);
    // first_row is the script's number for model row 0: 1 under a visible heading, 0 without one.
    // With a heading and 5 model rows, an open top runs from 1 to 5, which cell_at turns into
    // model rows 0 to 4. An empty model fails here, as it has no such cell.
    const QModelIndex first =
        cell_at(table, range.top < 0 ? first_row : range.top, range.left < 0 ? first_column : range.left);
    const QModelIndex last = cell_at(table, range.top < 0 ? first_row + model.rowCount() - 1 : range.bottom,
                                     range.left < 0 ? first_column + model.columnCount() - 1 : range.right);
    // A range given backwards, such as rows 4 to 2, is refused and not turned round.
    if (first.row() > last.row() || first.column() > last.column()) throw ScriptError("the range is empty");
    if (table.selectionMode() == QAbstractItemView::NoSelection) throw ScriptError("the grid selects nothing");
    if (table.selectionMode() == QAbstractItemView::SingleSelection && first != last)
        throw ScriptError("the grid selects one cell at a time");
    // setCurrentIndex makes a selection of its own, so it comes first and ClearAndSelect then
    // replaces that with the range.
    table.setCurrentIndex(first);
    table.selectionModel()->select(QItemSelection(first, last),
                                   QItemSelectionModel::ClearAndSelect | whole_lines(range));
}

void select_all_cells(QWidget& control) {
    QTableView& table = table_of(control);
    if (table.selectionMode() != QAbstractItemView::ExtendedSelection &&
        table.selectionMode() != QAbstractItemView::MultiSelection)
        throw ScriptError("the grid selects one cell at a time");
    table.selectAll();
}

void pick_node(QWidget& control, const QStringList& path) {
    auto* tree = qobject_cast<QTreeView*>(&control);
    if (!tree) throw ScriptError("the control is no tree");
    reach(*tree);
    const QAbstractItemModel& model = *tree->model();
    QModelIndex node = tree->rootIndex();
    for (const QString& caption : path) {
        const QString wanted = plain_caption(caption);
        QModelIndex child;
        // The search ends at the first match, so among siblings with equal captions the topmost is
        // taken.
        for (int row = 0; row < model.rowCount(node) && !child.isValid(); ++row) {
            if (plain_caption(model.index(row, 0, node).data().toString()) == wanted) child = model.index(row, 0, node);
        }
        if (!child.isValid()) throw ScriptError("there is no node \"" + caption.toStdString() + "\"");
        // Each parent is opened on the way down, since a node under a closed parent has no place
        // on the screen to click. The root index is no visible node and needs no opening.
        if (node != tree->rootIndex()) tree->expand(node);
        node = child;
    }
    if (node == tree->rootIndex()) throw ScriptError("no node is named");
    settle_layout(*tree);
    click_item(*tree, node);
}

bool is_chart(const QWidget& control) { return dynamic_cast<const ui::Chart*>(&control) != nullptr; }

QStringList read_chart(const QWidget& control) {
    const ui::Chart& chart = chart_of(control);
    const ui::ChartLimits limits = chart.limits();
    QStringList lines{QString("x %1 %2 y %3 %4")
                          .arg(number_text(limits.x_low), number_text(limits.x_high), number_text(limits.y_low),
                               number_text(limits.y_high))};
    for (const ui::ChartPoint& point : chart.points())
        lines.append(ui::to_qt(point.label) + " " + number_text(point.x) + " " + number_text(point.y));
    return lines;
}

void drag_point(QWidget& control, const QString& label, double x, double y) {
    // The control came in without const and chart_of only added it, so the cast restores what the
    // caller gave.
    auto& chart = const_cast<ui::Chart&>(chart_of(control));
    reach(chart);
    const std::vector<ui::ChartPoint> points = chart.points();
    // The exact label goes first, so two labels that plain_caption makes equal can still be told
    // apart.
    auto found = std::ranges::find(points, ui::from_qt(label), &ui::ChartPoint::label);
    if (found == points.end()) {
        found = std::ranges::find_if(points, [&](const ui::ChartPoint& point) {
            return plain_caption(ui::to_qt(point.label)) == plain_caption(label);
        });
    }
    if (found == points.end()) throw ScriptError("the chart has no point \"" + label.toStdString() + "\"");
    // Both ends are fixed in pixels before the press, so a chart that changes its scale during the
    // drag does not shift the target. From 100 to 200 the moves fall on 125, 150, 175 and 200.
    const QPointF from = chart.pixel_of(found->x, found->y), to = chart.pixel_of(x, y);
    send_mouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A person's drag passes the points between.
    for (const double step : {0.25, 0.5, 0.75, 1.0})
        send_mouse(chart, QEvent::MouseMove, from + (to - from) * step, Qt::LeftButton);
    send_mouse(chart, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

}  // namespace kovalt::test
