#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/pair_commit.h"

namespace kovalt {

// The one rule for which files a name stands for. Whatever tests, loads, saves, copies, renames or deletes a dataset
// asks here, so that they all mean the same one.

/// The files of one dataset. In the single-file form both are the same.
struct DatasetFiles {
    bool is_single_file() const { return header == data; }
    /// Each file once, the header first.
    std::vector<std::string> paths() const;

    std::string header;
    std::string data;
};

/// The dataset that a name stands for, if its header exists. A full stop in the name is first taken as part of the
/// stem, then as the start of an extension. A pair goes before a single file, unless the name ends in ".kov". It looks
/// by path, and so serves what decides what to say or offer; what reads, removes or moves a dataset chooses its form
/// at the folder that its walk opened (look_at_dataset).
std::optional<DatasetFiles> files_to_read(std::string_view name);

/// The dataset that a name stands for, as files_to_read finds it. Throws FileError if there is none.
DatasetFiles files_of_dataset(std::string_view name);

/// A dataset's files open for reading, the header and the data of one save (open_pair_at). In the single-file form
/// the cells follow the header in its file, and `data` is absent.
struct OpenDatasetFiles {
    InputFile header;
    std::optional<InputFile> data;

    /// Where the cells are, once the header has been read in the single-file form.
    InputFile& cells() { return data ? *data : header; }
};

/// Removes a dataset's files as one (remove_pair), so that it is whole or gone also where the program is killed
/// meanwhile, also on a full disk. Nothing removed if there were none; not lasting where the folder could not be synced
/// once they were gone. Throws FileError where a file stays: DiskFull where the
/// disk had no room even for that, RefusedWrite where another user's link on the way would lead the removal elsewhere.
Removal remove_dataset_files(const DatasetFiles& files);
/// Gives a dataset's files the names of another of the same form that nothing has yet (rename_pair); the single-file
/// form is moved as one file. Throws FileError.
void move_dataset_files(const DatasetFiles& from, const DatasetFiles& to);

/// The dataset that the name would load, or else a new one. Throws FileError for a name that a new dataset cannot
/// have: an empty one, or one of a folder ("sub/", "." or ".."); and RefusedWrite for one that the file code keeps
/// for its own hidden files (is_reserved_name).
DatasetFiles files_to_write(std::string_view name);
/// The files of a new dataset of that name, whether or not they exist, in either form. Throws as files_to_write.
DatasetFiles files_to_create(std::string_view name, bool single);

/// A dataset's files as a save's one look found them (look_to_save): each the name where the save writes it, in its
/// folder as the look opened it. Every later step of the save, its marker, staged files, commit and the read of what
/// it saved, acts at these places, whatever stands at the names' paths meanwhile. In the single-file form both are the
/// same.
struct DatasetPlaces {
    bool is_single_file() const { return files.is_single_file(); }

    DatasetFiles files;
    Place header, data;
};
/// The dataset that a name stands for, as files_to_read chooses it, looked at once for a step that `doing` names (read,
/// remove, rename): the name's folder walked once under the link rule (look_at_name; a name in the current folder is
/// in the folder entered), and the form chosen there, at the handle that the walk opened, with a commit under way
/// waited for and one cut short finished there, so that what is named, what is looked at and what is acted on are one
/// folder's, whatever stands at its path meanwhile. The places are the names themselves, spelt as the folder lists
/// them, not what a link there leads to. None where no header stands there. Refuses as look_at_name does.
std::optional<DatasetPlaces> look_at_dataset(std::string_view name, std::string_view doing);
/// The one door for every read of a dataset: the dataset that a name stands for, looked at once (look_at_dataset), and
/// a link of this user's at a name followed as a copy follows it (look_to_read), so that nothing is read through
/// another user's link in a folder that others may write (a RefusedWrite that names it and its owner). None where no
/// header stands there. Read it with open_at.
std::optional<DatasetPlaces> places_to_read(std::string_view name);
/// The same, throwing FileError where there is none.
DatasetPlaces places_of_dataset(std::string_view name);
/// Removes the dataset that a name stands for, as look_at_dataset finds it, as remove_dataset_files does.
Removal remove_dataset(std::string_view name);
/// Gives the dataset that `old_name` stands for, as look_at_dataset finds it, the names of a dataset of the same form
/// that `new_name` stands for, as move_dataset_files does. Throws FileError where none stands there.
void move_dataset(std::string_view old_name, std::string_view new_name);

/// Looks once at the files of a dataset to save; `look` looks at each (look_to_save, or one that words its failures
/// otherwise). Throws as look_to_save does.
DatasetPlaces places_of(const DatasetFiles& files, Place (*look)(std::string_view path) = look_to_save);
/// The dataset that the name would load, or else a new one (files_to_write), looked at once to be saved (places_of).
DatasetPlaces places_to_write(std::string_view name);
/// A dataset's files open for reading at the places that a look found, as the loads open them. `open` opens each,
/// as open_pair_at's does.
OpenDatasetFiles open_at(const DatasetPlaces& places, InputFile (*open)(const Place&) = &InputFile::at);
/// Opens one file of a dataset at its place, with the words by which users hear that it cannot be opened. For open_at.
InputFile open_dataset_input_at(const Place& place);

}  // namespace kovalt
