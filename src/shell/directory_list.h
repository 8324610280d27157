#pragma once

#include <QListWidget>
#include <functional>
#include <string>

namespace kovalt {

/// Shows the way from the root down to one folder, and the folders inside it. A click opens the folder clicked.
class DirectoryList final : public QListWidget {
public:
    DirectoryList();

    void open_folder(const std::string& path);
    const std::string& folder() const { return folder_; }

    std::function<void()> on_double_click;

private:
    // The first click has refilled the list, so Qt's own signal would not come.
    void mouseDoubleClickEvent(QMouseEvent*) override { on_double_click(); }

    std::string folder_;
};

}  // namespace kovalt
