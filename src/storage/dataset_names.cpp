/*
 * Turns the names that users type, pick or leave in settings into the file names of a dataset, and
 * finds out which of those files exist. The text half works through StripQuotes and
 * StripExtension, so that quotes and a typed extension never end up inside a new name. The disk
 * half asks files_to_read or file_exists. Names for edit boxes are built on both, and the settings
 * decide how much of the folder they show.
 */
#include "storage/dataset_names.h"

#include <set>

#include <fmt/format.h>

#include "base/keywords.h"
#include "base/settings.h"
#include "base/strings.h"
#include "platform/paths.h"
#include "platform/user.h"
#include "storage/dataset_files.h"

namespace kovalt {
namespace {

// Any extension already there is replaced: "wave.kov" with ".##h" gives "wave.##h". An empty name
// stays empty instead of becoming a bare extension.
std::string with_extension(std::string_view name, std::string_view extension) {
    return name.empty() ? std::string() : StripExtension(name).append(extension);
}

bool has_pair_extension(std::string_view name) { return MatchKeywords(extension_of(name), ".##h|.##d"); }

bool is_in_current_folder(std::string_view name) { return same_file(folder_of(StripQuotes(name)), "."); }

/// The file stem + extension, or the stem itself if it ends so.
std::optional<std::string> find_single_file(const std::string& stem, std::string_view extension) {
    // The longer name wins: for "wave.kov" a file "wave.kov.kov" is taken before "wave.kov"
    // itself.
    if (std::string name = stem + std::string(extension); file_exists(name)) return name;
    if (EqualNoCase(extension_of(stem), extension) && file_exists(stem)) return stem;
    return std::nullopt;
}

}  // namespace

std::string StripExtension(std::string_view name) {
    const std::string path = StripQuotes(name);
    // For "wave.2-deg" the extension found is ".2-deg"; its hyphen makes the whole path come back.
    // "wave.2" has none and becomes "wave".
    return extension_of(path).find('-') == std::string::npos ? without_extension(path) : path;
}

std::string FileNameOnly(std::string_view name) { return file_name_of(StripQuotes(name)); }
std::string BaseFileName(std::string_view name) { return StripExtension(FileNameOnly(name)); }

std::string file_name_part(std::string_view text) {
    std::string part(text);
    for (char& c : part) {
        // Without the cast, bytes above 0x7f could be negative where char is signed, and would
        // pass for control characters.
        const auto code = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || code < 0x20 || code == 0x7f) c = '_';
    }
    return part;
}

std::vector<std::string> names_from_labels(std::string_view prefix, std::span<const std::string> labels,
                                           std::span<const int> numbers) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    // The header file that a save would create is what two names must not share.
    auto file = [](const std::string& name) {
        return UpperCaseStr(files_to_create(whole_dataset_name(name), false).header);
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // When numbers are given, there must be one for each label.
        const int number = numbers.empty() ? static_cast<int>(i) + 1 : numbers[i];
        std::string label = file_name_part(labels[i]);
        if (label == "." || label == "..") label = std::string(label.size(), '_');
        // With no prefix, the labels "a", "A", "a" give "a", "A-2", "a-3". The labels "a", "a-3",
        // "a" give "a-3-3" for the last, as its number is added until the name is free.
        std::string name = std::string(prefix) + label;
        while (taken.contains(file(name))) name += fmt::format("-{}", number);
        taken.insert(file(name));
        names.push_back(std::move(name));
    }
    return names;
}

std::string whole_dataset_name(std::string_view name) {
    std::string whole = StripQuotes(trimmed_view(name));
    // "wave.2" would be stripped to "wave", so it becomes "wave.2.##h"; "wave" and "wave.2-deg"
    // survive stripping and stay as they are.
    if (StripExtension(whole) != whole) whole.append(header_extension);
    return whole;
}

