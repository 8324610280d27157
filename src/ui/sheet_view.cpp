/*
 * Shows string tables as Qt grids, one tab for each page of a stack. SheetModel maps the grid's
 * cells to the table's, which lie `shown_from` further on, and writes edits straight into the
 * table. SheetView adds headings, column widths and keys; before a key acts, tell_table() copies
 * the view's current cell and selection into the table, and a paste or deletion ends with the
 * model's refresh(). TextWidths measures text from stored character widths, for fitting columns
 * and for the size of a NumberedHeader.
 */
#include "ui/sheet_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <map>

#include "base/number_text.h"
#include "table/table_exchange.h"
#include "ui/qt_text.h"

namespace kovalt::ui {

int SheetModel::rowCount(const QModelIndex& parent) const {
    // With 10 rows and `shown_from` 1 the grid has 9; a table with fewer rows than are left out
    // gives 0, not a negative count. Cells have no children, hence 0 for a valid parent.
    return parent.isValid() ? 0 : std::max(table_->rowcount() - layout_->shown_from, 0);
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(table_->colcount() - layout_->shown_from, 0);
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    const int c = table_column(index), r = table_row(index);
    switch (role) {
        case Qt::DisplayRole: return to_qt(shown_text(*table_, *layout_, c, r));
        case Qt::EditRole: return to_qt(table_->getvalue(c, r));
        case Qt::TextAlignmentRole: {
            // Text that parses as a number is aligned like a held value, but only where the layout
            // calls the cell numeric.
            const bool number = table_->held(c, r) || parse_real(table_->getvalue(c, r));
            if (number && layout_->numeric(c, r)) return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        }
        case Qt::BackgroundRole:
            // With SheetHeading::table the labels come from row 0 and column 0 as real headings,
            // so no cell is shaded as a label.
            if (layout_->heading != SheetHeading::table && layout_->label(c, r)) return QPalette().button();
            return {};
        default: return {};
    }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // With `shown_from` 1, section 0 is position 1, and its table heading is the text in row 0 of
    // column 1.
    const int position = section + layout_->shown_from;
    const bool across = orientation == Qt::Horizontal;
    switch (layout_->heading) {
        case SheetHeading::table: return to_qt(across ? table_->getvalue(position, 0) : table_->getvalue(0, position));
        case SheetHeading::letters: return across ? to_qt(column_letters(position)) : QString::number(position);
        case SheetHeading::none: return {};
    }
    return {};
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || read_only) return false;
    const int c = table_column(index), r = table_row(index);
    const std::string text = from_qt(value.toString());
    // Closing an editor without a change must not replace a held value with its text, so text
    // equal to what is shown, or to getvalue(), writes nothing and does not call `edited`.
    if (table_->held(c, r) && (text == shown_text(*table_, *layout_, c, r) || text == table_->getvalue(c, r)))
        return true;
    table_->setvalue(c, r, text);
    emit dataChanged(index, index);
    if (edited) edited(c, r);
    return true;
}

bool SheetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    // Headings can be changed only where they are cells of the table; letters and numbers are
    // computed from the position.
    if (role != Qt::EditRole || read_only || layout_->heading != SheetHeading::table) return false;
    const int position = section + layout_->shown_from;
    if (orientation == Qt::Horizontal) {
        table_->setvalue(position, 0, from_qt(value.toString()));
    } else {
        table_->setvalue(0, position, from_qt(value.toString()));
    }
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return read_only ? flags : flags | Qt::ItemIsEditable;
}

void SheetModel::refresh() {
    // Besides having the cells read again, a reset clears the view's current cell and selection,
    // so whoever needs these must read them first.
    beginResetModel();
    endResetModel();
}

