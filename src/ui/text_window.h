#pragma once

#include <QDialog>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "ui/control.h"

class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;

namespace kovalt::ui {

/// Plain text in a fixed-width font, unwrapped, under menus and a toolbar: what the log viewer and the text editor
/// share. Closing it with a modified text asks whether to save.
class TextWindow : public QDialog {
public:
    /// Escape, Close and the close box all end here.
    void reject() override;

protected:
    explicit TextWindow(std::string_view caption);

    QMenu& add_menu(const char* caption);
    QAction& add_item(QMenu& menu, const char* name, const char* caption, const Handler& handler);
    void add_button(QAction& item, const char* name, const char* hint);
    /// Cut, Copy and Paste, with their buttons.
    QMenu& add_edit_menu();

    void set_text(std::string_view text);
    void load(const std::string& path);
    /// The text of a file open already, as one written here, whatever stands at its name since.
    void load(InputFile file);
    /// False, after showing `failure`, if the file cannot be written.
    bool write(const std::string& path, std::string_view failure);
    void print();

    /// False if the text is still unsaved.
    virtual bool save() = 0;
    /// Offers to save a modified text. False if the user wants to go on with it.
    bool may_discard_text();

private:
    QMenuBar* menus_;
    QToolBar* tools_;
    QPlainTextEdit* output_;
};

}  // namespace kovalt::ui