// Unlike StripExtension, this takes a tail with a hyphen for an extension, so "wave.2-deg" gets
// nothing added.
std::string AddDefaultExtension(std::string_view name, std::string_view extension) {
    std::string bare = StripQuotes(name);
    return extension_of(bare).empty() ? bare.append(extension) : bare;
}

std::string HeaderFileName(std::string_view name) { return with_extension(name, header_extension); }

std::string DataFileName(std::string_view name) {
    return name.empty() ? "SCRATCH.##D" : with_extension(name, data_extension);
}

std::string SingleFileName(std::string_view name) { return with_extension(name, single_file_extension); }
std::string DatabaseFileName(std::string_view name) { return with_extension(name, database_extension); }

std::string OutputPath(std::string_view name) {
    if (name.empty()) return current_folder();
    // With an output folder set, the name's own folder is dropped; without one the name comes back
    // untouched, quotes included.
    return settings.OutputDir.empty() ? std::string(name) : join_path(settings.OutputDir, FileNameOnly(name));
}

std::string dataset_stem(std::string_view name) {
    // The header found on disk decides where the stem ends; only when there is none is the text
    // itself cut.
    const std::optional<DatasetFiles> files = files_to_read(name);
    return files ? without_extension(files->header) : StripExtension(name);
}

bool HeaderFileExists(std::string_view name) { return files_to_read(name).has_value(); }

bool DatasetExists(std::string_view name) {
    const bool exists = HeaderFileExists(name);
    if (!exists) ShowMessage(fmt::format("Error: Dataset {} not found.", name));
    return exists;
}

bool RequireDataset(std::string_view name) {
    const bool exists = HeaderFileExists(name);
    if (!exists) ErrorMessage("File does not exist.");
    return exists;
}

std::optional<kvfilerec> DetectDatasetFile(std::string_view name) {
    std::string stem = StripQuotes(name);
    if (const auto file = find_single_file(stem, database_extension)) return kvfilerec{DatasetForm::database, *file};
    if (const auto file = find_single_file(stem, single_file_extension)) {
        return kvfilerec{DatasetForm::single_file, *file};
    }
    // This comes after the two searches above, which need the stem as typed. "wave.##d" becomes
    // "wave", and so leads to its header.
    if (has_pair_extension(stem)) stem = without_extension(stem);
    const std::string header = stem + std::string(header_extension);
    // DataFileName gets the header, not the stem, because it strips an extension: "wave.2.##h"
    // gives "wave.2.##d", where "wave.2" would give "wave.##d".
    if (file_exists(header) && file_exists(DataFileName(header))) return kvfilerec{DatasetForm::pair, header};
    return std::nullopt;
}

std::string shown_dataset_name(std::string_view name) {
    return settings.DisplayFullPathnames ? dataset_stem(name) : shown_file_name(name);
}

std::string shown_file_name(std::string_view name) {
    return !settings.DisplayFullPathnames && is_in_current_folder(name) ? FileNameOnly(name) : std::string(name);
}

std::string picked_dataset_name(std::string_view name) {
    if (!is_in_current_folder(name)) return StripQuotes(name);
    const std::string file = FileNameOnly(name);
    // "wave.##h" is shown as "wave", but "wave.2.##h" and "wave.kov" keep their extensions.
    const std::string stem = without_extension(file);
    // A stem with a full stop of its own would lose its tail when it is read back.
    return has_pair_extension(file) && extension_of(stem).empty() ? stem : file;
}

std::string ChooseDefaultDatasetName(std::string_view remembered, std::string_view default_output) {
    // Only file names are compared, so a default output of the same name in another folder also
    // rules the last dataset out.
    const bool takes_last = (remembered.empty() || settings.SmartDefaultNames) &&
                            FileNameOnly(settings.LastDataset) != FileNameOnly(default_output);
    return takes_last ? settings.LastDataset : FileNameOnly(remembered);
}

std::string proposed_output_name(std::string_view suffix, std::string_view base) {
    return shown_dataset_name(BaseFileName(base).append(suffix));
}

}  // namespace kovalt
