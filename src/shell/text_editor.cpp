/*
 * Provides a plain-text editor window built on ui::TextWindow, which supplies the text and the
 * menus. The File menu's actions are shared with the buttons, so both run the same code. `Fname`
 * links the operations: opening or saving under a name sets it, and Save uses it to decide whether
 * to ask for one.
 */
#include "shell/text_editor.h"

#include <QtWidgets>

#include "ui/desktop.h"
#include "ui/text_window.h"

namespace kovalt {
namespace {

class TTextEditorDlg final : public ui::TextWindow {
public:
    TTextEditorDlg() : TextWindow("KOVALT 5 Text Editor") {
        QMenu& file = add_menu("&File");
        add_item(file, "New1", "&New", [this] { start_new(); }).setShortcut(Qt::CTRL | Qt::Key_N);
        QAction& open = add_item(file, "Open1", "&Open", [this] { open_file(); });
        open.setShortcut(Qt::CTRL | Qt::Key_O);
        QAction& store = add_item(file, "Save1", "&Save", [this] { save(); });
        store.setShortcut(Qt::CTRL | Qt::Key_S);
        add_item(file, "SaveAs1", "Save &As ...", [this] { save_as(); }).setShortcut(Qt::CTRL | Qt::Key_A);
        QAction& printing = add_item(file, "Print1", "&Print", [this] { print(); });
        printing.setShortcut(Qt::CTRL | Qt::Key_P);
        QAction& exit = add_item(file, "Exit1", "E&xit", [this] { close(); });
        exit.setShortcut(Qt::CTRL | Qt::Key_X);

        add_button(open, "SpeedOpen", "Open");
        add_button(store, "SpeedSave", "Save");
        add_button(printing, "SpeedPrint", "Print");
        add_button(exit, "CloseButton", "Shut");
        add_edit_menu().addAction("&Find")->setEnabled(false);
    }

private:
    // The question comes first, so that a refusal leaves text, name and title as they were.
    void start_new() {
        if (!may_discard_text()) return;
        set_text("");
        Fname.clear();
        setWindowTitle("Text Editor");
    }

    void open_file() {
        if (!may_discard_text()) return;
        const auto file = ui::pick_file_to_open({.name = Fname});
        if (!file) return;
        // The name is taken over after loading, so that if `load` throws, Save still goes to the
        // former file.
        load(file->path);
        Fname = file->path;
        setWindowTitle(QString::fromStdString("Text Editor [" + Fname + "]"));
    }

    // A new text has no name yet, so Save turns into Save As.
    bool save() override { return Fname.empty() ? save_as() : write(Fname, "Error saving text file."); }

    bool save_as() {
        const auto file = ui::pick_file_to_save({.default_extension = ".txt", .name = Fname});
        // Cancelling and a failed write both end here with false, and `Fname` keeps its former
        // value.
        if (!file || !write(file->path, "Error saving file.")) return false;
        Fname = file->path;
        setWindowTitle(QString::fromStdString("Text Editor  [" + Fname + "]"));
        return true;
    }

    /// Empty for a new text.
    std::string Fname;
};

}  // namespace

void open_text_editor() { ui::open_window(std::make_unique<TTextEditorDlg>()); }

}  // namespace kovalt
