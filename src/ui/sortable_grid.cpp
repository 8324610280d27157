#include "ui/sortable_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

#include "base/number_text.h"
#include "table/table_exchange.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

/// The table's cells from (1, 1) on are the model's; row 0 and column 0 are its headings.
class TableModel final : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : table.rowcount() - 1; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : table.colcount() - 1;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const std::string text = table.getvalue(index.column() + 1, index.row() + 1);
        // Numbers line up on their last digit.
        if (role == Qt::TextAlignmentRole && parse_real(text)) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::DisplayRole) return to_qt(table.shown(index.column() + 1, index.row() + 1));
        if (role != Qt::EditRole) return {};
        return to_qt(text);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return to_qt(orientation == Qt::Horizontal ? table.getvalue(section + 1, 0) : table.getvalue(0, section + 1));
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        table.setvalue(index.column() + 1, index.row() + 1, from_qt(value.toString()));
        emit dataChanged(index, index);
        return true;
    }

    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override {
        if (role != Qt::EditRole || read_only) return false;
        if (orientation == Qt::Horizontal) {
            table.setvalue(section + 1, 0, from_qt(value.toString()));
        } else {
            table.setvalue(0, section + 1, from_qt(value.toString()));
        }
        emit headerDataChanged(orientation, section, section);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        return read_only ? flags : flags | Qt::ItemIsEditable;
    }

    /// Everything may have changed.
    void refresh() {
        beginResetModel();
        endResetModel();
    }

    tstringdb table;
    bool read_only = false;
};

class TableView final : public QTableView {
public:
    TableView() { setModel(&model); }

    /// The table learns the view's selection and current cell, in its own counting.
    void tell_table() {
        const QModelIndex current = currentIndex();
        if (current.isValid()) model.table.setcurrent(current.column() + 1, current.row() + 1);
        const QModelIndexList chosen = selectionModel()->selectedIndexes();
        if (chosen.isEmpty()) {
            model.table.setselection(model.table.col(), model.table.row(), model.table.col(), model.table.row());
            return;
        }
        int left = INT_MAX, top = INT_MAX, right = 0, bottom = 0;
        for (const QModelIndex& index : chosen) {
            left = std::min(left, index.column() + 1), right = std::max(right, index.column() + 1);
            top = std::min(top, index.row() + 1), bottom = std::max(bottom, index.row() + 1);
        }
        // A whole column includes its heading, so that Delete removes it.
        if (top == 1 && bottom == model.table.rowcount() - 1) top = 0;
        model.table.setselection(left, top, right, bottom);
    }

    TableModel model;
    bool sorts = true;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (state() == QAbstractItemView::EditingState) return QTableView::keyPressEvent(event);
        tell_table();
        if (event->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(to_qt(CopyGridSelectionToClipboard(model.table)));
        } else if (event->matches(QKeySequence::Paste) && !model.read_only) {
            PasteClipboardIntoGrid(model.table, from_qt(QApplication::clipboard()->text()));
            model.refresh();
        } else if (event->matches(QKeySequence::SelectAll)) {
            selectAll();
        } else if (event->key() == Qt::Key_Delete && !model.read_only) {
            model.table.Deleteselection();
            model.refresh();
        } else {
            return QTableView::keyPressEvent(event);
        }
        event->accept();
    }
};

TableView& view_of(const SortableGrid& grid) { return field<TableView>(grid); }

}  // namespace

SortableGrid::SortableGrid(std::string_view name, std::string_view caption)
    : Control(make_widgets<TableView>(name, caption, Shape::block)) {
    TableView& view = view_of(*this);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 8);
    view.setTabKeyNavigation(false);
    view.model.table.measure = [&view](std::string_view text) {
        return view.fontMetrics().horizontalAdvance(to_qt(text));
    };
    set_minimum_columns(view, 50);
    view.horizontalHeader()->setSectionsClickable(true);
    QObject::connect(view.horizontalHeader(), &QHeaderView::sectionClicked, &view, [this, &view](int section) {
        if (!view.sorts) return;
        tstringdb& table = view.model.table;
        table.sortrows(section + 1, table.sortedascending ? 'd' : 'a');
        view.model.refresh();
        widgets().fire(Event::change);
    });
    widgets().relay(view.model, &QAbstractItemModel::dataChanged, Event::change);
    widgets().relay(view, &QTableView::clicked, Event::click);
    widgets().relay(view, &QTableView::doubleClicked, Event::double_click);
    QObject::connect(view.selectionModel(), &QItemSelectionModel::currentChanged, &view, [&view] {
        view.tell_table();
        TableModel& model = view.model;
        if (!model.table.symmetricmode || model.read_only) return;
        model.table.click();  // mirrors the current cell on a square table
        model.dataChanged(model.index(0, 0), model.index(model.rowCount() - 1, model.columnCount() - 1));
        model.headerDataChanged(Qt::Horizontal, 0, model.columnCount() - 1);
        model.headerDataChanged(Qt::Vertical, 0, model.rowCount() - 1);
    });
}

tstringdb& SortableGrid::table() { return view_of(*this).model.table; }
const tstringdb& SortableGrid::table() const { return view_of(*this).model.table; }

void SortableGrid::refresh() {
    TableView& view = view_of(*this);
    view.model.refresh();
    view.resizeColumnsToContents();
}

int SortableGrid::current_row() const {
    const QModelIndex current = view_of(*this).currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
}

int SortableGrid::current_column() const {
    const QModelIndex current = view_of(*this).currentIndex();
    return current.isValid() ? current.column() + 1 : -1;
}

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

Handler SortableGrid::memento() {
    return [this, were = table()] {
        table() = were;
        refresh();
    };
}

}  // namespace kovalt::ui
