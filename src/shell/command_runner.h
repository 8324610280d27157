#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/command_table.h"

namespace kovalt {

/// Runs rows of the command table, and keeps the names that they record.
class CommandRunner {
public:
    /// Runs the row's action and the steps written after it. An error is shown to the user and skips those steps.
    void run(const Command& command);

    /// Runs the command of this name, provided that something has been recorded before.
    void executeprocedure(std::string_view name);
    std::string getlastprocedure() const { return recorded_.empty() ? "" : recorded_.back(); }

    /// Oldest first.
    const std::vector<std::string>& recorded() const { return recorded_; }

private:
    std::vector<std::string> recorded_;
};

}  // namespace kovalt
