/*
 * Puts the sheets of a GridBook on screen as tabs of editable tables, with a toolbar, menus and
 * boxes for resizing and filling. The window owns the book; its handlers change the book or a
 * page's table directly and then bring the views up to date through shown_anew, shown_again or a
 * model's refresh. Saving, resizing and filling first close a cell still being typed in, so that
 * its text counts. The free functions at the end work on the same remembered window, so commands
 * and the user share one set of sheets.
 */
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "base/strings.h"
#include "editors/grid_editor/commands.h"
#include "editors/grid_editor/grid_book.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/user.h"
#include "ui/cell_keys.h"
#include "ui/desktop.h"
#include "ui/form.h"
#include "ui/guarded.h"
#include "ui/named_widget.h"
#include "ui/pickers.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"
#include "ui/sheet_view.h"

namespace kovalt {
namespace {

using ui::named;

class TMatrixAlgebraGrid;

/// "  Set matrix dimensions": the data rows and columns of every sheet, and the number of sheets.
class Tmagdimensions final : public ui::Form {
public:
    Tmagdimensions() : Form("  Set matrix dimensions") {
        add(ui::note("The number of rows and columns refers  to the rows and columns of data in the matrix. Labels are "
                     "not included."),
            NumRows, NumCols, NumLevs);
        NumLevs.hint("Number of slices in 3D matrix");
    }

    // Set by Dimensions1Click before the box is shown; activate and run use it unchecked.
    GridBook* book = nullptr;
    /// Shows the sheets anew at once, before a view can paint a sheet that is gone.
    std::function<void()> changed;

private:
    // Reads the size anew, because sheets may have been loaded, removed or resized since this
    // remembered box was last used.
    void activate() override {
        const GridBook::Dimensions now = book->getdimensions();
        NumRows.set_integer(now.rows);
        NumCols.set_integer(now.columns);
        NumLevs.set_integer(now.sheets);
    }
    void run() override {
        const auto rows = NumRows.try_integer(), columns = NumCols.try_integer(), sheets = NumLevs.try_integer();
        // One field without a whole number leaves the book as it was. When setdimensions throws,
        // changed() is not reached, which fits, as a refused size changes nothing.
        if (!rows || !columns || !sheets) return;
        book->setdimensions(*rows, *columns, *sheets);
        changed();
    }

    ui::Edit NumRows{"NumRows", "Number of rows:  "};
    ui::Edit NumCols{"NumCols", "Number of columns:  "};
    ui::Edit NumLevs{"NumLevs", "Number of levels (sheets):  "};
};

/// "  Fill/Recode": a range of data cells of the sheet shown, or of every sheet, gets a value.
class Tmagfill final : public ui::Form {
public:
    Tmagfill() : Form("  Fill/Recode", 3990) {
        add(ui::row(ui::column(Replace, ReplaceValue), ui::column(WithOption, WithValue)),
            ui::row(ui::column(FromRow, FromCol), ui::column(ToRow, ToCol)), ApplyTo);
        Replace.on_change([this] { show_values(); });
        WithOption.on_change([this] { show_values(); });
    }

    // Has to be set before the box is shown, as run uses it unchecked.
    GridBook* book = nullptr;
    /// The data position of the current cell.
    int current_row = 1, current_column = 1;

private:
    // Index 2 is the last choice of either group, the one that takes a typed value; the other
    // choices need none, so the field is hidden.
    void show_values() {
        ReplaceValue.set_visible(Replace.index() == 2);
        WithValue.set_visible(WithOption.index() == 2);
    }
    // Proposes the range from data cell (1, 1) to the current cell: with current_row 4 and
    // current_column 3, rows 1 to 4 and columns 1 to 3.
    void activate() override {
        show_values();
        FromRow.set_text("1");
        FromCol.set_text("1");
        ToRow.set_integer(current_row);
        ToCol.set_integer(current_column);
    }
    void run() override {
        // The radio index becomes the enum value, so the captions of Replace must keep the order
        // of FillRequest::Replace: all, blank, specified.
        FillRequest request{.replace = Replace.as<FillRequest::Replace>(),
                            .replace_value = ReplaceValue.try_real().value_or(missing),
                            .from_row = FromRow.integer(),
                            .from_column = FromCol.integer(),
                            .to_row = ToRow.integer(),
                            .to_column = ToCol.integer(),
                            .all_sheets = ApplyTo.index() == 0};
        // The index picks from the list: 0 gives 0, 1 gives 1, and 2 gives the typed value, or
        // missing when the text is no number.
        request.fill_value = WithOption.as_one_of<double>({0, 1, WithValue.try_real().value_or(missing)});
        book->fillvalues(request);
    }

