/*
 * Fills the list with the path from the root to one folder, followed by that folder's visible
 * subfolders. Each item carries its full path as its tooltip, which is what a click reads to
 * refill the list.
 */
#include "shell/directory_list.h"

#include "base/strings.h"
#include "platform/paths.h"
#include "shell/icons.h"

namespace kovalt {

DirectoryList::DirectoryList() {
    setIconSize({16, 16});
    // The tooltip is copied into a string before the call, which matters because open_folder()
    // clears the list and so deletes the clicked item.
    const auto open_item = [this](const QListWidgetItem* item) { open_folder(item->toolTip().toStdString()); };
    connect(this, &QListWidget::itemClicked, this, open_item);
    connect(this, &QListWidget::itemActivated, this, open_item);
}

void DirectoryList::open_folder(const std::string& path) {
    folder_ = resolve_path(absolute_path(path));
    const QIcon picture = draw_icon(Icon::folder);
    const auto add = [&](const std::string& name, const std::string& full_name, int depth) {
        auto* item = new QListWidgetItem(picture, QString::fromStdString(blanks(2 * depth) + name), this);
        item->setToolTip(QString::fromStdString(full_name));
    };

    clear();
    std::string ancestor = "/";
    add(ancestor, ancestor, 0);
    for (const std::string& name : split(folder_, '/')) {
        if (name.empty()) continue;
        ancestor = join_path(ancestor, name);
        add(name, ancestor, count());
    }
    // Taken before the subfolders are added, as count() grows with them. For /usr/share it is 3:
    // row 2 is made current, and the subfolders are all indented by 6 blanks.
    const int depth = count();
    setCurrentRow(depth - 1);
    for (const std::string& name : folders_in(folder_)) {
        if (!name.starts_with('.')) add(name, join_path(folder_, name), depth);
    }
}

}  // namespace kovalt
