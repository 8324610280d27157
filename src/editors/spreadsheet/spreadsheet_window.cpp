/*
 * Runs the spreadsheet editor as one main window over a `SpreadsheetBook`, which holds the sheets,
 * the file name and the file kind. Menu, toolbar and panel handlers first bring the view's state
 * into the active table, then call the book to do the work, and then have the tabs and the
 * dimension boxes show the result. The tabs draw from `book.sheets`, so a change to the set of
 * sheets must be followed by `sync()`, a changed caption by `retitle()`, and changed cells by
 * `changed()`. File commands settle the target name, and ask before replacing files, before the
 * book writes anything. `ShowSpreadsheet` brings up one remembered window, which starts with a new
 * matrix after each close.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

#include "base/strings.h"
#include "editors/spreadsheet/commands.h"
#include "editors/spreadsheet/spreadsheet_book.h"
#include "editors/spreadsheet/spreadsheet_dialogs.h"
#include "platform/error.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "table/table_exchange.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/pickers.h"
#include "ui/printer.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"
#include "ui/sheet_view.h"

namespace kovalt {
namespace {

using ui::from_qt;
using ui::to_qt;

constexpr std::string_view open_filter = "Kovalt files|*.##h;*.kov|Excel files|*.xls;*.xlsx|CSV files|*.csv";
// The order of these entries is what `SaveAs1Click` switches on: 0 and 1 save a dataset, 2 and 3
// export a workbook. An entry moved or inserted here needs the same change there.
constexpr std::string_view save_filter =
    "KOVALT 4-6 dataset|*.##h|KOVALT 7 dataset|*.kov|Excel xls|*.xls|Excel xlsx|*.xlsx";
constexpr const char* note =
    "Note: Column A and Row 1 are for labels only  -- if you have none, leave them blank. The data always start in "
    "cell B2.";

/// The busy cursor while a dataset loads.
struct Hourglass {
    // The destructor switches the cursor back, so it is restored when loading throws as well.
    // Copying is deleted because a second object would switch busy off while the first still needs
    // it.
    Hourglass() { user().set_busy(true); }
    ~Hourglass() { user().set_busy(false); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Data lives in `book`; the widgets hold no copy that a command could rely on. A handler therefore
// reads the active view or grid anew each time it runs, and returns without doing anything when
// there is none, as after "Close" has cleared the sheets.
class TSpreadsheet final : public QMainWindow {
public:
    // The order matters: the menus create `Delete1` and `Insert2`, which `prepare` adds to a view,
    // and the `prepare` hook must be set before the first `sync()` builds views. No sheet exists
    // yet when the constructor ends; `FormActivate` makes the first.
    TSpreadsheet() {
        setWindowTitle("Spreadsheet for KOVALT");
        resize(900, 600);
        build_menus();
        build_panel();
        PageControl1->prepare = [this](ui::SheetView& view) { prepare(view); };
        // Row height follows the font by integer division: a font 16 high gives 17 + 5 = 22.
        PageControl1->row_height = 17 + fontMetrics().height() / 3;
        // Called by the book during a load with the work done and the total. At most about four
        // times a second the bar may paint at once; calls in between change the value with updates
        // switched off, which suppresses the immediate paint.
        book.progress = [this](int done, int total) {
            // The bar paints itself at once when its value changes, and with it every part of the window waiting to
            // be painted: a load that is soon over leaves that to the window's next paint.
            const bool now = !progress_shown_.isValid() || progress_shown_.elapsed() >= 250;
            if (!now) progress_->setUpdatesEnabled(false);
            // The end of a load is (0, 0): the bar goes back to 0 and keeps its range, since an empty range shows busy.
            if (total > 0) progress_->setRange(0, total);
            progress_->setValue(done);
            if (now) {
                // Restarting the timer only after a real paint spaces the paints at least 250 ms
                // apart. With calls at 100, 260 and 400 ms after `Open1Click` started it, just the
                // one at 260 paints at once.
                progress_shown_.start();
            } else {
                // Switching updates back on also schedules a repaint, so the value set meanwhile
                // still gets drawn when the event loop runs again.
                progress_->setUpdatesEnabled(true);
            }
        };
        PageControl1->setObjectName("PageControl1");
        connect(PageControl1, &QTabWidget::currentChanged, this, [this] { show_dimensions(); });
    }

    /// The first showing after a close starts afresh.
    void FormActivate() {
        // The flag is cleared before the new matrix is built, so calling `ShowSpreadsheet` while
        // the window is open merely raises it and keeps the sheets. `closeEvent` sets the flag
        // again.
        if (!firsttime) return;
        firsttime = false;
        try {
            New1Click();
        } catch (...) {
        }
    }

private:
    // Files.
    void setfilename(std::string_view fn) {
        // The name in the book and the title change together here; assigning `book.filename`
        // directly would leave the title behind.
        book.filename = fn;
        setWindowTitle(to_qt("KOVALT Spreadsheet - " + std::string(fn)));
    }

    void New1Click() {
        try {
            // "untitled" doubles as a marker: `Save1Click` compares against it and goes to the
            // save picker, so a new matrix is not written under that name by a plain save.
            setfilename("untitled");
            book.presentft = filetype::ft_kovalt5;
            book.kept = {};
            book.sheets.clear();
            book.buildonesheet(30, 30).caption = "Matrix 1";
            // The tabs follow the book, so this comes after the old sheets are cleared and the new
            // one is built.
            PageControl1->sync();
            show_dimensions();
        } catch (const std::exception&) {
            ShowMessage("Welcome to the Spreadsheet Editor");
        }
    }

    void Open1Click() {
        const auto picked = ui::pick_file_to_open({.filter = std::string(open_filter), .name = book.filename});
        if (!picked) return;
        const std::string& name = picked->path;
        const filetype kind = file_kind(name);
        // Started before the load so that the bar counts its first 250 ms from here. A load that
        // ends sooner does not force a paint of the window.
        progress_shown_.start();
        progress_->setValue(0);
        {
            // The optional lets the busy cursor depend on the file kind while still ending with
            // this block, whether `open` returns or throws. For other kinds it stays empty and the
            // cursor is left alone.
            std::optional<Hourglass> busy;
            if (kind == filetype::ft_kovalt5 || kind == filetype::ft_kovalt7) busy.emplace();
            book.open(name);
        }
        // Takes the name from the book after `open`, not from the picker, so the title shows
        // whatever name the book now holds. If `open` throws, neither the title nor the tabs are
        // touched here.
        setfilename(book.filename);
        book.sheets.set_active(0);
        PageControl1->sync();
        for (int k = 0; k < PageControl1->count(); ++k) {
            ui::SheetView& view = *PageControl1->view(k);
            view.fit_columns();
            // Makes table cell (1, 1) current in every view; the `currentChanged` handler from
            // `prepare` then fills the current cell boxes with 1 and 1.
            view.setCurrentIndex(view.sheet_model().index_of(1, 1));
        }
        show_dimensions();
        if (ui::SheetView* view = PageControl1->active_view()) view->setFocus();
    }

    void finish_editing() {
        if (ui::SheetView* view = PageControl1->active_view()) view->finish_editing();
    }

    void Save1Click() {
        const bool dataset = book.presentft == filetype::ft_kovalt5 || book.presentft == filetype::ft_kovalt7;
        // A plain save writes straight to the current file only if it has a real name and a
        // dataset kind. A sheet opened from a workbook or text file goes through the picker
        // instead, where a format can be chosen.
        if (book.filename != "untitled" && dataset) return save_dataset(book.filename, book.presentft, false);
        SaveAs1Click();
    }

    /// The sheets as the dataset that a save of kind `ft` writes for `name`, which then is the editor's file. Where
    /// that dataset's files are not the file named (the dataset beside a workbook, one in the single-file form, also
    /// one that a name just `chosen` in the save picker stands for), an existing one is replaced only when the user
    /// lets it be; on No nothing changes. The dataset of the editor's own file is not asked about.
    void save_dataset(std::string name, filetype ft, bool chosen) {
        // A cell still open in its editor has to be finished first, or the text being typed would
        // be missing from what is saved.
        finish_editing();
        // With no sheets there is nothing to write, so the editor just takes over the name.
        if (book.sheets.empty()) return setfilename(name);
        const std::string target = dataset_target(name, ft);
        // The question is skipped only when the name was not just chosen and the target is the
        // very file named, which is a plain save over the editor's own dataset. For a fresh
        // choice, or a target that differs from the name, it must be answered before anything
        // changes.
        if ((chosen || target != name) && !ui::may_replace_dataset(target, name)) return;
        // `savetokovalt` is given only the kind, so the target has to be in `book.filename` before
        // the call.
        setfilename(target);
        book.savetokovalt(ft);
        PageControl1->retitle();
    }

    void SaveAs1Click() {
        const auto picked = ui::pick_file_to_save({.filter = std::string(save_filter),
                                                   .default_extension = std::string(header_extension),
                                                   .name = book.filename});
        if (!picked) return;
        switch (picked->type) {
            case 0: return save_dataset(picked->path, filetype::ft_kovalt5, true);
            case 1: return save_dataset(picked->path, filetype::ft_kovalt7, true);
            default: {
                finish_editing();
                if (book.sheets.empty()) return setfilename(picked->path);
                // The question is about the path the workbook will really be written to, which can
                // differ from the one picked, hence both are passed.
                if (!ui::may_replace(workbook_target(picked->path), picked->path)) return;
                setfilename(picked->path);
                const std::string written = book.savetoexcel();
                std::string message = "Data exported successfully.";
                // Type 2 is the "Excel xls" entry. The message names the file that `savetoexcel`
                // reports, since that is where the user will find the data.
                if (picked->type == 2)
                    message += " The workbook was written in the newer form, as " + FileNameOnly(written) + ".";
                ShowMessage(message);
            }
        }
    }

    void SaveAsmultiplefiles1Click() {
        finish_editing();
        if (book.sheets.empty()) return;
        ShowMessage(std::to_string(book.save_multiple()) + " datasets saved to disk.");
    }

    void Close2Click() {
        book.sheets.clear();
        PageControl1->sync();
    }

    // The window object outlives the close because it is remembered, so its sheets are dropped
    // here and the flag makes the next showing build a new matrix. Option settings such as the
    // sort direction stay as they are.
    void closeEvent(QCloseEvent* event) override {
        book.sheets.clear();
        PageControl1->sync();
        firsttime = true;
        QMainWindow::closeEvent(event);
    }

    // Editing.
    tstringdb::Selection selection() const {
        // Without a view this is an empty default selection; `structural` checks for an active
        // grid before it asks.
        ui::SheetView* view = PageControl1->active_view();
        return view ? view->selection() : tstringdb::Selection{};
    }

    /// A command that changes many cells of the active sheet, or of every sheet.
    void changed() {
        // Both steps are needed: the refresh redraws the cells, and the boxes must follow because
        // commands such as insert and delete alter the row and column counts.
        PageControl1->refresh();
        show_dimensions();
    }

    void Insertcolumnsfromfile1Click() {
        if (!book.activegrid()) return;
        const auto picked = ui::pick_file_to_open({.filter = std::string(open_filter)});
        if (!picked) return;
        book.insert_columns_from_file(picked->path);
        changed();
    }

    void Cut1Click() {
        // The copy runs first, while the cells still hold their text; it also finishes an open
        // cell editor, so the deletion works on completed cells.
        Copy1Click();
        ui::SheetView* view = PageControl1->active_view();
        if (!view) return;
        // `Deleteselection` takes no arguments and works from the table's own idea of the
        // selection, so the view must hand its selection over first. Copy, paste, sort and zero
        // fill call `tell_table()` for the same reason.
        view->tell_table();
        view->page().table.Deleteselection();
        changed();
    }

    void Copy1Click() {
        ui::SheetView* view = PageControl1->active_view();
        if (!view) return;
        view->finish_editing();
        // Comes after the editing is finished, so that the table has both its final text and the
        // current selection when the clipboard text is made.
        view->tell_table();
        QApplication::clipboard()->setText(to_qt(CopyGridSelectionToClipboard(view->page().table)));
    }

    void Paste2Click() {
        ui::SheetView* view = PageControl1->active_view();
        if (!view) return;
        view->tell_table();
        PasteClipboardIntoGrid(view->page().table, from_qt(QApplication::clipboard()->text()));
        changed();
    }

    // Widens the present selection to whole lines. With columns 2 to 4 and rows 3 to 5 selected,
    // the `Columns` flag gives all of columns 2 to 4, and `Rows` gives all of rows 3 to 5. The old
    // selection is replaced, not added to.
    void select_whole(QItemSelectionModel::SelectionFlags lines) {
        ui::SheetView* view = PageControl1->active_view();
        if (!view) return;
        const tstringdb::Selection s = view->selection();
        const ui::SheetModel& model = view->sheet_model();
        view->selectionModel()->select(QItemSelection(model.index_of(s.left, s.top), model.index_of(s.right, s.bottom)),
                                       QItemSelectionModel::ClearAndSelect | lines);
    }

    void Selectall1Click() {
        ui::SheetView* view = PageControl1->active_view();
        if (!view) return;
        const ui::SheetModel& model = view->sheet_model();
        // Plain model indexes are used here, starting at (0, 0), whereas `index_of` takes table
        // coordinates. The two must not be mixed.
        view->selectionModel()->select(
            QItemSelection(model.index(0, 0), model.index(model.rowCount() - 1, model.columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
    }

    void Deletesheet1Click() {
        // The empty check comes first, so no question appears when there is no sheet to delete.
        if (book.sheets.empty() || !ConfirmMessage("Delete active sheet?")) return;
        book.sheets.remove(book.sheets.active());
        PageControl1->sync();
        show_dimensions();
    }

    void Sort1Click() {
        ui::SheetView* view = PageControl1->active_view();
        if (!view) return;
        view->tell_table();
        // The sort key is the table's current column as just told by the view, and the direction
        // is the check mark in the Options menu, which starts as descending.
        book.sort_rows(view->page().table.col(), SortDescending->isChecked());
        changed();
    }

    void Renamesheet1Click() {
        SheetPage* page = book.sheets.active_page();
        if (!page) return;
        if (const auto name = ui::ask_text("Rename Sheet", "New Name:")) {
            page->caption = *name;
            // The caption lives in the page; the tab shows it only after `retitle()`.
            PageControl1->retitle();
        }
    }

    void Copysheet1Click() {
        SheetPage* old = book.sheets.active_page();
        if (!old) return;
        // Built before `copy_sheet` changes the stack, so `old` is not used afterwards. A sheet
        // "Matrix 1" gives the proposal "Matrix 1-b".
        const std::string proposal = old->caption + "-b";
        SheetPage* copy = book.copy_sheet();
        // The new tab is shown before the name is asked for. Cancelling the question keeps the
        // copy, with the caption the book gave it.
        PageControl1->sync();
        if (const auto name = ui::ask_text("Copy Sheet", "Name of new sheet", proposal)) copy->caption = *name;
        PageControl1->retitle();
        show_dimensions();
    }

    void Symmetrize1Click() {
        if (!book.activegrid()) return;
        TssSymmetrizeDlg dialog;
        if (!dialog.show()) return;
        // The book returns false for a matrix that is not square, and `run_changing` passes that
        // on for the message below. The dialog is read inside the command, after OK.
        const bool square = run_changing([&] { return book.symmetrize(dialog.method(), dialog.rule()); });
        if (!square) ShowMessage("Matrix must be square to symmetrize.");
    }

    void Dichotomize1Click() {
        if (!book.activegrid()) return;
        TssDichotomizeDlg dialog;
        if (!dialog.show()) return;
        run_changing([&] {
            book.dichotomize(dialog.comparison(), dialog.cutoff());
            // `dichotomize` reports nothing, but `run_changing` expects a bool; this one is not
            // used.
            return true;
        });
    }

    void SetDiagona1Click() {
        if (!book.activegrid()) return;
        if (const auto text = ui::ask_text("", "Set main diagonal to:")) {
            // The text goes to the book as typed, without a check for a number here; cancelling
            // leaves the diagonal alone.
            book.set_diagonal(*text);
            changed();
        }
    }

    void Missingswithsymmetriccounterparts1Click() {
        if (!book.activegrid()) return;
        if (!run_changing([&] { return book.missings_from_mirrors(); }))
            ShowMessage("ucommon.error: Matrix is not square.");
    }

    /// Cells changed before a command stops on a text that is no number stay changed, and are shown.
    bool run_changing(const std::function<bool()>& command) {
        try {
            // The result is stored so that the display can be brought up to date before it is
            // returned; the catch below does the same refresh and passes the exception on.
            const bool done = command();
            changed();
            return done;
        } catch (...) {
            changed();
            throw;
        }
    }

    void Gridproperties1Click() {
        ui::SheetView* view = PageControl1->active_view();
        auto& dialog = ui::remembered<TSpreadsheetSetGridOptions>();
        // `show()` is evaluated first, so the dialog opens and keeps its marks even when no sheet
        // is there to apply them to.
        if (!dialog.show() || !view) return;
        std::array<bool, grid_option_count> on{};
        // The dialog gives the positions of the marked entries; unmarked ones stay false. Thus 2,
        // 4 and 10 marked means grid lines, extended selection and editing on, with the rest off.
        for (const int k : dialog.checked()) on[std::size_t(k)] = true;
        apply_grid_options(*view, on);
    }

    /// Options that the view has an equivalent of take effect; the others are only remembered by the dialog.
    static void apply_grid_options(ui::SheetView& view, const std::array<bool, grid_option_count>& on) {
        // Every setting is written on each call, so an unmarked option is actively switched off.
        // The numbers are positions in the dialog's list, so its order must not change without
        // this method. Options 0, 1, 5 and 14 are the ones not read here. Only the view passed in
        // is affected; other sheets keep their settings.
        view.setShowGrid(on[2] || on[3]);
        view.setSelectionMode(on[4] ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        view.verticalHeader()->setSectionResizeMode(on[6] ? QHeaderView::Interactive : QHeaderView::Fixed);
        view.horizontalHeader()->setSectionResizeMode(on[7] ? QHeaderView::Interactive : QHeaderView::Fixed);
        view.verticalHeader()->setSectionsMovable(on[8]);
        view.horizontalHeader()->setSectionsMovable(on[9]);
        // Starts from no editing at all, so without option 10 cells cannot be edited by hand,
        // whatever option 13 says.
        QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
        if (on[10]) triggers = QAbstractItemView::AllEditTriggers;
        if (on[10] && on[13]) triggers |= QAbstractItemView::CurrentChanged;
        view.setEditTriggers(triggers);
        view.setTabKeyNavigation(on[11]);
        view.setSelectionBehavior(on[12] ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        view.horizontalHeader()->setSectionsClickable(on[15]);
        view.verticalHeader()->setSectionsClickable(on[16]);
        view.horizontalHeader()->setHighlightSections(on[17]);
    }

    // The panel.
    void show_dimensions() {
        const tstringdb* table = book.activegrid();
        // The table counts two lines more than the boxes show: a table of 32 rows reads as 30.
        // `set_count` adds the same 2 back, so the two must stay in step. Without a sheet the
        // boxes are empty.
        pNumRows->setText(table ? QString::number(table->rowcount() - 2) : QString());
        pNumCols->setText(table ? QString::number(table->colcount() - 2) : QString());
    }

    void set_count(QLineEdit* box, bool rows) {
        tstringdb* table = book.activegrid();
        bool ok = false;
        const std::int64_t n = box->text().toLongLong(&ok);
        // Text that is no whole number, or a negative one, is ignored and the table keeps its
        // size. Zero is accepted and asks for a table count of 2.
        if (!table || !ok || n < 0) return;
        try {
            // Clamping before adding 2 keeps the 64-bit sum from overflowing: 9223372036854775807
            // becomes 2147483647, and 2147483649 is checked. The check must come before the
            // narrowing to int below.
            tstringdb::require_count(std::min<std::int64_t>(n, INT_MAX) + 2, rows);
        } catch (const Error&) {
            // The box goes back to what the sheet holds.
            show_dimensions();
            throw;
        }
        rows ? table->setrowcount(int(n) + 2) : table->setcolcount(int(n) + 2);
        changed();
    }

    void move_current(QLineEdit* box, bool row) {
        ui::SheetView* view = PageControl1->active_view();
        bool ok = false;
        const int n = box->text().toInt(&ok);
        if (!view || !ok) return;
        const QModelIndex current = view->currentIndex();
        const ui::SheetModel& model = view->sheet_model();
        // The coordinate that was not typed comes from the current cell, or is 1 if there is none.
        // Typing 7 as the row while column 3 is current gives column 3, row 7.
        const int c = row ? (current.isValid() ? model.table_column(current) : 1) : n;
        const int r = row ? n : (current.isValid() ? model.table_row(current) : 1);
        const QModelIndex target = model.index_of(c, r);
        // A position outside the sheet gives an invalid index and the current cell stays where it
        // is, so half-typed or too large numbers do no harm.
        if (target.isValid()) view->setCurrentIndex(target);
    }

    // Run by the tabs for a view, to tie it to this window. Everything a sheet needs from the
    // window is attached here, because views come and go with the sheets.
    void prepare(ui::SheetView& view) {
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setContextMenuPolicy(Qt::ActionsContextMenu);
        // The same two actions are shared by all views; `ActionsContextMenu` makes a view offer
        // its own action list as the context menu.
        view.addAction(Delete1);
        view.addAction(Insert2);
        view.keyed = [this] { show_dimensions(); };
        ui::SheetModel& model = view.sheet_model();
        // Reports an edited cell by column, then row. In symmetric mode the book mirrors it, and
        // the whole viewport is repainted because the mirrored cell lies elsewhere than the edited
        // one.
        model.edited = [this](int c, int r) {
            if (!symmetricmode()) return;
            book.mirror(c, r);
            if (ui::SheetView* shown = PageControl1->active_view()) shown->viewport()->update();
        };
        connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, &view](const QModelIndex& current) {
                    // There is no current cell while a model is being emptied, for instance; the
                    // boxes then keep their last numbers.
                    if (!current.isValid()) return;
                    pCurrentRow->setText(QString::number(view.sheet_model().table_row(current)));
                    pCurrentCol->setText(QString::number(view.sheet_model().table_column(current)));
                });
    }

    bool symmetricmode() const { return Symmetric->isChecked(); }

    // Makes a menu item that calls a member function through `ui::slot`. The returned item lets
    // the toolbar reuse it; a null key means no shortcut.
    QAction* action(QMenu* menu, const char* name, const char* caption, void (TSpreadsheet::*method)(),
                    const char* key = nullptr) {
        QAction* item = menu->addAction(caption, this, ui::slot([this, method] { (this->*method)(); }));
        item->setObjectName(name);
        if (key) item->setShortcut(QKeySequence(key));
        return item;
    }

    void build_menus() {
        QMenu* file = menuBar()->addMenu("&File");
        QAction* newer = action(file, "New1", "&New", &TSpreadsheet::New1Click);
        action(file, "Insertcolumnsfromfile1", "Insert columns from file", &TSpreadsheet::Insertcolumnsfromfile1Click);
        QAction* open = action(file, "Open1", "&Open", &TSpreadsheet::Open1Click, "Ctrl+O");
        QAction* save = action(file, "Save1", "&Save", &TSpreadsheet::Save1Click, "Ctrl+S");
        action(file, "SaveAs1", "Save &As", &TSpreadsheet::SaveAs1Click);
        action(file, "SaveAsmultiplefiles1", "Save As multiple files", &TSpreadsheet::SaveAsmultiplefiles1Click);
        action(file, "Close2", "&Close", &TSpreadsheet::Close2Click);
        file->addSeparator();
        QAction* print = file->addAction("&Print ...", this, ui::slot([] {
                                             ShowMessage("Printing not currently implemented.");
                                             ui::chosen_printer().setPageOrientation(QPageLayout::Landscape);
                                         }));
        print->setObjectName("Print1");
        QAction* setup = file->addAction("Printer setup", this, ui::slot([] { ui::set_up_printer(); }));
        setup->setObjectName("Printersetup1");
        file->addSeparator();
        file->addAction("&Close", this, &QWidget::close)->setObjectName("Close1");

        QMenu* edit = menuBar()->addMenu("&Edit");
        QAction* cut = action(edit, "Cut1", "&Cut", &TSpreadsheet::Cut1Click);
        QAction* copy = action(edit, "Copy1", "Co&py", &TSpreadsheet::Copy1Click);
        QAction* paste = action(edit, "Paste2", "Paste", &TSpreadsheet::Paste2Click, "Shift+Ins");
        paste->setVisible(false);
        addAction(paste);  // its shortcut works while it is hidden
        edit->addAction("Select columns", QKeySequence("Ctrl+L"), this,
                        ui::slot([this] { select_whole(QItemSelectionModel::Columns); }))
            ->setObjectName("SelectColumn1");
        edit->addAction("Select rows", QKeySequence("Ctrl+R"), this,
                        ui::slot([this] { select_whole(QItemSelectionModel::Rows); }))
            ->setObjectName("Selectrow1");
        action(edit, "Selectall1", "Select all", &TSpreadsheet::Selectall1Click, "Ctrl+A");
        // The book method is passed as a member pointer: `structural` serves those that take the
        // selection, `simple` those that work on the whole sheet without arguments.
        edit->addAction("&Insert columns", this, ui::slot([this] { structural(&SpreadsheetBook::insert_columns); }))
            ->setObjectName("Insert1");
        edit->addAction("Insert rows", this, ui::slot([this] { structural(&SpreadsheetBook::insert_rows); }))
            ->setObjectName("Insertrow1");
        edit->addAction("Delete columns", this, ui::slot([this] { structural(&SpreadsheetBook::delete_columns); }))
            ->setObjectName("Deleteselectedcolumns1");
        edit->addAction("Delete rows", this, ui::slot([this] { structural(&SpreadsheetBook::delete_rows); }))
            ->setObjectName("Deleteselectedrows1");
        action(edit, "Deletesheet1", "Delete sheet", &TSpreadsheet::Deletesheet1Click);
        action(edit, "Sort1", "Sort rows", &TSpreadsheet::Sort1Click);
        QAction* rename = action(edit, "Renamesheet1", "Rename sheet", &TSpreadsheet::Renamesheet1Click, "Ctrl+N");
        action(edit, "Copysheet1", "Copy sheet", &TSpreadsheet::Copysheet1Click);

        QMenu* transform = menuBar()->addMenu("&Transform");
        transform->addAction("&Random", this, ui::slot([this] { structural(&SpreadsheetBook::random); }))
            ->setObjectName("Random1");
        transform->addAction("&Transpose", this, ui::slot([this] { simple(&SpreadsheetBook::transpose); }))
            ->setObjectName("Transpose1");
        action(transform, "Symmetrize1", "&Symmetrize", &TSpreadsheet::Symmetrize1Click);
        action(transform, "Dichotomize1", "&Dichotomize", &TSpreadsheet::Dichotomize1Click);
        action(transform, "SetDiagona1", "Set Diagonal", &TSpreadsheet::SetDiagona1Click);
        transform->addAction("Reverse", this, ui::slot([this] { simple(&SpreadsheetBook::reverse); }))
            ->setObjectName("Reverse1");

        QMenu* fill = menuBar()->addMenu("&Fill");
        QAction* zeros = fill->addAction("Blanks w/ 0s", this, ui::slot([this] {
                                             if (ui::SheetView* view = PageControl1->active_view()) {
                                                 // The book needs a column and row from the table,
                                                 // which are current only after the view has told it.
                                                 view->tell_table();
                                                 const tstringdb& table = view->page().table;
                                                 book.blanks_to_zeros(table.col(), table.row());
                                                 changed();
                                             }
                                         }));
        zeros->setObjectName("Blanksw0s1");
        action(fill, "Missingswithsymmetriccounterparts1", "Missings with symmetric counterparts",
               &TSpreadsheet::Missingswithsymmetriccounterparts1Click);

        QMenu* labels = menuBar()->addMenu("&Labels");
        labels
            ->addAction("Copy rows to columns", this,
                        ui::slot([this] { simple(&SpreadsheetBook::copy_row_labels_to_columns); }))
            ->setObjectName("Copyrowstocolumns1");
        labels
            ->addAction("Copy columns to rows", this,
                        ui::slot([this] { simple(&SpreadsheetBook::copy_column_labels_to_rows); }))
            ->setObjectName("Copycolumnstorows1");

        QMenu* options = menuBar()->addMenu("&Options");
        action(options, "Gridproperties1", "Grid properties", &TSpreadsheet::Gridproperties1Click);
        // No handler is attached: the check mark itself is the state, read by `Sort1Click` at the
        // time of sorting.
        SortDescending = options->addAction("Sort Descending");
        SortDescending->setObjectName("SortDescending1");
        SortDescending->setCheckable(true);
        SortDescending->setChecked(true);

        QMenu* help = menuBar()->addMenu("&Help");
        help->addAction("&About", this, ui::slot([] {
                            ShowMessage("Spreadsheet for KOVALT: type, paste and edit matrices, one sheet a matrix.");
                        }))
            ->setObjectName("About1");

        // Created with the window as parent and placed in no menu; `prepare` adds them to the
        // views. Despite the short captions they act on columns.
        Delete1 = new QAction("Delete", this);
        Delete1->setObjectName("Delete1");
        connect(Delete1, &QAction::triggered, this, ui::slot([this] { structural(&SpreadsheetBook::delete_columns); }));
        Insert2 = new QAction("Insert", this);
        Insert2->setObjectName("Insert2");
        connect(Insert2, &QAction::triggered, this, ui::slot([this] { structural(&SpreadsheetBook::insert_columns); }));

        QToolBar* tools = addToolBar("Tools");
        tools->setObjectName("ToolBar1");
        tools->setMovable(false);
        // Each button is a separate action that triggers the menu item, so it can have its own
        // short text and hint while the work stays in one handler. The widget gets the name too,
        // so that it can be found by it.
        const auto tool = [tools](QAction* item, const char* text, const char* hint) {
            QAction* button = tools->addAction(text);
            button->setToolTip(hint);
            button->setObjectName(QString(item->objectName()) + "Btn");
            tools->widgetForAction(button)->setObjectName(button->objectName());
            connect(button, &QAction::triggered, item, &QAction::trigger);
        };
        tool(newer, "New", "Reset SS");
        tool(open, "Open", "Open");
        tool(save, "Save", "Save");
        tool(print, "Print", "Print");
        tool(setup, "Setup", "Page Setup");
        tool(cut, "Cut", "Cut");
        tool(copy, "Copy", "Copy");
        tool(paste, "Paste", "Paste");
        tool(zeros, "Fill", "Zero Fill");
        tool(rename, "Ren", "Rename sheet");
        QAction* used = tools->addAction("Used", this, ui::slot([this] {
                                             const UsedDimensions d = book.trim_to_used();
                                             changed();
                                             if (book.activegrid()) {
                                                 // `changed()` has just filled the boxes from the
                                                 // table, so the dimensions found by the trim must be
                                                 // written after it or they would be overwritten.
                                                 pNumRows->setText(QString::number(d.lastrow - 1));
                                                 pNumCols->setText(QString::number(d.lastcol - 1));
                                             }
                                         }));
        used->setObjectName("UsedDimensionsBtn");
        tools->widgetForAction(used)->setObjectName("UsedDimensionsBtn");
        used->setToolTip("Trim the sheet to its used rows and columns");
    }

    void build_panel() {
        auto* central = new QWidget;
        auto* across = new QHBoxLayout(central);
        auto* left = new QVBoxLayout;
        auto* strip = new QLabel(note);
        strip->setObjectName("NoteStrip");
        strip->setWordWrap(true);
        strip->setFrameShape(QFrame::StyledPanel);
        left->addWidget(strip);
        left->addWidget(PageControl1, 1);
        across->addLayout(left, 1);

        auto* panel = new QVBoxLayout;
        auto* dimensions = new QGroupBox("Matrix dimensions");
        auto* dims = new QFormLayout(dimensions);
        dims->addRow("Rows:", pNumRows);
        dims->addRow("Cols:", pNumCols);
        panel->addWidget(dimensions);
        auto* mode = new QGroupBox("Mode");
        mode->setObjectName("ModeGroup");
        auto* modes = new QVBoxLayout(mode);
        // The group makes the two buttons exclude each other. "Normal" is checked at the start, so
        // edits are not mirrored until the user asks for it.
        auto* choices = new QButtonGroup(mode);
        auto* normal = new QRadioButton("Normal");
        normal->setObjectName("Normal");
        normal->setChecked(true);
        modes->addWidget(normal);
        modes->addWidget(Symmetric);
        choices->addButton(normal);
        choices->addButton(Symmetric);
        panel->addWidget(mode);
        auto* current = new QGroupBox("Current cell:");
        auto* cells = new QFormLayout(current);
        cells->addRow("Row:", pCurrentRow);
        cells->addRow("Col:", pCurrentCol);
        panel->addWidget(current);
        panel->addStretch(1);
        progress_->setObjectName("ProgressBar1");
        progress_->setTextVisible(false);
        panel->addWidget(progress_);
        across->addLayout(panel);
        // The central widget now belongs to the window, and with it the tabs, boxes and bar that
        // were created without a parent and placed in its layouts.
        setCentralWidget(central);

        for (QLineEdit* box : {pNumRows, pNumCols, pCurrentRow, pCurrentCol}) box->setMaximumWidth(80);
        // Waits for Enter or the loss of focus instead of following each keystroke: typing 120
        // must not resize the table to 1 and 12 on the way, which would cut it down.
        connect(pNumRows, &QLineEdit::editingFinished, this, ui::slot([this] { set_count(pNumRows, true); }));
        connect(pNumCols, &QLineEdit::editingFinished, this, ui::slot([this] { set_count(pNumCols, false); }));
        connect(pCurrentRow, &QLineEdit::editingFinished, this, ui::slot([this] { set_count(pNumRows, true); }));
        connect(pCurrentCol, &QLineEdit::editingFinished, this, ui::slot([this] { set_count(pNumCols, false); }));
        // `textEdited` fires for typing but not for `setText`, so the `currentChanged` handler can
        // write these boxes without causing another move. Typing 12 moves first to 1, then to 12.
        connect(pCurrentRow, &QLineEdit::textEdited, this, [this] { move_current(pCurrentRow, true); });
        connect(pCurrentCol, &QLineEdit::textEdited, this, [this] { move_current(pCurrentCol, false); });
    }

    void structural(void (SpreadsheetBook::*edit)(const tstringdb::Selection&)) {
        if (!book.activegrid()) return;
        (book.*edit)(selection());
        changed();
    }
    void simple(void (SpreadsheetBook::*edit)()) {
        if (!book.activegrid()) return;
        // Goes through `run_changing` so that cells altered before an exception are shown.
        run_changing([&] {
            (book.*edit)();
            return true;
        });
    }

    static QLineEdit* named_edit(const char* name) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        return edit;
    }

    // Must be declared before `PageControl1`, whose initializer takes a reference to
    // `book.sheets`; members are built in the order of declaration.
    SpreadsheetBook book;
    bool firsttime = true;
    ui::SheetTabs* PageControl1 = new ui::SheetTabs(book.sheets);
    QLineEdit* pNumRows = named_edit("pNumRows");
    QLineEdit* pNumCols = named_edit("pNumCols");
    QLineEdit* pCurrentRow = named_edit("pCurrentRow");
    QLineEdit* pCurrentCol = named_edit("pCurrentCol");
    QRadioButton* Symmetric = [] {
        auto* button = new QRadioButton("Symmetric");
        button->setObjectName("Symmetric");
        return button;
    }();
    QProgressBar* progress_ = new QProgressBar;
    // Invalid until first started, which the progress callback takes as leave to paint at once.
    QElapsedTimer progress_shown_;
    // These three stay null until `build_menus` runs in the constructor.
    QAction* SortDescending = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Insert2 = nullptr;
};

}  // namespace

void ShowSpreadsheet() {
    // The same window is returned on each call, so sheets left open are still there.
    // `FormActivate` comes after the window is raised and builds a new matrix only if it was
    // closed or never shown.
    auto& window = ui::remembered<TSpreadsheet>();
    ui::bring_to_front(window);
    window.FormActivate();
}

}  // namespace kovalt
