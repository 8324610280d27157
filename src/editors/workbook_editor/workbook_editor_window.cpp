/*
 * Runs a small workbook editor: one window with a tab for each sheet of a `SheetStack`, filled
 * from datasets or workbook files and saved back to either. An open command lets the storage
 * functions load the stack, then calls `shown()` to bring the tabs and title into line. A save
 * command asks for a path, gets consent to replace files there, finishes the cell being edited,
 * and only then writes. The toolbar buttons trigger the menu items, so both run the same handler.
 */
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include "editors/workbook_editor/commands.h"
#include "editors/workbook_editor/workbook_sheets.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/pickers.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"
#include "ui/sheet_view.h"

namespace kovalt {
namespace {

using ui::to_qt;

constexpr std::string_view kovalt_filter = "KOVALT files|*.##h";

/// The workbook of worksheets that the editor holds in place of an embedded spreadsheet.
class TExcelMatrixEditor final : public QMainWindow {
public:
    TExcelMatrixEditor() {
        setWindowTitle("  Excel Matrix Editor");
        resize(860, 560);
        // The stack gets its first sheets and the `prepare` hook is set before `sync()`, because
        // that call builds the views from both.
        new_workbook(sheets_);
        tabs_->setObjectName("Sheets");
        tabs_->prepare = [](ui::SheetView& view) { view.setSelectionMode(QAbstractItemView::ExtendedSelection); };
        tabs_->sync();
        setCentralWidget(tabs_);

        QMenu* open = menuBar()->addMenu("&Open");
        QAction* open_dataset = command(open, "OpenKOVALTdataset2", "Open KOVALT dataset", [this] { openkovalt(); });
        command(open, "Open1", "Open Excel file", [this] { openexcel(); });
        QMenu* save = menuBar()->addMenu("&Save");
        QAction* save_all =
            command(save, "OpenKOVALTdataset1", "Save workbook KOVALT dataset", [this] { savekovalt(); });
        command(save, "SaveactivesheetasKOVALTdataset1", "Save active sheet as KOVALT dataset",
                [this] { SaveactivesheetasKOVALTdataset1Click(); });
        save->addSeparator();
        command(save, "SaveAs1", "Save workbook as Excel file", [this] { saveexcel(); });

        QToolBar* tools = addToolBar("Tools");
        tools->setMovable(false);
        tool(tools, open_dataset, "OpenKovaltBtn", "Open", "Load a data file");
        tool(tools, save_all, "SaveButton", "Save", "Save active sheet to disk");
    }

private:
    // The work is wrapped in `ui::slot` and the item is returned so that a toolbar button can be
    // tied to it.
    QAction* command(QMenu* menu, const char* name, const char* caption, std::function<void()> run) {
        QAction* item = menu->addAction(caption, this, ui::slot(std::move(run)));
        item->setObjectName(name);
        return item;
    }

    static void tool(QToolBar* tools, QAction* item, const char* name, const char* text, const char* hint) {
        QAction* button = tools->addAction(text);
        button->setObjectName(name);
        button->setToolTip(hint);
        // The button's widget gets the same name as its action, so either can be looked up by it.
        tools->widgetForAction(button)->setObjectName(name);
        connect(button, &QAction::triggered, item, &QAction::trigger);
    }

    void finish_editing() {
        if (ui::SheetView* view = tabs_->active_view()) view->finish_editing();
    }

    void shown(std::string_view file) {
        // Called after a load has succeeded. If loading throws, this is not reached and the title
        // still names the former file.
        tabs_->sync();
        setWindowTitle(to_qt("Excel Matrix Editor -- " + std::string(file)));
    }

    void openkovalt() {
        const auto picked = ui::pick_file_to_open(
            {.filter = std::string(kovalt_filter), .default_extension = std::string(header_extension)});
        if (!picked) return;
        open_dataset_sheets(sheets_, picked->path);
        shown(picked->path);
    }

    void openexcel() {
        const auto picked = ui::pick_file_to_open({.filter = "Excel files|*.xls;*.xlsx", .default_extension = ".xlsx"});
        if (!picked) return;
        {
            // The notice lasts for this block alone, so it is gone before the tabs are rebuilt,
            // and also when reading throws.
            const Waiting waiting("Reading " + FileNameOnly(picked->path));
            open_workbook_sheets(sheets_, picked->path);
        }
        shown(picked->path);
    }

    void savekovalt() {
        const auto picked = ui::pick_file_to_save(
            {.filter = std::string(kovalt_filter), .default_extension = std::string(header_extension)});
        // The question about replacing is asked only once a path has been picked; cancelling
        // either leaves the sheets and the files alone.
        if (!picked || !ui::may_replace_dataset(picked->path)) return;
        finish_editing();
        save_sheets_as_dataset(sheets_, picked->path);
    }

    void SaveactivesheetasKOVALTdataset1Click() {
        const auto picked = ui::pick_file_to_save(
            {.filter = std::string(kovalt_filter), .default_extension = std::string(header_extension)});
        // The active page is checked before the question, so nobody is asked about replacing a
        // dataset when there is no sheet to write. It is also what makes the dereference below
        // valid.
        if (!picked || !sheets_.active_page() || !ui::may_replace_dataset(picked->path)) return;
        finish_editing();
        save_sheet_as_dataset(*sheets_.active_page(), picked->path);
    }

    void saveexcel() {
        const auto picked =
            ui::pick_file_to_save({.filter = "Excel file|*.xlsx;*.xls|All files|*.*", .default_extension = ".xlsx"});
        // Asks about the path that will be written for the one picked, since the two can differ.
        if (!picked || !ui::may_replace(workbook_written_as(picked->path), picked->path)) return;
        finish_editing();
        const std::string written = save_workbook_sheets(sheets_, picked->path);
        // The user is told only if the name changed: if net.xls was picked and net.xlsx comes
        // back, the message names net.xlsx.
        if (written != picked->path) {
            ShowMessage("The workbook was written in the newer form, as " + FileNameOnly(written) + ".");
        }
    }

    // Declared before `tabs_`, which is built with a reference to it.
    SheetStack sheets_{worksheet_layout};
    ui::SheetTabs* tabs_ = new ui::SheetTabs(sheets_);
};

}  // namespace

// Nothing is reset here, so the remembered window comes back with the sheets it held.
void ShowExcelMatrixEditor() { ui::bring_to_front(ui::remembered<TExcelMatrixEditor>()); }

}  // namespace kovalt
