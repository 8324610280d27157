#pragma once

#include "ui/control.h"

namespace kovalt::ui {

enum class Headings { none, row, row_and_column };

/// A table of texts. Rows and columns count from 0, the heading row and column included.
class Grid : public Control {
public:
    explicit Grid(std::string_view name, std::string_view caption = {}, Headings headings = Headings::row_and_column);

    int rows() const;
    int columns() const;
    /// Keeps the cells that remain.
    void resize(int rows, int columns);
    /// Empty outside the grid.
    std::string cell(int row, int column) const;
    /// Grows the grid as needed.
    void set_cell(int row, int column, std::string_view text);
    /// Replaces everything, row by row, and fits the columns to their texts.
    void set_cells(const std::vector<Texts>& rows);
    std::vector<Texts> cells() const;

    /// -1 when no cell is current. Moving to another cell counts as a click.
    int current_row() const;
    int current_column() const;
    void set_current(int row, int column);
    void set_read_only(bool read_only);

    Handler memento() final;

private:
    int heading_rows_;
    int heading_columns_;
    /// Qt's table has no text where its two headings meet.
    std::string corner_;
};

/// Two columns under a heading: names and their values.
class NameValueEditor final : public Grid {
public:
    explicit NameValueEditor(std::string_view name, std::string_view caption = {},
                             const Texts& heading = {"Key", "Value"});

    /// Empty for an unknown name.
    std::string value(std::string_view name) const;
    /// An unknown name is added.
    void set_value(std::string_view name, std::string_view value);
    void clear() { resize(1, 2); }

private:
    int row_of(std::string_view name) const;
};

}  // namespace kovalt::ui
