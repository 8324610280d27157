/*
 * Runs the file, folder and dataset dialogs through pick(), which fills in the starting folder,
 * shows the desktop's dialog and completes the names that come back. The dataset dialogs also keep
 * the first header chosen, which last_picked_dataset() gives later. The may_replace functions ask
 * the user before a save overwrites a file other than the one chosen, and file_types() takes a
 * filter apart so that extension_to_add() can find the extension of the chosen entry.
 */
#include "ui/pickers.h"

#include "base/strings.h"
#include "platform/paths.h"
#include "platform/user.h"
#include "storage/dataset_files.h"
#include "storage/dataset_names.h"
#include "ui/desktop.h"
#include "ui/remembered.h"

namespace kovalt::ui {
namespace {

struct DatasetPicker {
    std::string last_pick;
};

// The picker is taken by value so that an empty folder can be filled in without changing the
// caller's copy.
Picked pick(Pick what, FilePicker picker) {
    if (picker.folder.empty()) picker.folder = current_folder();
    Picked picked = desktop().pick(what, picker);
    for (std::string& path : picked.paths) {
        // A name that already leads to a file is kept as it is, so an existing file without an
        // extension can still be chosen.
        if (!file_exists(path)) path = AddDefaultExtension(path, extension_to_add(picker, picked.type));
    }
    return picked;
}

std::optional<PickedFile> first_of(const Picked& picked) {
    if (picked.paths.empty()) return std::nullopt;
    return PickedFile{picked.paths.front(), picked.type};
}

std::vector<std::string> pick_headers(Pick what) {
    const Picked picked = pick(what, {std::string(dataset_filter), std::string(header_extension)});
    // A cancelled dialog gives no paths and leaves the earlier choice remembered.
    if (!picked.paths.empty()) remembered<DatasetPicker>().last_pick = picked.paths.front();
    return picked.paths;
}

}  // namespace

std::optional<PickedFile> pick_file_to_open(const FilePicker& picker) {
    return first_of(pick(Pick::file_to_open, picker));
}
std::optional<PickedFile> pick_file_to_save(const FilePicker& picker) {
    return first_of(pick(Pick::file_to_save, picker));
}
bool may_replace(std::string_view written, std::string_view chosen) {
    if (written == chosen || !file_exists(written) || same_file(written, chosen)) return true;
    return ConfirmMessage(FileNameOnly(written) + " already exists.\nDo you want to replace it?");
}

bool may_replace_dataset(std::string_view chosen) { return may_replace_dataset(chosen, chosen); }

bool may_replace_dataset(std::string_view saved, std::string_view chosen) {
    const DatasetFiles files = files_to_write(saved);
    // may_replace() compares the header with the chosen name itself, so only the data file needs a
    // comparison here.
    return same_file(files.data, chosen) || may_replace(files.header, chosen);
}

std::vector<std::string> pick_files_to_open(const FilePicker& picker) {
    return pick(Pick::files_to_open, picker).paths;
}

std::optional<std::string> BrowseForFolder(std::string_view start, std::string_view title) {
    const auto folder = first_of(pick(Pick::folder, {.folder = std::string(start), .title = std::string(title)}));
    return folder ? std::optional(folder->path) : std::nullopt;
}

std::optional<std::string> pick_dataset() {
    const auto headers = pick_headers(Pick::file_to_open);
    return headers.empty() ? std::nullopt : std::optional(headers.front());
}

std::vector<std::string> pick_datasets() { return pick_headers(Pick::files_to_open); }
std::string last_picked_dataset() { return remembered<DatasetPicker>().last_pick; }

std::optional<std::string> ask_text(std::string_view title, std::string_view prompt, std::string_view text) {
    return desktop().input(title, prompt, text);
}

std::vector<FileType> file_types(std::string_view filter) {
    const std::vector<std::string> parts = split(filter, '|');
    std::vector<FileType> types;
    // The parts come in pairs: "Text files|*.txt;*.prn|All files|*.*" gives type 0 with two
    // patterns and type 1 with one. A last description without patterns is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileType& type = types.emplace_back(parts[i]);
        for (const std::string& pattern : split(parts[i + 1], ';')) {
            if (!Trim(pattern).empty()) type.patterns.push_back(Trim(pattern));
        }
    }
    return types;
}

std::string extension_to_add(const FilePicker& picker, int type) {
    const std::vector<FileType> types = file_types(picker.filter);
    // A type outside the filter's entries falls back to the default extension instead of indexing
    // past the end.
    if (picker.default_extension.empty() || type < 0 || type >= std::ssize(types)) return picker.default_extension;
    const std::string own = types[type].patterns.empty() ? "" : extension_of(types[type].patterns.front());
    // The first pattern decides: "*.txt;*.prn" gives ".txt", while "*.*" gives ".*", which is no
    // real extension, so the default is used.
    return own.empty() || own == ".*" ? picker.default_extension : own;
}

}  // namespace kovalt::ui
