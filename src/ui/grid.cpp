/*
 * Presents a Qt table as one grid of texts in which headings are ordinary rows and columns. Public
 * indices include the headings, while Qt numbers its body cells apart from them, so the methods
 * subtract heading_rows_ and heading_columns_ on the way in and add them on the way out; a
 * negative Qt index on the way in therefore means a heading. Texts enter through set_cell(), which
 * enlarges the table first, and set_cells() and the name-value editor build on it.
 */
#include "ui/grid.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "base/strings.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

QTableWidget& table_of(const Grid& grid) { return field<QTableWidget>(grid); }

std::string text_of(const QTableWidgetItem* item) { return item ? from_qt(item->text()) : std::string(); }

}  // namespace

Grid::Grid(std::string_view name, std::string_view caption, Headings headings)
    : Control(make_widgets<QTableWidget>(name, caption, Shape::block)),
      heading_rows_(headings == Headings::none ? 0 : 1),
      heading_columns_(headings == Headings::row_and_column ? 1 : 0) {
    QTableWidget& table = table_of(*this);
    table.horizontalHeader()->setHidden(heading_rows_ == 0);
    table.verticalHeader()->setHidden(heading_columns_ == 0);
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 8);
    table.horizontalHeader()->setMinimumSectionSize(5 * table.fontMetrics().horizontalAdvance(u'0'));
    // Tab then leaves the table for the next control instead of walking through its cells.
    table.setTabKeyNavigation(false);
    set_minimum_columns(table, 50);
    widgets().relay(table, &QTableWidget::cellChanged, Event::change);
    widgets().relay(table, &QTableWidget::currentCellChanged, Event::click);
    widgets().relay(table, &QTableWidget::cellDoubleClicked, Event::double_click);
}

int Grid::rows() const { return table_of(*this).rowCount() + heading_rows_; }
int Grid::columns() const { return table_of(*this).columnCount() + heading_columns_; }

void Grid::resize(int rows, int columns) {
    // The headings cannot be resized away: with both headings, resize(0, 0) asks Qt for max(0 - 1,
    // 0) = 0 rows and columns, and rows() and columns() still return 1.
    table_of(*this).setRowCount(std::max(rows - heading_rows_, 0));
    table_of(*this).setColumnCount(std::max(columns - heading_columns_, 0));
}

std::string Grid::cell(int row, int column) const {
    if (row < 0 || column < 0) return {};
    const QTableWidget& table = table_of(*this);
    const int r = row - heading_rows_, c = column - heading_columns_;
    if (r < 0 && c < 0) return corner_;
    // With both headings, cell(0, 3) reads column heading 2, cell(2, 0) reads row heading 1 and
    // cell(2, 3) reads body cell (1, 2). Qt gives null for a place that was never filled or lies
    // outside the table, which text_of() turns into an empty text.
    return text_of(r < 0 ? table.horizontalHeaderItem(c) : c < 0 ? table.verticalHeaderItem(r) : table.item(r, c));
}

void Grid::set_cell(int row, int column, std::string_view text) {
    if (row < 0 || column < 0) return;
    // Taking the larger of both sizes means that this never shrinks the grid: set_cell(4, 0) on a
    // 3 by 2 grid makes it 5 by 2.
    resize(std::max(rows(), row + 1), std::max(columns(), column + 1));
    QTableWidget& table = table_of(*this);
    const int r = row - heading_rows_, c = column - heading_columns_;
    if (r < 0 && c < 0) {
        corner_ = text;
    } else if (r < 0) {
        table.setHorizontalHeaderItem(c, new QTableWidgetItem(to_qt(text)));
    } else if (c < 0) {
        table.setVerticalHeaderItem(r, new QTableWidgetItem(to_qt(text)));
    } else {
        // The table owns the new item and deletes the one it replaces.
        table.setItem(r, c, new QTableWidgetItem(to_qt(text)));
    }
}

void Grid::set_cells(const std::vector<Texts>& rows) {
    widgets().change_at_once([&] {
        resize(0, 0);
        // The corner is kept outside Qt's table, so emptying the table does not clear it.
        corner_.clear();
        // The rows are made beforehand so that an empty one, which gets no set_cell() call, still
        // counts. Columns grow to the longest row.
        resize(static_cast<int>(rows.size()), 0);
        for (int row = 0; row < std::ssize(rows); ++row) {
            for (int column = 0; column < std::ssize(rows[row]); ++column) set_cell(row, column, rows[row][column]);
        }
        table_of(*this).resizeColumnsToContents();
    });
}

std::vector<Texts> Grid::cells() const {
    // The result is rectangular: {{"a"}, {"b", "c"}} given to set_cells() comes back as {{"a",
    // ""}, {"b", "c"}}.
    std::vector<Texts> all(rows());
    for (int row = 0; row < rows(); ++row) {
        for (int column = 0; column < columns(); ++column) all[row].push_back(cell(row, column));
    }
    return all;
}

int Grid::current_row() const {
    const int row = table_of(*this).currentRow();
    // Qt's -1 must be passed on unshifted, or with a heading row it would become 0, which is the
    // heading.
    return row < 0 ? -1 : row + heading_rows_;
}

int Grid::current_column() const {
    const int column = table_of(*this).currentColumn();
    return column < 0 ? -1 : column + heading_columns_;
}

void Grid::set_current(int row, int column) {
    table_of(*this).setCurrentCell(row - heading_rows_, column - heading_columns_);
}

void Grid::set_read_only(bool read_only) {
    const auto typing = QTableWidget::DoubleClicked | QTableWidget::EditKeyPressed | QTableWidget::AnyKeyPressed;
    // Edit triggers concern only the user's typing; set_cell() still works on a read-only grid.
    table_of(*this).setEditTriggers(read_only ? QTableWidget::NoEditTriggers : typing);
}

Handler Grid::memento() {
    // The texts are copied now and written back when the handler runs, which must be while this
    // grid exists. The current cell is not restored.
    return [this, were = cells()] { set_cells(were); };
}

NameValueEditor::NameValueEditor(std::string_view name, std::string_view caption, const Texts& heading)
    : Grid(name, caption, Headings::row) {
    set_cells({heading});
    table_of(*this).horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

// Searches below the heading, ignoring case, and takes the first match. Without one it returns
// rows(), on which both callers rely: value() reads an empty text there, and set_value() adds a
// row there.
int NameValueEditor::row_of(std::string_view name) const {
    int row = 1;
    while (row < rows() && !EqualNoCase(cell(row, 0), name)) ++row;
    return row;
}

std::string NameValueEditor::value(std::string_view name) const { return cell(row_of(name), 1); }

void NameValueEditor::set_value(std::string_view name, std::string_view value) {
    const int row = row_of(name);
    if (row == rows()) set_cell(row, 0, name);
    set_cell(row, 1, value);
}

}  // namespace kovalt::ui
