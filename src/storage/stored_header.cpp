/*
 * Reads a dataset's header along with a stamp of its raw bytes and the number of cell bytes behind
 * it. An edit stamps the open files afresh and compares that with the stamp of the earlier read
 * before it encodes the new header. Cells are measured but not read, so the file must stand at the
 * first cell once the header is parsed.
 */
#include "storage/stored_header.h"

#include <fmt/format.h>

#include "platform/error.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

/// Reads the header, leaving the file at its end, with its bytes in the stamp.
StoredHeader read_header_bytes(InputFile& file) {
    StoredHeader stored{.header = read_header(file), .header_path = file.path()};
    const std::int64_t header_bytes = file.position();
    // Only the parse tells how long the header is. Reading the same bytes again from 0 also brings
    // the file back to the first cell, from which remaining() counts.
    file.seek(0);
    stored.stamp.header_bytes = file.read_string(header_bytes);
    return stored;
}

}  // namespace

std::optional<std::string> StoredHeader::shortfall() const {
    // Tested first, since a cell_bytes of -1 is a mark and not a size to compare.
    if (data_missing())
        return fmt::format("The data file {} for the {} x {} x {} cells that {} announces is missing.", data_path,
                           header.nr(), header.nc(), header.nm(), header_path);
    return data_shortfall(header, header_path, data_path, stamp.cell_bytes);
}

void StoredHeader::warn_of_surplus_cells() const {
    kovalt::warn_of_surplus_cells(header, header_path, data_path, stamp.cell_bytes);
}

StoredHeader read_header_of(OpenDatasetFiles& files) {
    StoredHeader stored = read_header_bytes(files.header);
    stored.stamp.cell_bytes = files.cells().remaining();
    stored.data_path = files.cells().path();
    return stored;
}

std::optional<SaveStamp> stamp_of_header_edit(OpenDatasetFiles& files, std::string_view header_path,
                                              const SaveStamp* read, DatasetHeader& edited,
                                              const HeaderFormat& format) {
    const StoredHeader stored = read_header_of(files);
    // Compared before the size check, so that a dataset saved anew gives none rather than an error
    // about its cells.
    if (read && stored.stamp != *read) return std::nullopt;
    edited.dt = stored.header.dt;
    const InputFile& cells = files.cells();
    check_data_size(edited, header_path, cells);
    if (read) warn_of_surplus_cells(edited, stored.header_path, stored.data_path, cells.remaining());
    return SaveStamp{.header_bytes = encode_header(edited, format), .cell_bytes = cells.remaining()};
}

StoredHeader read_stored_header(const DatasetPlaces& places) {
    try {
        OpenDatasetFiles opened = open_at(places, open_dataset_input_at);
        return read_header_of(opened);
    } catch (const FileError&) {
        // Only a pair whose header is listed and whose data file is not goes on from here.
        if (places.is_single_file() || file_listed_at(places.data) || !file_listed_at(places.header)) throw;
    }
    // A header whose data file is missing is read alone, so that it can be seen.
    InputFile header = open_dataset_input_at(places.header);
    StoredHeader stored = read_header_bytes(header);
    stored.stamp.cell_bytes = -1;
    stored.data_path = places.data.named();
    return stored;
}

// Has no fallback to the header alone: a FileError from the open goes to the caller.
StoredHeader read_stored_header_at(const DatasetPlaces& places) {
    OpenDatasetFiles opened = open_at(places);
    return read_header_of(opened);
}

}  // namespace kovalt