    ui::RadioGroup Replace{"Replace", "Replace", {"All values", "Blank values", "Specified values"}, 1};
    ui::Edit ReplaceValue{"ReplaceValue", "Value to replace:"};
    ui::RadioGroup WithOption{"WithOption", "With", {"Zeros", "Ones", "Specified value"}, 0};
    ui::Edit WithValue{"WithValue", "Value to use:"};
    ui::Edit FromRow{"FromRow", "From Row:"};
    ui::Edit FromCol{"FromCol", "From Col:"};
    ui::Edit ToRow{"ToRow", "To Row:"};
    ui::Edit ToCol{"ToCol", "To Col:"};
    ui::RadioGroup ApplyTo{"ApplyTo", "Apply to", {"All sheets", "This sheet"}, 1};
};

/// "  Matrix Editor": a workbook of sheets, one a matrix of a dataset, typed, pasted, filled and saved.
class TMatrixAlgebraGrid final : public QMainWindow {
public:
    TMatrixAlgebraGrid() {
        setWindowTitle("  Matrix Editor");
        resize(900, 600);

        auto* panel = named<QWidget>("Panel1");
        auto* top = new QHBoxLayout(panel);
        const auto button = [&](const char* name, QStyle::StandardPixmap picture, const char* hint, auto handler) {
            auto* pressed = named<QPushButton>(name);
            pressed->setIcon(style()->standardIcon(picture));
            pressed->setToolTip(hint);
            connect(pressed, &QPushButton::clicked, this, ui::slot(handler));
            top->addWidget(pressed);
        };
        button("NewBtn", QStyle::SP_FileIcon, "Remove every sheet", [this] { NewBtnClick(); });
        button("OpenBtn", QStyle::SP_DialogOpenButton, "Open a file", [this] { Open1Click(); });
        button("SaveBtn", QStyle::SP_DialogSaveButton, "Save all sheets", [this] { SaveAs1Click(); });
        top->addWidget(SymmetricTyping);
        top->addStretch(1);

        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(panel);
        layout->addWidget(tabs_, 1);
        setCentralWidget(central);

        QMenu* file = menuBar()->addMenu("&File");
        item(file, "Open1", "Open", [this] { Open1Click(); })->setShortcut(QKeySequence("Ctrl+O"));
        file->addAction("Save sheet")->setObjectName("Savesheet1");
        item(file, "SaveAs1", "&Save all", [this] { SaveAs1Click(); });
        QMenu* edit = menuBar()->addMenu("&Edit");
        item(edit, "Dimensions1", "Dimensions", [this] { Dimensions1Click(); });
        item(edit, "Fill1", "Fill", [this] { Fill1Click(); });
        item(PopupMenu1, "DeleteRows", "&Delete selected rows", [this] { delete_selected(Qt::Vertical); });
        item(PopupMenu1, "Deleteselectedcolumns1", "Delete selected columns",
             [this] { delete_selected(Qt::Horizontal); });
        item(PopupMenu1, "Insertrow1", "Insert row", [this] { Insertrow1Click(); });

        tabs_->setObjectName("wb");
        // Has to be in place before the first sync, so that the views of the book's opening sheets
        // are set up too.
        tabs_->prepare = [this](ui::SheetView& view) { prepare(view); };
        tabs_->sync();
    }

    /// The views go before the sheets they show.
    ~TMatrixAlgebraGrid() override { delete tabs_; }

    GridBook& book() { return book_; }

    /// The views show the sheets and their cells anew.
    void shown_anew() {
        // The tabs are matched to the book's sheets first; a refresh before that could reach a
        // view whose sheet is gone.
        tabs_->sync();
        tabs_->refresh();
    }

