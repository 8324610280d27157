#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

// Users name a dataset with or without its folder, its extension and surrounding double quotes. The names made here
// are only text: the file layer finds them on disk whatever their case.

inline constexpr std::string_view header_extension = ".##h";
inline constexpr std::string_view data_extension = ".##d";
inline constexpr std::string_view single_file_extension = ".kov";
inline constexpr std::string_view database_extension = ".kovdb";

/// Without quotes and extension; the folder stays. A tail with a hyphen is no extension: outputs are named by adding
/// a suffix to their input's name, and "wave.2-deg" must not be saved over "wave".
std::string StripExtension(std::string_view name);
/// Without quotes and folder; the extension stays.
std::string FileNameOnly(std::string_view name);
/// Without quotes, folder and extension.
std::string BaseFileName(std::string_view name);
/// A label or a text from a file as part of a file name: each path separator and each control character in it becomes
/// "_", so that a file named after it stays in the folder of the others and its name ends where the text does.
std::string file_name_part(std::string_view text);
/// The names of datasets that are made one from each label, prefix + label, for the matrices numbered `numbers`
/// (1, 2, ... when empty). Each label is a file_name_part, all of it, full stops included; "." and ".." become "_"
/// and "__". A name that an earlier one of the list would already save to (its case aside) gets "-" and its number.
/// All names are settled at once, so a caller checks every one before it writes the first: a name that no dataset
/// can have (an empty one, or a folder's) throws FileError here. Save each under whole_dataset_name.
std::vector<std::string> names_from_labels(std::string_view prefix, std::span<const std::string> labels,
                                           std::span<const int> numbers = {});
/// The name under which a dataset saves, and then loads, with every full stop of `name` part of its name: a name
/// whose tail would be taken for an extension gets the header's own.
std::string whole_dataset_name(std::string_view name);
/// Without quotes, and with the extension unless it has one.
std::string AddDefaultExtension(std::string_view name, std::string_view extension);

// An empty name has no files, except the data file "SCRATCH.##D".

std::string HeaderFileName(std::string_view name);
std::string DataFileName(std::string_view name);
std::string SingleFileName(std::string_view name);
std::string DatabaseFileName(std::string_view name);

/// The name moved into the output folder, if one is set. An empty name gives the current folder.
std::string OutputPath(std::string_view name);

/// The dataset that the name would load, with its folder and without extension. Unlike StripExtension, it keeps the
/// full stop of a "wave.2" that exists.
std::string dataset_stem(std::string_view name);

/// Whether the name has a header to load, in a file of its own or in the single-file form.
bool HeaderFileExists(std::string_view name);
/// HeaderFileExists, with the message "Error: Dataset ... not found." when it does not.
bool DatasetExists(std::string_view name);
/// HeaderFileExists, with the error box "File does not exist." when it does not.
bool RequireDataset(std::string_view name);

enum class DatasetForm { pair, single_file, database };

struct kvfilerec {
    DatasetForm form;
    /// The file that holds the header.
    std::string filename;
};

/// The database, else the single file, else the pair if both its files are there. A name that ends in one of their
/// extensions may name that file; any other full stop belongs to the stem.
std::optional<kvfilerec> DetectDatasetFile(std::string_view name);

// What edit boxes show. Unless DisplayFullPathnames is on, a file of the current folder loses its folder.

/// With DisplayFullPathnames on, its dataset_stem.
std::string shown_dataset_name(std::string_view name);
std::string shown_file_name(std::string_view name);
/// A pick of the open-dataset dialog: in the current folder it loses the folder, and a dataset its extension too.
std::string picked_dataset_name(std::string_view name);

/// The input that a dialog proposes: the dataset used last, when nothing is remembered or SmartDefaultNames is on and
/// unless that is the dialog's own default output; else the remembered one.
std::string ChooseDefaultDatasetName(std::string_view remembered, std::string_view default_output);
/// The output that a dialog proposes, as shown: the base without folder and extension, then the suffix.
std::string proposed_output_name(std::string_view suffix, std::string_view base);

}  // namespace kovalt
