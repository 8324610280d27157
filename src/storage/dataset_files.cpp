#include "storage/dataset_files.h"

#include <array>

#include <fmt/format.h>
#include <sys/stat.h>

#include "base/open_failure.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/pair_commit.h"
#include "platform/pair_reading.h"
#include "platform/paths.h"
#include "platform/place.h"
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
            // whole by what opens it (open_at).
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

/// The header looked at for `doing` it, and the data file taken beside it in the folder that that look opened, so that
/// a refusal names the dataset by its header and no folder moved meanwhile parts the pair.
DatasetPlaces names_looked_at(const DatasetFiles& files, std::string_view doing) {
    const Place header = look_at_name(files.header, doing);
    return {files, header, files.is_single_file() ? header : look_beside(header, files.data)};
}

Removal remove_at(const DatasetPlaces& places) {
    if (places.is_single_file()) return {.removed = remove_file_or_throw(places.header)};
    return remove_pair(places.header, places.data);
}

void move_at(const DatasetPlaces& from, const DatasetFiles& to) {
    // One walk for each folder: new names in the old ones' folder are taken in the folder that the old header's look
    // opened, and each data file beside its header, so that no folder moved between two walks takes part of the move.
    const Place to_header = spelt_in_one_folder(from.files.header, to.header, true)
                                ? look_beside(from.header, to.header, true)
                                : look_at_new_name(to.header);
    if (from.is_single_file()) return move_file(from.header, to_header);
    rename_pair(from.header, from.data, to_header, look_beside(to_header, to.data, true));
}

}  // namespace

Removal remove_dataset_files(const DatasetFiles& files) { return remove_at(names_looked_at(files, "remove")); }

void move_dataset_files(const DatasetFiles& from, const DatasetFiles& to) {
    move_at(names_looked_at(from, "rename"), to);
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

OpenDatasetFiles open_at(const DatasetPlaces& places, InputFile (*open)(const Place&)) {
    if (places.is_single_file()) return {regular(open(places.header)), std::nullopt};
    InputPair pair = open_pair_at(places.header, places.data, open);
    return {regular(std::move(pair.first)), regular(std::move(pair.second))};
}

InputFile open_dataset_input_at(const Place& place) try { return InputFile::at(place); } catch (const FileError&) {
    throw_unable_to_open(place.named(), "INPUT");
}

namespace {

/// The place of the name `path` of a dataset's file, its folder walked once for `doing` it (look_at_name), where every
/// other name of the dataset is looked at too. A name in the current folder is there, which was looked at as it was
/// entered, and its handle is kept open for the next name there (place_in_current_folder), so that such a look costs no
/// walk.
Place look_at_first_name(const std::string& path, std::string_view doing) {
    if (path.find_first_of(path_separators) == std::string::npos && path != "." && path != "..") {
        if (Place here = detail::place_in_current_folder(absolute_path(path)); here.is_open())
            return here.beside(path, path);
    }
    return look_at_name(path, doing);
}

/// What look_at_dataset found, and whether a link stands at each name.
struct LookedDataset {
    DatasetPlaces places;
    bool header_link = false, data_link = false;
};

/// `or_new`: the files of a new dataset of the name there where none stands, as files_to_write gives them.
std::optional<LookedDataset> look_once(std::string_view name, std::string_view doing, bool or_new = false) {
    const std::string path = unquoted(name), stem = StripExtension(path);
    if (path.empty()) return std::nullopt;
    std::vector<DatasetFiles> candidates{single_file(stem)};
    if (!names_single_file(path)) candidates = {file_pair(path), single_file(path), file_pair(stem), single_file(stem)};
    const Place looked = look_at_first_name(candidates.front().header, doing);
    // Each name beside the one looked at, named as resolve_path spells it.
    const std::string folder = folder_of(looked.named());
    const auto at = [&](const std::string& path) {
        return looked.beside(file_name_of(path), join_path(folder, file_name_of(path)));
    };
    const auto spelt = [&](const Place& place) { return place.beside(place.name(), join_path(folder, place.name())); };
    const auto found = [&](const DatasetFiles& files, const Place& header, bool header_link) {
        LookedDataset dataset{{files, spelt(header), spelt(header)}, header_link, header_link};
        if (!files.is_single_file()) {
            const Place data = at(files.data);
            const std::optional<Place> listed = file_listed_at(data, &dataset.data_link);
            dataset.places.data = spelt(listed ? *listed : as_listed(data));
        }
        return dataset;
    };
    while (looked.is_open()) {
        for (const DatasetFiles& files : candidates) {
            const Place header = at(files.header);
            bool link = false;
            if (const std::optional<Place> listed = file_listed_at(header, &link)) return found(files, *listed, link);
            // A pair whose save was cut short may lack its header until it is whole again. One that has it is made
            // whole by what opens it (open_at).
            if (!files.is_single_file() && complete_interrupted_pair(header)) {
                const std::optional<Place> listed = file_listed_at(header, &link);
                return found(files, listed.value_or(header), listed && link);
            }
        }
        // A pair that another program is saving may lack its header for a moment.
        bool waited = false;
        for (const DatasetFiles& files : candidates) {
            if (!files.is_single_file()) waited |= await_pair(at(files.header));
        }
        if (!waited) break;
    }
    if (!or_new) return std::nullopt;
    const DatasetFiles files = files_to_create(name, names_single_file(path));
    return found(files, as_listed(at(files.header)), false);
}

}  // namespace

std::optional<DatasetPlaces> look_at_dataset(std::string_view name, std::string_view doing) {
    std::optional<LookedDataset> looked = look_once(name, doing);
    if (!looked) return std::nullopt;
    return std::move(looked->places);
}

std::optional<DatasetPlaces> places_to_read(std::string_view name) {
    std::optional<LookedDataset> looked = look_once(name, "read");
    if (!looked) return std::nullopt;
    // A link at a name, as the user's own to a file elsewhere, is followed under the rule of every read.
    DatasetPlaces& places = looked->places;
    if (looked->header_link) places.header = look_to_read(places.header.named());
    if (places.is_single_file()) places.data = places.header;
    if (!places.is_single_file() && looked->data_link) places.data = look_to_read(places.data.named());
    return std::move(places);
}

DatasetPlaces places_of_dataset(std::string_view name) {
    if (std::optional<DatasetPlaces> places = places_to_read(name)) return *std::move(places);
    throw FileError(fmt::format("Dataset {} not found.", name));
}

Removal remove_dataset(std::string_view name) {
    // Where none stands, the names of a new dataset are removed, as something else may stand at them.
    const std::optional<LookedDataset> looked = look_once(name, "remove", true);
    return looked ? remove_at(looked->places) : Removal{};
}

void move_dataset(std::string_view old_name, std::string_view new_name) {
    const std::optional<DatasetPlaces> from = look_at_dataset(old_name, "rename");
    if (!from) throw FileError(fmt::format("Dataset {} not found.", old_name));
    move_at(*from, files_to_create(new_name, from->is_single_file()));
}

}  // namespace kovalt
