#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kovalt {

/// What is done with the files that the command line names. Each gets a full path.
struct ArgumentHandlers {
    std::function<void(const std::string&)> display_dataset;
    std::function<void(const std::string&)> run_command_file;
};

/// "batch=FILE" and "run:FILE" name a command file, which runs in its folder. Any other argument names a dataset, whose
/// folder is entered after its display. Relative names start at `start_folder`. An error ends the handling.
void handle_arguments(const std::vector<std::string>& arguments, const std::string& start_folder,
                      const ArgumentHandlers& handlers);

}  // namespace kovalt
