#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/dataset_files.h"
#include "storage/header.h"

namespace kovalt {

/// Which save of a dataset a header was read from, as far as an edit of the header alone can tell: the header's bytes
/// and how many bytes of cells follow it. Another save that left both the same leaves an edit of the header what it
/// was over the save read, so it may go on over that one too.
struct SaveStamp {
    std::string header_bytes;
    /// -1 where the data file was missing.
    std::int64_t cell_bytes = 0;

    bool operator==(const SaveStamp&) const = default;
};

/// A dataset's header as one save stored it, read without its cells, which need not be all there.
struct StoredHeader {
    DatasetHeader header;
    SaveStamp stamp;
    /// The files as they were opened, for messages.
    std::string header_path, data_path;

    bool data_missing() const { return stamp.cell_bytes < 0; }
    /// Why the cells cannot all be there, in the words of a load that fails on them or naming the data file that is
    /// missing; none if they can.
    std::optional<std::string> shortfall() const;
    /// Tells the user (warn_about_data) of cells beyond those the header announces.
    void warn_of_surplus_cells() const;
};

/// For a save of `edited` over the cells of the files open, read as far as their first cell: gives `edited` the cell
/// type that the files hold, and returns what the save writes, the header's bytes and all the bytes of cells. Where
/// `read` is given, it is none unless the dataset is still that save, and the user hears of cells beyond those that
/// `edited` announces (warn_about_data). Throws FileError, naming `header_path`, where there are too few cells for
/// `edited`.
std::optional<SaveStamp> stamp_of_header_edit(OpenDatasetFiles& files, std::string_view header_path,
                                              const SaveStamp* read, DatasetHeader& edited, const HeaderFormat& format);

/// Reads the header of the files open, leaving cells() at the first cell. Throws FileError as read_header does.
StoredHeader read_header_of(OpenDatasetFiles& files);
/// Opens the dataset's files as a load does, and reads its header; a pair's header alone where its data file is
/// missing.
StoredHeader read_stored_header(const DatasetPlaces& places);
/// Reads the header of what a save wrote, at the places where its look found the dataset's files.
StoredHeader read_stored_header_at(const DatasetPlaces& places);

}  // namespace kovalt
