#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "shell/recent_folders.h"

class QComboBox;

namespace kovalt {

class DirectoryList;

/// The main window's folder box with its buttons, and the directory list that its check box shows.
class FolderPanel final : public QWidget {
public:
    FolderPanel();

    /// Fills the box with the recent folders and enters the first. Where that is refused, as through another user's
    /// link, it says why in the main window's memo and enters the documents folder.
    void load();
    /// Enters a folder and puts it first in the box. A folder that cannot be entered is passed over, and one that is
    /// refused is told in the main window's memo.
    void RunChangeDir(const std::string& newdir);
    std::string currdirtext() const;

    void add_button(QAction* action);
    /// For the window to place.
    DirectoryList* directory_list() const { return dirlist; }

    /// Called after each change of folder.
    std::function<void()> on_change;

private:
    class FolderBox;

    /// As RunChangeDir, silent: `refusal` becomes the words of a refusal.
    bool enter(const std::string& folder, std::string& refusal);
    void show_entries();
    void CurrentDirectorySelect(int index);
    void CurrentDirectoryDropDown();

    RecentFolders folders_;
    QComboBox* CurrentDirectory;
    DirectoryList* dirlist;
};

}  // namespace kovalt
