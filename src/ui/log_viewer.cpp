/*
 * Shows a text file in a window with menus and matching buttons, either modeless or modal. Both
 * ways of opening one, by path or from an input already open, meet in a single constructor that
 * builds the menus and then loads the text.
 */
#include "ui/log_viewer.h"

#include "base/text_file.h"
#include "ui/desktop.h"
#include "ui/text_window.h"

namespace kovalt::ui {
namespace {

class TLogOutput final : public TextWindow {
public:
    // Opens the file, then leaves the rest to the constructor below.
    TLogOutput(const std::string& path, std::string_view caption) : TLogOutput(InputFile(path), caption) {}
    TLogOutput(InputFile text, std::string_view caption) : TextWindow(caption) {
        QMenu& file = add_menu("&File");
        add_button(add_item(file, "SaveAs1", "&Save As ...", [this] { save(); }), "SpeedSave", "Save");
        add_button(add_item(file, "Print1", "&Print", [this] { print(); }), "SpeedPrint", "Print");
        add_button(add_item(file, "Close1", "&Close", [this] { close(); }), "CloseButton", "Shut");
        add_edit_menu();
        load(std::move(text));
    }

private:
    bool save() override {
        const auto file = pick_file_to_save({"Text file (*.txt; *.prn)|*.txt;*.prn|All files (*.*)|*.*", ".txt"});
        // Returns false if the user picks no file, without trying to write.
        return file && write(file->path, "Error saving log file.");
    }
};

}  // namespace

QWidget& open_log_viewer(const std::string& path, const std::function<void(QWidget&)>& place) {
    auto viewer = std::make_unique<TLogOutput>(path, "Output Log File");
    // Taken before the move, after which `viewer` is null.
    QWidget& window = *viewer;
    open_window(std::move(viewer), place);
    return window;
}

void open_text_viewer(const std::string& path) { open_window(std::make_unique<TLogOutput>(path, path)); }

void show_text_file(const std::string& path) {
    TLogOutput viewer(path, path);
    show_modal(viewer);
}

void show_written_file(TextWriter& file) {
    const Descriptor written = file.take_written();
    if (!written.is_open()) return;
    // The text is read through the descriptor; the path serves as the name.
    TLogOutput viewer(InputFile(file.path(), written), file.path());
    show_modal(viewer);
}

}  // namespace kovalt::ui
