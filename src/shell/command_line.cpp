/*
 * Takes the arguments in order, tells command files from datasets by a key before the name, and
 * passes each full path to its handler.
 */
#include "shell/command_line.h"

#include <optional>

#include "base/keywords.h"
#include "base/strings.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

std::optional<std::string> command_file_of(const std::string& argument) {
    // The first of either sign ends the key, so "batch=a:b" gives the key "batch" and the file
    // "a:b".
    const std::size_t end_of_key = argument.find_first_of(":=");
    if (end_of_key == std::string::npos || end_of_key + 1 == argument.size()) return std::nullopt;
    const std::string key = argument.substr(0, end_of_key);
    // A key that contains a folder is part of a path, so the whole argument stays a dataset name.
    if (!MatchKeywords(key, "batch|run") || !folder_of(key).empty()) return std::nullopt;
    return argument.substr(end_of_key + 1);
}

std::string full_path(const std::string& name, const std::string& start_folder) {
    const std::string path = StripQuotes(name);
    // Handling an argument can change the current folder, so relative names are joined to the
    // start folder instead.
    return absolute_path(is_one_of(initial_of(path), path_separators) ? path : join_path(start_folder, path));
}

}  // namespace

void handle_arguments(const std::vector<std::string>& arguments, const std::string& start_folder,
                      const ArgumentHandlers& handlers) {
    for (const std::string& argument : arguments) {
        if (argument.empty()) continue;
        const std::optional<std::string> command_file = command_file_of(argument);
        const std::string path = full_path(command_file.value_or(argument), start_folder);
        if (command_file) {
            ChangeDirIfExists(folder_of(path));
            handlers.run_command_file(path);
        } else {
            handlers.display_dataset(path);
            ChangeDirIfExists(folder_of(path));
        }
    }
}

}  // namespace kovalt