    /// After pages were added or replaced, which leaves the other pages' cells as they were.
    void shown_again() { tabs_->sync(); }

    // Ends typing in the active tab, so that the text is in the table before it is saved, resized
    // or filled. Without a tab it does nothing.
    void finish_editing() {
        if (ui::SheetView* view = tabs_->active_view()) view->finish_editing();
    }

private:
    QAction* item(QMenu* menu, const char* name, const char* caption, std::function<void()> handler) {
        QAction* action = menu->addAction(caption, this, ui::slot(std::move(handler)));
        action->setObjectName(name);
        return action;
    }

    void prepare(ui::SheetView& view) {
        view.setHorizontalHeader(new ui::NumberedHeader(Qt::Horizontal));
        view.setVerticalHeader(new ui::NumberedHeader(Qt::Vertical));
        // Both sizes come from the view's own font: a column is eight digits wide and a row one
        // line high with a little room.
        view.horizontalHeader()->setDefaultSectionSize(8 * view.fontMetrics().horizontalAdvance(u'0'));
        view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectItems);
        // With this policy the view emits customContextMenuRequested. For a scroll area Qt gives
        // the position relative to the viewport, hence the mapping through viewport() and not
        // through the view.
        view.setContextMenuPolicy(Qt::CustomContextMenu);
        connect(&view, &QWidget::customContextMenuRequested, this,
                [this, &view](const QPoint& at) { PopupMenu1->popup(view.viewport()->mapToGlobal(at)); });
        // The model reports the column first and then the row, the order that mirror and the
        // table's getvalue use.
        view.sheet_model().edited = [this, &view](int c, int r) { mirror(view, c, r); };
        ui::leave_cells_by_arrows(view);
    }

    /// Typing with symmetry on also writes the cell across the diagonal, labels included.
    void mirror(ui::SheetView& view, int c, int r) {
        // A cell on the diagonal is its own mirror image, and row 0 and column 0 hold the
        // numbering, which is left alone.
        if (!SymmetricTyping->isChecked() || c == r || c < 1 || r < 1) return;
        tstringdb& table = view.page().table;
        // The mirror cell may lie outside the table, so the table grows first. Typing in column 3,
        // row 5 writes column 5, row 3, which takes at least 4 rows and 6 columns, both being
        // counted from 0.
        table.setrowcount(std::max(table.rowcount(), c + 1));
        table.setcolcount(std::max(table.colcount(), r + 1));
        table.setvalue(r, c, table.getvalue(c, r));
        view.sheet_model().refresh();
    }

    ui::SheetView* shown() const { return tabs_->active_view(); }

    // Takes the row first, whereas index_of takes the column first.
    void gotocell(int row, int column) {
        if (ui::SheetView* view = shown()) view->setCurrentIndex(view->sheet_model().index_of(column, row));
    }

    void NewBtnClick() {
        book_.stack().clear();
        shown_anew();
    }

    void Open1Click() {
        const std::optional<ui::PickedFile> picked = ui::pick_file_to_open(
            {.filter = "KOVALT FILES|*.##H|Excel files|*.xls; *.xlsx; *.csv|CSV files|*.csv",
             .default_extension = ".##h",
             .title = "Select file to open -- Choose filetype to read different kinds of files such as  KOVALT, "
                      "Excel, CSV etc"});
        if (!picked) return;
        // If this throws, the sheets are as they were and the tabs need no update.
        book_.loadfile(picked->path);
        shown_again();
    }

