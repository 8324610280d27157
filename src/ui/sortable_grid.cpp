/*
 * Shows a text table in a Qt grid and keeps the two in step. A key press or a move of the current
 * cell first hands the view's position and selection to the table, and then the table does the
 * sorting, deleting or mirroring. Afterwards the model is told to show the result. Model indexes
 * start at the first cell below the headings, so 1 is added on the way to the table and taken off
 * on the way back.
 */
#include "ui/sortable_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

#include "base/number_text.h"
#include "ui/sheet_view.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

/// The table's cells from (1, 1) on are the model's; row 0 and column 0 are its headings.
struct HeldTable {
    tstringdb table;
    SheetLayout layout;
};

class TableView final : public QTableView {
public:
    // The members are built after the base class, so the model is attached here in the body, when
    // it exists.
    TableView() { setModel(&model); }

    /// The table and its layout come first, so that the model can refer to them.
    HeldTable held;
    tstringdb& table = held.table;
    SheetModel model{held.table, held.layout};

    /// The table learns the view's selection and current cell, in its own counting.
    void tell_table() {
        const QModelIndex current = currentIndex();
        if (current.isValid()) table.setcurrent(current.column() + 1, current.row() + 1);
        const QModelIndexList chosen = selectionModel()->selectedIndexes();
        if (chosen.isEmpty()) {
            table.setselection(table.col(), table.row(), table.col(), table.row());
            return;
        }
        // The selection becomes the smallest rectangle around its cells; the inverted starting
        // values let the first cell set all four sides. Model cells (row 2, column 0) and (row 1,
        // column 3) give left 1, top 2, right 4, bottom 3.
        int left = INT_MAX, top = INT_MAX, right = 0, bottom = 0;
        for (const QModelIndex& index : chosen) {
            left = std::min(left, index.column() + 1), right = std::max(right, index.column() + 1);
            top = std::min(top, index.row() + 1), bottom = std::max(bottom, index.row() + 1);
        }
        // A whole column includes its heading, so that Delete removes it.
        if (top == 1 && bottom == table.rowcount() - 1) top = 0;
        table.setselection(left, top, right, bottom);
    }

    bool sorts = true;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // While a cell's editor is open its keys belong to the text, so Delete must not reach the
        // table.
        if (state() == QAbstractItemView::EditingState) return QTableView::keyPressEvent(event);
        // Copying, pasting and deleting work on the table's own selection and current cell, so
        // these are brought up to date first.
        tell_table();
        if (copy_or_paste(*event, table, model)) return event->accept();
        if (event->matches(QKeySequence::SelectAll)) {
            selectAll();
        } else if (event->key() == Qt::Key_Delete && !model.read_only) {
            table.Deleteselection();
            model.refresh();
        } else {
            return QTableView::keyPressEvent(event);
        }
        event->accept();
    }
};

// The cast is unchecked; it holds because the constructor makes the field as a `TableView`.
TableView& view_of(const SortableGrid& grid) { return field<TableView>(grid); }

}  // namespace

SortableGrid::SortableGrid(std::string_view name, std::string_view caption)
    : Control(make_widgets<TableView>(name, caption, Shape::block)) {
    TableView& view = view_of(*this);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 8);
    view.setTabKeyNavigation(false);
    view.table.measure = [&view](std::string_view text) { return view.fontMetrics().horizontalAdvance(to_qt(text)); };
    set_minimum_columns(view, 50);
    view.horizontalHeader()->setSectionsClickable(true);
    QObject::connect(view.horizontalHeader(), &QHeaderView::sectionClicked, &view, [this, &view](int section) {
        if (!view.sorts) return;
        tstringdb& table = view.table;
        // The direction follows the table's flag, whichever column was clicked: while
        // `sortedascending` is set, a click on another heading sorts descending too.
        table.sortrows(section + 1, table.sortedascending ? 'd' : 'a');
        view.model.refresh();
        widgets().fire(Event::change);
    });
    widgets().relay(view.model, &QAbstractItemModel::dataChanged, Event::change);
    widgets().relay(view, &QTableView::clicked, Event::click);
    widgets().relay(view, &QTableView::doubleClicked, Event::double_click);
    // This selection model came with `setModel`; setting another model would replace it and leave
    // this connection behind.
    QObject::connect(view.selectionModel(), &QItemSelectionModel::currentChanged, &view, [&view] {
        view.tell_table();
        SheetModel& model = view.model;
        tstringdb& table = view.table;
        if (!table.symmetricmode || model.read_only) return;
        table.click();  // mirrors the current cell on a square table
        // The mirrored cell may be anywhere, so the whole grid is announced as changed. The relay
        // above hears this too, so moving about in this mode fires change events.
        model.dataChanged(model.index(0, 0), model.index(model.rowCount() - 1, model.columnCount() - 1));
        model.headerDataChanged(Qt::Horizontal, 0, model.columnCount() - 1);
        model.headerDataChanged(Qt::Vertical, 0, model.rowCount() - 1);
    });
}

tstringdb& SortableGrid::table() { return view_of(*this).table; }
const tstringdb& SortableGrid::table() const { return view_of(*this).table; }

void SortableGrid::refresh() {
    TableView& view = view_of(*this);
    view.model.refresh();
    view.resizeColumnsToContents();
}

// Never 0, since the heading row is no cell of the model.
int SortableGrid::current_row() const {
    const QModelIndex current = view_of(*this).currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
}

int SortableGrid::current_column() const {
    const QModelIndex current = view_of(*this).currentIndex();
    return current.isValid() ? current.column() + 1 : -1;
}

// Row 0 or column 0 gives an invalid index, which leaves no cell current.
void SortableGrid::set_current(int row, int column) {
    TableView& view = view_of(*this);
    view.setCurrentIndex(view.model.index(row - 1, column - 1));
}

void SortableGrid::set_read_only(bool read_only) {
    TableView& view = view_of(*this);
    view.model.read_only = read_only;
    view.setEditTriggers(read_only
                             ? QTableView::NoEditTriggers
                             : QTableView::DoubleClicked | QTableView::EditKeyPressed | QTableView::AnyKeyPressed);
}

void SortableGrid::set_sorting(bool sorts) { view_of(*this).sorts = sorts; }

// The table is copied now and copied back into the same object later, so the model's pointer to it
// stays good. The handler keeps its copy and can run more than once, but the grid must outlive it.
Handler SortableGrid::memento() {
    return [this, were = table()] {
        table() = were;
        refresh();
    };
}

}  // namespace kovalt::ui
