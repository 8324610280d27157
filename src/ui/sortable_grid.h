#pragma once

#include "table/string_table.h"
#include "ui/control.h"

namespace kovalt::ui {

/// A grid over a text table (`tstringdb`): row 0 of the table is the heading and column 0 the row heading. A click on a
/// heading sorts the rows on that column, ascending first and then each time the other way, as the table's sort does;
/// a click on a cell is a click event, after which `current_row` tells which row. Ctrl+C copies the selection,
/// Ctrl+V pastes at the current cell, Ctrl+A selects everything and Delete empties the selection (or deletes columns
/// selected whole). With the table's `symmetricmode` on, moving to a cell of a square table copies its text to the
/// cell with row and column exchanged. With its `usenumeric` on, numbers show with their column's decimals. Rows and
/// columns count from 0, headings included.
class SortableGrid final : public Control {
public:
    explicit SortableGrid(std::string_view name, std::string_view caption = {});

    /// The texts shown. After changing them, call `refresh`.
    tstringdb& table();
    const tstringdb& table() const;
    /// Shows the table anew and fits the columns to their texts.
    void refresh();

    /// -1 when no cell is current.
    int current_row() const;
    int current_column() const;
    void set_current(int row, int column);
    void set_read_only(bool read_only);
    /// Whether a heading click sorts; it does at first.
    void set_sorting(bool sorts);

    Handler memento() final;
};

}  // namespace kovalt::ui
