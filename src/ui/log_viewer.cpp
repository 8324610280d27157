#include "ui/log_viewer.h"

#include <QDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/strings.h"
#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/file.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

class TLogOutput final : public QDialog {
public:
    TLogOutput(const std::string& path, std::string_view caption);

    /// Escape, Close and the close box all end here.
    void reject() override;

private:
    void add_commands(QMenuBar& menus, QToolBar& tools);
    /// False if the text is still unsaved.
    bool save();
    void print();

    QPlainTextEdit* output_ = new QPlainTextEdit;
};

TLogOutput::TLogOutput(const std::string& path, std::string_view caption) : QDialog(nullptr, Qt::Window) {
    auto* menus = new QMenuBar;
    auto* tools = new QToolBar;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins({});
    page->setSpacing(0);
    page->setMenuBar(menus);
    page->addWidget(tools);
    page->addWidget(output_);
    add_commands(*menus, *tools);

    output_->setObjectName("Output");
    output_->setFont(fixed_font());
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    output_->setPlainText(to_qt(decode_detected(read_file(path))));
    output_->setFocus();
    setWindowTitle(to_qt(caption));
    const QFontMetrics metrics = output_->fontMetrics();
    resize(110 * metrics.horizontalAdvance(u'0'), 42 * metrics.lineSpacing());
}

void TLogOutput::add_commands(QMenuBar& menus, QToolBar& tools) {
    const auto add = [&](QMenu* menu, const char* name, const char* caption, const char* button, const char* hint,
                         const Handler& handler) {
        QAction* action = menu->addAction(caption, this, slot(handler));
        action->setObjectName(name);
        action->setToolTip(hint);
        tools.addAction(action);
        tools.widgetForAction(action)->setObjectName(button);
    };
    QMenu* file = menus.addMenu("&File");
    add(file, "SaveAs1", "&Save As ...", "SpeedSave", "Save", [this] { save(); });
    add(file, "Print1", "&Print", "SpeedPrint", "Print", [this] { print(); });
    add(file, "Close1", "&Close", "CloseButton", "Shut", [this] { close(); });
    tools.addSeparator();
    QMenu* edit = menus.addMenu("&Edit");
    add(edit, "Cut1", "Cu&t", "SpeedCut", "Cut", [this] { output_->cut(); });
    add(edit, "Copy1", "&Copy", "SpeedCopy", "Copy", [this] { output_->copy(); });
    add(edit, "Paste1", "&Paste", "SpeedPaste", "Paste", [this] { output_->paste(); });
}

bool TLogOutput::save() {
    const auto file = pick_file_to_save({"Text file (*.txt; *.prn)|*.txt;*.prn|All files (*.*)|*.*", ".txt"});
    if (!file) return false;
    try {
        write_file(file->path, replace_all(from_qt(output_->toPlainText()), "\n", "\r\n"));
    } catch (const FileError&) {
        ErrorMessage("Error saving log file.");
        return false;
    }
    output_->document()->setModified(false);
    return true;
}

void TLogOutput::print() {
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (standard.isNull()) throw Error("There is no default printer.");
    QPrinter printer(standard);
    output_->print(&printer);
}

void TLogOutput::reject() {
    guarded([this] {
        const Answer answer =
            output_->document()->isModified()
                ? user().message(MessageKind::confirmation, "File modified. Save changes?", Buttons::yes_no_cancel)
                : Answer::no;
        if (answer == Answer::no || (answer == Answer::yes && save())) QDialog::reject();
    });
}

}  // namespace

void open_log_viewer(const std::string& path) { open_window(std::make_unique<TLogOutput>(path, "Output Log File")); }

void show_text_file(const std::string& path) {
    TLogOutput viewer(path, path);
    show_modal(viewer);
}

}  // namespace kovalt::ui
