#pragma once

#include <QMainWindow>
#include <functional>
#include <string_view>
#include <vector>

#include "shell/command_runner.h"

class QComboBox;
class QPlainTextEdit;

namespace kovalt {

class FolderPanel;

/// The main window: the command table as menus and buttons, the message memo and the folder panel.
class TMainForm final : public QMainWindow {
public:
    TMainForm();
    ~TMainForm() override;

    /// Adds a line to the memo, and that many empty ones.
    void log(std::string_view line, int space = 0);

    void run(const Command& command);
    void Repeat1Click();
    /// Brings the check marks and the Recent Commands box up to date.
    void refresh();

    FolderPanel& folder_panel() { return *folder_panel_; }

    std::function<void()> on_close;

private:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* editor, QEvent* event) override;

    QAction* make_action(const Command& command, QWidget* parent);
    void fill_menu(QWidget* menu, const std::vector<MenuItem>& items);
    void add_toolbar();
    void add_centre();
    void RecentCommandsChange(const QString& text);

    CommandRunner runner_;
    std::vector<std::pair<QAction*, bool Settings::*>> check_marks_;
    std::vector<QKeySequence> shortcuts_;
    QComboBox* RecentCommands;
    QPlainTextEdit* Memo1;
    FolderPanel* folder_panel_;
};

}  // namespace kovalt
