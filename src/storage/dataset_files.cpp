#include "storage/dataset_files.h"

#include <array>

#include <fmt/format.h>

#include "base/open_failure.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/pair_commit.h"
#include "platform/pair_reading.h"
#include "platform/paths.h"
#include "storage/dataset_names.h"

namespace kovalt {
namespace {

DatasetFiles file_pair(const std::string& stem) {
    return {stem + std::string(header_extension), stem + std::string(data_extension)};
}

DatasetFiles single_file(const std::string& stem) {
    const std::string path = stem + std::string(single_file_extension);
    return {path, path};
}

/// The name without its quotes, once it is known that a file name can hold it: a file call would take a name with a
/// NUL only as far as the NUL, the name of another file.
std::string unquoted(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) {
        throw RefusedWrite(
            fmt::format("Unable to use the dataset name {}: no file name can hold the character NUL, "
                        "shown here as \\0.",
                        with_nul_shown(name)));
    }
    return StripQuotes(trimmed_view(name));
}

bool names_single_file(std::string_view path) { return EqualNoCase(extension_of(path), single_file_extension); }

/// What a new dataset's file names start with. A name that is all extension, like ".hidden", keeps it; one that ends
/// in a separator, or is "." or "..", names a folder, and its dataset would be a hidden file without a name.
std::string new_stem(const std::string& path) {
    if (path.empty()) throw FileError("Unable to save a dataset without a name.");
    std::string stem = StripExtension(path);
    if (file_name_of(stem).empty()) stem = path;
    if (const std::string name = file_name_of(stem); name.empty() || name == "." || name == "..")
        throw FileError(fmt::format("Unable to save dataset {}: that is the name of a folder.", path));
    if (is_reserved_name(file_name_of(stem)))
        throw RefusedWrite(
            fmt::format("Unable to save dataset {}: a name that begins with .kovalt- is kept for the "
                        "hidden files that saves keep beside datasets. Choose another name.",
                        path));
    return stem;
}

}  // namespace

std::vector<std::string> DatasetFiles::paths() const {
    if (is_single_file()) return {header};
    return {header, data};
}

std::optional<DatasetFiles> files_to_read(std::string_view name) {
    const std::string path = unquoted(name), stem = StripExtension(path);
    if (path.empty()) return std::nullopt;
    if (names_single_file(path)) return file_exists(path) ? std::optional(single_file(stem)) : std::nullopt;
    const std::array<DatasetFiles, 4> candidates{file_pair(path), single_file(path), file_pair(stem),
                                                 single_file(stem)};
    for (;;) {
        for (const DatasetFiles& files : candidates) {
            if (file_exists(files.header)) return files;
            // A pair whose save was cut short may lack its header until it is whole again. One that has it is made
            // whole by what opens it (open_to_read).
            if (!files.is_single_file() && complete_interrupted_pair(files.header)) return files;
        }
        // A pair that another program is saving may lack its header for a moment.
        bool waited = false;
        for (const DatasetFiles& files : candidates) {
            if (!files.is_single_file()) waited |= await_pair(files.header);
        }
        if (!waited) return std::nullopt;
    }
}

DatasetFiles files_of_dataset(std::string_view name) {
    if (std::optional<DatasetFiles> files = files_to_read(name)) return *std::move(files);
    throw FileError(fmt::format("Dataset {} not found.", name));
}

namespace {

/// A dataset's file open as `file`, once it is known to be a regular file: anything else at its name, as a named pipe
/// that another user put there, holds no dataset, and is named for what it is before anything reads it as one.
InputFile regular(InputFile file) {
    const std::string_view kind = file.special_kind();
    if (kind.empty()) return file;
    throw FileError(fmt::format("Unable to open file {}: it is {}{}, not a file that holds a dataset.", file.path(),
                                kind,
                                file.of_this_user_or_superuser() ? "" : fmt::format(" of user {}", file.owner_name())));
}

}  // namespace

OpenDatasetFiles open_to_read(const DatasetFiles& files, InputFile (*open)(const std::string& path)) {
    if (files.is_single_file())
        return {regular(open != nullptr ? open(files.header) : InputFile(files.header)), std::nullopt};
    InputPair pair = open_pair(files.header, files.data, open);
    return {regular(std::move(pair.first)), regular(std::move(pair.second))};
}

InputFile open_dataset_input(const std::string& path) try { return InputFile(path); } catch (const FileError&) {
    throw_unable_to_open(path, "INPUT");
}

Removal remove_dataset_files(const DatasetFiles& files) {
    // The header is looked at, and the data file taken beside it in the folder that that look opened, so that a
    // refusal names the dataset by its header and no folder moved meanwhile parts the pair.
    const Place header = look_at_name(files.header, "remove");
    if (files.is_single_file()) return {.removed = remove_file_or_throw(header)};
    return remove_pair(header, look_beside(header, files.data));
}

void move_dataset_files(const DatasetFiles& from, const DatasetFiles& to) {
    // One walk for each folder: new names in the old ones' folder are taken in the folder that the old header's look
    // opened, and each data file beside its header, so that no folder moved between two walks takes part of the move.
    const Place from_header = look_at_name(from.header, "rename");
    const Place to_header = spelt_in_one_folder(from.header, to.header, true)
                                ? look_beside(from_header, to.header, true)
                                : look_at_new_name(to.header);
    if (from.is_single_file()) return move_file(from_header, to_header);
    return rename_pair(from_header, look_beside(from_header, from.data), to_header,
                       look_beside(to_header, to.data, true));
}

DatasetFiles files_to_write(std::string_view name) {
    if (std::optional<DatasetFiles> files = files_to_read(name)) return *std::move(files);
    return files_to_create(name, names_single_file(unquoted(name)));
}

DatasetFiles files_to_create(std::string_view name, bool single) {
    const std::string stem = new_stem(unquoted(name));
    return single ? single_file(stem) : file_pair(stem);
}

DatasetPlaces places_of(const DatasetFiles& files, Place (*look)(std::string_view path)) {
    Place header = look(files.header);
    Place data = files.is_single_file() ? header : look(files.data);
    require_one_folder(header, data, look == look_to_read ? "read" : "save");
    return {files, std::move(header), std::move(data)};
}

DatasetPlaces places_to_write(std::string_view name) { return places_of(files_to_write(name)); }

OpenDatasetFiles open_at(const DatasetPlaces& places) {
    if (places.is_single_file()) return {regular(InputFile::at(places.header)), std::nullopt};
    InputPair pair = open_pair_at(places.header, places.data);
    return {regular(std::move(pair.first)), regular(std::move(pair.second))};
}

}  // namespace kovalt