// page_ must be initialised before model_: the model is built on page_->table, and the parameter
// has been moved from by then.
SheetView::SheetView(std::shared_ptr<SheetPage> page, const SheetLayout& layout, int row_height, int column_width)
    : page_(std::move(page)), model_(page_->table, layout) {
    setObjectName("grid");
    if (layout.heading == SheetHeading::letters) {
        // The headings are replaced before any size is set below, because each heading keeps its
        // own sizes and would take them with it.
        for (const Qt::Orientation across : {Qt::Horizontal, Qt::Vertical}) {
            auto* heading = new NumberedHeader(across);
            heading->setHighlightSections(true);
            if (across == Qt::Horizontal) {
                setHorizontalHeader(heading);
            } else {
                setVerticalHeader(heading);
            }
        }
    }
    // The headings take their sizes before the model gives them sections: afterwards each change visits them all.
    verticalHeader()->setDefaultSectionSize(row_height > 0 ? row_height : fontMetrics().height() + 6);
    // Room for the nine digits of a single-precision number and its leading zeros.
    horizontalHeader()->setDefaultSectionSize(
        column_width > 0 ? column_width : fontMetrics().horizontalAdvance(QStringLiteral("-0.0000000000")) + 12);
    // Headings measure a screen's worth of their sections, not all of a large sheet's.
    horizontalHeader()->setResizeContentsPrecision(40);
    // fit_columns() also takes this as the number of rows to measure.
    verticalHeader()->setResizeContentsPrecision(40);
    setModel(&model_);
    if (layout.heading == SheetHeading::none) {
        horizontalHeader()->hide();
        verticalHeader()->hide();
    }
    // Every trigger opens an editor, a change of the current cell included; in a read-only sheet
    // flags() leaves out ItemIsEditable, so none opens.
    setEditTriggers(AllEditTriggers);
}

void SheetView::finish_editing() {
    // Writes the open editor's text through setData() so that the table holds what was typed; the
    // editor stays open.
    if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
}

// Gives the smallest rectangle around the chosen cells, in the table's own columns and rows. Cells
// chosen apart therefore take in those between them. With nothing chosen it is the current cell
// alone.
tstringdb::Selection SheetView::selection() const {
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    const QModelIndex current = currentIndex();
    if (chosen.isEmpty()) {
        if (!current.isValid()) return {};
        const int c = model_.table_column(current), r = model_.table_row(current);
        return {c, r, c, r};
    }
    // The extremes make the first cell set the bounds: cells at column 1, row 1 and column 3, row
    // 2 give left 1, top 1, right 3, bottom 2.
    tstringdb::Selection s{INT_MAX, INT_MAX, 0, 0};
    for (const QModelIndex& index : chosen) {
        s.left = std::min(s.left, model_.table_column(index)), s.right = std::max(s.right, model_.table_column(index));
        s.top = std::min(s.top, model_.table_row(index)), s.bottom = std::max(s.bottom, model_.table_row(index));
    }
    return s;
}

