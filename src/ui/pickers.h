#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The standard dialogs for a file, a folder and a text. None changes the current folder; paths come back full.

namespace kovalt::ui {

inline constexpr std::string_view dataset_filter = "Datasets|*.##h";
inline constexpr std::string_view any_file_filter = "All files|*.*";

struct FilePicker {
    /// Descriptions and their patterns, as in "Text files|*.txt;*.prn|All files|*.*".
    std::string filter{any_file_filter};
    /// With its full stop; added to a name without one, unless the chosen file type has its own.
    std::string default_extension;
    /// The name offered at first.
    std::string name;
    /// Empty: the current folder.
    std::string folder;
    std::string title;
};

struct PickedFile {
    std::string path;
    /// The chosen entry of the filter, from 0.
    int type = 0;
};

std::optional<PickedFile> pick_file_to_open(const FilePicker& picker = {});
std::optional<PickedFile> pick_file_to_save(const FilePicker& picker = {});
/// Where a save writes another file than the one chosen (a workbook in the newer form, a dataset beside a workbook),
/// a save picker's question before replacing a file was about the chosen one, so it is asked here about the one
/// written: true when `written` is the chosen file under whatever name, does not exist, or may be replaced.
[[nodiscard]] bool may_replace(std::string_view written, std::string_view chosen);
/// The same for a dataset saved under the name that a save picker gave: asked about its header where neither of its
/// files is the one chosen, as for a name with another extension or one that stands for a dataset in the single-file
/// form.
[[nodiscard]] bool may_replace_dataset(std::string_view chosen);
/// The same for a dataset saved under `saved`, a name made of the one chosen.
[[nodiscard]] bool may_replace_dataset(std::string_view saved, std::string_view chosen);
/// Empty if cancelled.
std::vector<std::string> pick_files_to_open(const FilePicker& picker = {});
std::optional<std::string> BrowseForFolder(std::string_view start = {}, std::string_view title = "Select Directory");

/// The suite's open-dataset dialog. These give header files.
std::optional<std::string> pick_dataset();
std::vector<std::string> pick_datasets();
/// What was last chosen in that dialog, or empty.
std::string last_picked_dataset();

/// An input box. Nothing if cancelled.
std::optional<std::string> ask_text(std::string_view title, std::string_view prompt, std::string_view text = {});

struct FileType {
    std::string description;
    std::vector<std::string> patterns;
};

std::vector<FileType> file_types(std::string_view filter);
/// What a name without an extension gets when this entry of the filter is chosen.
std::string extension_to_add(const FilePicker& picker, int type);

}  // namespace kovalt::ui
