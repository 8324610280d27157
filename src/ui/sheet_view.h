#pragma once

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "table/sheet_stack.h"

namespace kovalt::ui {

/// A view's model of one text table in a sheet's layout: cells from the layout's `shown_from` on, the heading from
/// the table's row 0 and column 0, from letters and numbers, or none. A cell shows its shortest text (a held number in
/// the layout's format) and is edited as its full text; handing back a held number's shown text, as an editor that was
/// only opened does, keeps the number. Numbers line up on their last digit, and labels are painted as headings. A
/// bulk change of the table is one `refresh`.
class SheetModel final : public QAbstractTableModel {
public:
    SheetModel(tstringdb& table, const SheetLayout& layout) : table_(&table), layout_(&layout) {}

    tstringdb& table() const { return *table_; }
    const SheetLayout& layout() const { return *layout_; }
    /// The table cell of a model index.
    int table_column(const QModelIndex& index) const { return index.column() + layout_->shown_from; }
    int table_row(const QModelIndex& index) const { return index.row() + layout_->shown_from; }
    QModelIndex index_of(int c, int r) const { return index(r - layout_->shown_from, c - layout_->shown_from); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Everything may have changed.
    void refresh();

    bool read_only = false;
    /// After a text typed into cell (c, r) is taken.
    std::function<void(int c, int r)> edited;

private:
    tstringdb* table_;
    const SheetLayout* layout_;
};

/// The widths of texts in one font, as `QFontMetrics::horizontalAdvance` gives them, at the cost of a sum for texts of
/// digits, signs, points and capital letters: these characters are laid out once, alone and in every pair, and a text
/// of them is as wide as its characters together with the change each pair of neighbours makes (a font may set them
/// closer). Any other text is laid out whole.
class TextWidths {
public:
    explicit TextWidths(const QFont& font);
    /// Those of a font, measured once.
    static const TextWidths& of(const QFont& font);
    /// In pixels, rounded as the font's metrics round.
    int operator()(std::string_view text) const { return qRound(exact(text)); }
    int operator()(const QString& text) const { return qRound(metrics_.horizontalAdvance(text)); }
    /// In whole 64ths of a pixel.
    qreal exact(std::string_view text) const;

private:
    static constexpr std::string_view alphabet = "0123456789.-+EABCDFGHIJKLMNOPQRSTUVWXYZ";
    QFontMetricsF metrics_;
    /// The place of each character in the alphabet; -1 for the others.
    std::array<int, 128> place_{};
    std::array<qreal, alphabet.size()> advance_{};
    std::array<std::array<qreal, alphabet.size()>, alphabet.size()> pair_{};
};

/// A heading whose size is that of the section with the widest text among those a heading measures, the first and
/// last hundred, found by `TextWidths`: sections that differ only in their texts of numbers and letters are not each
/// laid out by the style each time a large sheet is shown. Its sections can be clicked.
class NumberedHeader final : public QHeaderView {
public:
    explicit NumberedHeader(Qt::Orientation orientation);
    QSize sizeHint() const override;
};

/// What Ctrl+C and Ctrl+V do in a grid over a table: the selection's text to the clipboard, or the clipboard's text
/// into the table from its current cell (the table grows; `model` is refreshed). False for any other key, and for a
/// paste into a model that is read only.
bool copy_or_paste(const QKeyEvent& event, tstringdb& table, SheetModel& model);

/// A grid over one page of a sheet stack; it is named "grid". Outside a cell's editor, Ctrl+C copies the selection
/// and Ctrl+V pastes at the current cell, in the tab-separated texts of the table's exchange (a paste grows the
/// table), and Delete empties the selected cells.
class SheetView final : public QTableView {
public:
    /// Without a row height, that of the font; without a column width, one that holds any single. Headings of
    /// letters and numbers are `NumberedHeader`s.
    SheetView(std::shared_ptr<SheetPage> page, const SheetLayout& layout, int row_height = 0, int column_width = 0);

    SheetPage& page() const { return *page_; }
    SheetModel& sheet_model() { return model_; }
    /// Takes in the text of a cell that is still being edited.
    void finish_editing();
    /// The selection in table cells, or the current cell alone.
    tstringdb::Selection selection() const;
    /// Tells the table its current cell and selection.
    void tell_table();
    /// Fits the columns, from the first, to the texts of the rows in view, as far as twice a screen's width; the
    /// others keep the default width, which holds any single. So a large sheet costs no more than what is in view.
    void fit_columns();

    /// After a paste or a Delete has changed the table.
    std::function<void()> keyed;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<SheetPage> page_;
    SheetModel model_;
};

/// The tabs of a sheet stack, one view a page, in its order, at the foot of the window or its head. After pages are
/// added or removed, `sync`; after cells change, `refresh`. Choosing a tab makes its page the active one.
class SheetTabs final : public QTabWidget {
public:
    explicit SheetTabs(SheetStack& stack, TabPosition position = South);

    SheetStack& stack() const { return *stack_; }
    /// Makes the tabs match the pages (views of pages that stay are kept), then shows the active page.
    void sync();
    /// Every view shows its table anew.
    void refresh();
    /// Shows the captions of the pages anew.
    void retitle();
    /// Null without pages.
    SheetView* active_view() const;
    SheetView* view(int k) const { return static_cast<SheetView*>(widget(k)); }
    /// Called with each new view, to connect it.
    std::function<void(SheetView&)> prepare;
    /// The height of the rows and the width of the columns of new views; 0: the view's own.
    int row_height = 0;
    int column_width = 0;

private:
    SheetStack* stack_;
};

}  // namespace kovalt::ui
