#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings_store.h"

namespace kovalt {

class TMainForm;

enum class RunOutcome { unknown, unavailable, ran };

/// One run of the suite, from loading the settings to deleting the run's logs. The program, the test driver and the
/// tests all start it this way. It needs a QApplication and a User; one exists at a time, and each starts afresh.
class Application {
public:
    /// Loads the settings, enters the most recent folder and shows the main window.
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Displays the datasets and runs the command files that the program's arguments name.
    void handleparameters(const std::vector<std::string>& arguments);

    /// Runs a command by its handler's name (case ignored) as if it had been chosen from its menu. Its errors are
    /// shown to the user, not thrown.
    RunOutcome run(std::string_view handler);

    /// Makes a folder current, as the folder box does.
    void RunChangeDir(const std::string& folder);

    /// Handles the arguments once the main window is up, and serves the user until it closes.
    int exec(const std::vector<std::string>& arguments);
    /// Closes the main window as a user does, which saves the settings.
    void close();
    bool is_open() const;

    TMainForm& main_form() { return *main_form_; }

private:
    void onstartuponly();
    void FormClose();

    std::string start_folder_;
    SettingsStore store_;
    bool serving_ = false;
    std::unique_ptr<TMainForm> main_form_;
};

/// The one that is running.
Application& application();

}  // namespace kovalt