void SheetView::fit_columns() {
    // Measured by the font alone: the style's own measure lays each text out, which a large sheet cannot afford.
    const int rows_measured = verticalHeader()->resizeContentsPrecision();
    const TextWidths& measure = TextWidths::of(font());
    const tstringdb& table = model_.table();
    const SheetLayout& layout = model_.layout();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    // Columns are fitted until they fill twice the viewport's width, or 2560 pixels if that is
    // more; those further right keep the default width.
    const int reach = 2 * std::max(viewport()->width(), 1280);
    const int rows = std::min(model_.rowCount(), rows_measured);
    int width = 0;
    for (int column = 0; column < model_.columnCount() && width < reach; ++column) {
        int widest = horizontalHeader()->isHidden()
                         ? 0
                         : measure(model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        for (int row = 0; row < rows; ++row) {
            const int c = column + layout.shown_from, r = row + layout.shown_from;
            widest = std::max(widest, measure(shown_text(table, layout, c, r)));
        }
        setColumnWidth(column, widest + margin);
        width += widest + margin;
    }
}

void SheetView::tell_table() {
    tstringdb& table = page_->table;
    const QModelIndex current = currentIndex();
    // Without a current cell the table keeps the one it had.
    if (current.isValid()) table.setcurrent(model_.table_column(current), model_.table_row(current));
    const tstringdb::Selection s = selection();
    table.setselection(s.left, s.top, s.right, s.bottom);
}

// Stores the width of each character of the alphabet and, for each pair, how far the two together
// differ from their sum. If "A" and "V" were 10 wide each and "AV" 18, the pair would hold -2.
TextWidths::TextWidths(const QFont& font) : metrics_(font) {
    // -1 marks a character outside the alphabet.
    place_.fill(-1);
    for (std::size_t k = 0; k < alphabet.size(); ++k) {
        // The character's code is used as an index unchecked, so the alphabet may hold only codes
        // below place_.size().
        place_[std::size_t(alphabet[k])] = int(k);
        advance_[k] = metrics_.horizontalAdvance(QString(QChar(alphabet[k])));
    }
    // Advances are whole 64ths of a pixel, so their sums and differences are exact.
    for (std::size_t a = 0; a < alphabet.size(); ++a) {
        for (std::size_t b = 0; b < alphabet.size(); ++b) {
            pair_[a][b] = metrics_.horizontalAdvance(QString(QChar(alphabet[a])) + QChar(alphabet[b])) - advance_[a] -
                          advance_[b];
        }
    }
}

// Measuring all pairs is slow, so it is done once for each font key and kept until the program
// ends; the references given out stay valid as more fonts are added.
const TextWidths& TextWidths::of(const QFont& font) {
    static std::map<QString, std::unique_ptr<TextWidths>> measured;
    std::unique_ptr<TextWidths>& widths = measured[font.key()];
    if (!widths) widths = std::make_unique<TextWidths>(font);
    return *widths;
}

qreal TextWidths::exact(std::string_view text) const {
    qreal width = 0;
    int before = -1;
    for (const char x : text) {
        const auto code = static_cast<unsigned char>(x);
        const int k = code < place_.size() ? place_[code] : -1;
        // One byte outside the alphabet sends the whole text to the font, since a byte of a longer
        // UTF-8 sequence has no width of its own.
        if (k < 0) return metrics_.horizontalAdvance(to_qt(text));
        width += advance_[std::size_t(k)];
        if (before >= 0) width += pair_[std::size_t(before)][std::size_t(k)];
        before = k;
    }
    return width;
}

NumberedHeader::NumberedHeader(Qt::Orientation orientation) : QHeaderView(orientation) { setSectionsClickable(true); }

// Finds the widest heading with the stored widths and has only that one measured by
// sectionSizeFromContents(). Up to 100 visible sections from the start and the visible ones among
// the last 100 are compared.
QSize NumberedHeader::sizeHint() const {
    if (count() == 0 || !model()) return QHeaderView::sizeHint();
    // Sections are measured in bold, as the heading measures them.
    QFont bold = font();
    bold.setBold(true);
    const TextWidths& measure = TextWidths::of(bold);
    // Below any width, so that even an empty heading is chosen; if all the sections looked at are
    // hidden, section 0 serves.
    qreal widest = -1;
    int chosen = 0;
    const auto consider = [&](int section) {
        const qreal width = measure.exact(from_qt(model()->headerData(section, orientation()).toString()));
        if (width > widest) widest = width, chosen = section;
    };
    int i = 0;
    for (int checked = 0; checked < 100 && i < count(); ++i) {
        if (!isSectionHidden(i)) ++checked, consider(i);
    }
    // Starts no lower than where the first loop stopped, so no section is compared twice. With
    // none hidden, 250 sections give 0 to 99 and then 249 down to 150; 120 give 0 to 99 and then
    // 119 down to 100.
    for (int j = count() - 1, checked = 0; j >= std::max(i, count() - 100) && checked < 100; --j) {
        if (!isSectionHidden(j)) ++checked, consider(j);
    }
    return sectionSizeFromContents(chosen);
}

// Takes the selection from the table, not from the view, so tell_table() has to run first. The
// result is true when the key was dealt with; a read-only sheet still copies, but leaves a paste
// to the caller.
bool copy_or_paste(const QKeyEvent& event, tstringdb& table, SheetModel& model) {
    if (event.matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(to_qt(CopyGridSelectionToClipboard(table)));
        return true;
    }
    if (!event.matches(QKeySequence::Paste) || model.read_only) return false;
    PasteClipboardIntoGrid(table, from_qt(QApplication::clipboard()->text()));
    model.refresh();
    return true;
}

void SheetView::keyPressEvent(QKeyEvent* event) {
    // While a cell is being edited, a key that reaches the view must not delete or paste over the
    // selected cells.
    if (state() == EditingState) return QTableView::keyPressEvent(event);
    tstringdb& table = page_->table;
    tell_table();
    if (copy_or_paste(*event, table, model_)) {
        // A copy also counts as dealt with but changes no cell, so `keyed` is called for a paste
        // and, below, for a deletion.
        if (keyed && event->matches(QKeySequence::Paste)) keyed();
    } else if (event->key() == Qt::Key_Delete && !model_.read_only) {
        const tstringdb::Selection s = table.selection();
        for (int c = s.left; c <= s.right; ++c) {
            for (int r = s.top; r <= s.bottom; ++r) table.setempty(c, r);
        }
        model_.refresh();
        if (keyed) keyed();
    } else {
        return QTableView::keyPressEvent(event);
    }
    event->accept();
}

SheetTabs::SheetTabs(SheetStack& stack, TabPosition position) : stack_(&stack) {
    setTabPosition(position);
    setDocumentMode(true);
    connect(this, &QTabWidget::currentChanged, this, [this](int k) {
        // Qt reports -1 when the last tab goes, which stands for no page.
        if (k >= 0 && k < stack_->count()) stack_->set_active(k);
    });
}

// Brings the tabs into line with the stack after pages were added, removed or moved. A page that
// remains keeps its view, and with it the column widths and selection.
void SheetTabs::sync() {
    // Removing tabs moves the current one, which must not choose the stack's active page.
    const int active = stack_->active();
    const QSignalBlocker quiet(this);
    // Views whose pages are gone go; the others are put in the pages' order.
    std::vector<SheetView*> kept;
    for (int k = count() - 1; k >= 0; --k) {
        SheetView* shown = view(k);
        bool present = false;
        // Pages are told apart by address. A view shares ownership of its page, so a page taken
        // off the stack lives as long as its view and no new page can turn up at the same address.
        for (int p = 0; p < stack_->count() && !present; ++p) present = &stack_->page(p) == &shown->page();
        // removeTab() does not delete the view, so it can be added again below or must be deleted
        // here.
        removeTab(k);
        if (present) {
            kept.push_back(shown);
        } else {
            delete shown;
        }
    }
    for (int p = 0; p < stack_->count(); ++p) {
        SheetPage& page = stack_->page(p);
        auto found = std::ranges::find_if(kept, [&](SheetView* v) { return &v->page() == &page; });
        SheetView* shown = found != kept.end() ? *found : nullptr;
        if (!shown) {
            shown = new SheetView(stack_->share(p), stack_->layout, row_height, column_width);
            if (prepare) prepare(*shown);
        }
        // Qt takes a single ampersand in a tab's text as the mark of a shortcut key, so "R&D" is
        // passed as "R&&D".
        addTab(shown, to_qt(page.caption).replace('&', "&&"));
    }
    if (active >= 0) setCurrentIndex(active);
    // The tab widget's signals are still blocked, so the stack is told directly.
    stack_->set_active(active);
}

void SheetTabs::refresh() {
    for (int k = 0; k < count(); ++k) view(k)->sheet_model().refresh();
}

void SheetTabs::retitle() {
    // Tab k stands for page k as sync() left them; the second bound covers a stack that has since
    // become shorter.
    for (int k = 0; k < count() && k < stack_->count(); ++k)
        setTabText(k, to_qt(stack_->page(k).caption).replace('&', "&&"));
}

SheetView* SheetTabs::active_view() const { return count() == 0 ? nullptr : view(currentIndex()); }

}  // namespace kovalt::ui
