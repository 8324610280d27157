/*
 * Puts a plain-text editor under a menu bar and a toolbar, for derived windows to fill with menus
 * and to give a `save`. The document's modified flag ties the parts together: loading and a
 * successful write clear it, and closing asks about saving only while it is set.
 */
#include "ui/text_window.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/text_pieces.h"
#include "platform/user.h"
#include "ui/guarded.h"
#include "ui/printer.h"
#include "ui/widgets.h"

namespace kovalt::ui {

// The three widgets start without a parent; the layout gives them to the dialog, which then
// deletes them.
TextWindow::TextWindow(std::string_view caption)
    : QDialog(nullptr, Qt::Window), menus_(new QMenuBar), tools_(new QToolBar), output_(new QPlainTextEdit) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins({});
    page->setSpacing(0);
    page->setMenuBar(menus_);
    page->addWidget(tools_);
    page->addWidget(output_);

    output_->setObjectName("Output");
    output_->setFont(fixed_font());
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    output_->setFocus();
    setWindowTitle(to_qt(caption));
    const QFontMetrics metrics = output_->fontMetrics();
    resize(110 * metrics.horizontalAdvance(u'0'), 42 * metrics.lineSpacing());
}

QMenu& TextWindow::add_menu(const char* caption) { return *menus_->addMenu(caption); }

QAction& TextWindow::add_item(QMenu& menu, const char* name, const char* caption, const Handler& handler) {
    QAction* item = menu.addAction(caption, this, slot(handler));
    item->setObjectName(name);
    return *item;
}

// Menu and toolbar share one action, so disabling it affects both. The button exists only once the
// action is added, hence the order.
void TextWindow::add_button(QAction& item, const char* name, const char* hint) {
    item.setToolTip(hint);
    tools_->addAction(&item);
    tools_->widgetForAction(&item)->setObjectName(name);
}

QMenu& TextWindow::add_edit_menu() {
    tools_->addSeparator();
    QMenu& edit = add_menu("&Edit");
    add_button(add_item(edit, "Cut1", "Cu&t", [this] { output_->cut(); }), "SpeedCut", "Cut");
    add_button(add_item(edit, "Copy1", "&Copy", [this] { output_->copy(); }), "SpeedCopy", "Copy");
    add_button(add_item(edit, "Paste1", "&Paste", [this] { output_->paste(); }), "SpeedPaste", "Paste");
    return edit;
}

void TextWindow::set_text(std::string_view text) { output_->setPlainText(to_qt(text)); }

void TextWindow::load(const std::string& path) { load(InputFile(path)); }

void TextWindow::load(InputFile file) {
    // A report may be hundreds of megabytes: its text goes into the document a piece at a time, so that it is held
    // once, in the document.
    TextPieces text(std::move(file));
    output_->clear();
    QTextDocument& document = *output_->document();
    // Undo is off while loading, so that the undo history does not hold the text as well.
    document.setUndoRedoEnabled(false);
    QTextCursor end(&document);
    end.beginEditBlock();
    try {
        for (std::string_view piece = text.next(); !piece.empty(); piece = text.next()) end.insertText(to_qt(piece));
    } catch (...) {
        // The edit block must be closed on this path too. The part already read is dropped, so
        // that half a file is not taken for the whole.
        end.endEditBlock();
        output_->clear();
        throw;
    }
    end.endEditBlock();
    document.setUndoRedoEnabled(true);
    // The insertions marked the text as modified; without this, closing a file just loaded would
    // ask about saving.
    document.setModified(false);
    output_->moveCursor(QTextCursor::Start);
}

// Line ends are written as CR LF, so "a\nb" goes out as four characters. After a failure the
// modified flag stays set, and the text still counts as unsaved.
bool TextWindow::write(const std::string& path, std::string_view failure) {
    try {
        write_file(path, replace_all(from_qt(output_->toPlainText()), "\n", "\r\n"));
    } catch (const RefusedWrite& refused) {
        ErrorMessage(refused.what());
        return false;
    } catch (const FileError&) {
        ErrorMessage(failure);
        return false;
    }
    output_->document()->setModified(false);
    return true;
}

void TextWindow::print() {
    (void)print_on_printer([this](QPrinter& printer) { output_->print(&printer); });
}

bool TextWindow::may_discard_text() {
    if (!output_->document()->isModified()) return true;
    const Answer answer =
        user().message(MessageKind::confirmation, "File modified. Save changes?", Buttons::yes_no_cancel);
    // No discards the text, Yes depends on `save` succeeding, and Cancel keeps the window open.
    return answer == Answer::no || (answer == Answer::yes && save());
}

void TextWindow::reject() {
    guarded([this] {
        if (may_discard_text()) QDialog::reject();
    });
}

}  // namespace kovalt::ui