    void SaveAs1Click() {
        finish_editing();
        // Asked before the file dialog, so that nobody has to choose a name when there is nothing
        // to save.
        book_.require_sheets();
        const std::optional<ui::PickedFile> picked =
            ui::pick_file_to_save({.filter = "KOVALT|*.##h|Excel|*.xls;*.xlsx|Text file|*.txt|All files|*.*"});
        if (!picked) return;
        std::string path = picked->path;
        // A name without an extension gets the one of the chosen filter: type 1 turns "net" into
        // "net.xls". "All files" adds nothing, and GetExtType then takes the empty extension for a
        // dataset.
        if (extension_of(path).empty())
            path += std::array{".##h", ".xls", ".txt", ""}.at(std::clamp(picked->type, 0, 3));
        switch (GetExtType(extension_of(path))) {
            case exttype::kov:
                // Gets both names, since the path to be written may have gained an extension that
                // was not in the name picked.
                if (!ui::may_replace_dataset(path, picked->path)) return;
                return book_.saveallkovalt(path);
            case exttype::xls: {
                // saveexcel writes ".xlsx" in place of ".xls", so the question must be about that
                // file: for "net.xls" it looks for "net.xlsx". The call still passes `path`, as
                // saveexcel changes the name itself.
                const std::string written = LowerCaseStr(extension_of(path)) == ".xls" ? path + "x" : path;
                if (file_exists(written) &&
                    !ConfirmMessage(fmt::format("File {} already exists\nOk to overwrite ?", written)))
                    return;
                book_.saveexcel(path);
                return;
            }
            case exttype::txt:
            case exttype::csv: return book_.savetext(path);
            case exttype::dl:
            case exttype::vna: throw Error(fmt::format("The Matrix Editor cannot save {} files.", extension_of(path)));
        }
    }

    void Dimensions1Click() {
        finish_editing();
        auto& box = ui::remembered<Tmagdimensions>();
        // The box is remembered between calls, so the book and the callback are set before each
        // showing.
        box.book = &book_;
        box.changed = [this] { shown_anew(); };
        box.show();
    }

    void Fill1Click() {
        finish_editing();
        auto& box = ui::remembered<Tmagfill>();
        box.book = &book_;
        // Table row 2 is data row 1, hence the minus one: a current cell in table row 5, column 4
        // gives data row 4, column 3. Without a valid current cell, the positions set earlier
        // stay.
        if (ui::SheetView* view = shown(); view && view->currentIndex().isValid()) {
            box.current_row = view->sheet_model().table_row(view->currentIndex()) - 1;
            box.current_column = view->sheet_model().table_column(view->currentIndex()) - 1;
        }
        // A fill can reach every sheet, so all the views are refreshed and not just the active
        // one.
        if (box.show()) shown_anew();
    }

    void delete_selected(Qt::Orientation which) {
        ui::SheetView* view = shown();
        if (!view) return;
        const tstringdb::Selection s = view->selection();
        tstringdb& table = view->page().table;
        if (which == Qt::Horizontal) {
            // Goes from the last column back, because a deletion moves the later ones down. For
            // columns 3 to 5, deleting 3 first would make the old 4 the new 3, and the next step
            // would hit the wrong column. The rows below follow the same rule.
            for (int c = s.right; c >= s.left; --c) table.deletecol(c);
        } else {
            for (int r = s.bottom; r >= s.top; --r) table.deleterow(r);
        }
        view->sheet_model().refresh();
        gotocell(1, 1);
    }

    void Insertrow1Click() {
        ui::SheetView* view = shown();
        if (!view) return;
        // Inserts a single row at the top of the selection, however many rows are selected.
        view->page().table.insertrow(view->selection().top);
        view->sheet_model().refresh();
        gotocell(1, 1);
    }

    // Must stay declared before tabs_, whose initializer takes the book's stack, since members are
    // made in the order of declaration.
    GridBook book_;
    ui::SheetTabs* tabs_ = new ui::SheetTabs(book_.stack(), QTabWidget::South);
    QCheckBox* SymmetricTyping = named<QCheckBox>("SymmetricTyping", "Symmetrize as you type");
    QMenu* PopupMenu1 = named<QMenu>("PopupMenu1");
};

// The one window behind the commands and the screen: sheets loaded by a command are those the user
// sees when the editor is shown.
TMatrixAlgebraGrid& editor() { return ui::remembered<TMatrixAlgebraGrid>(); }

}  // namespace

void grid_editor_loadfile(std::string_view path) {
    editor().book().loadfile(path);
    editor().shown_again();
}

void grid_editor_show() { ui::bring_to_front(editor()); }

void grid_editor_saveallkovalt(std::string_view name) {
    // The window may be open with a cell half typed; a save by command includes that text as a
    // save from the menu does.
    editor().finish_editing();
    editor().book().saveallkovalt(name);
}

}  // namespace kovalt
