#include "storage/dataset_copy.h"

#include <algorithm>

#include "platform/file.h"
#include "platform/pair_commit.h"
#include "storage/header.h"

namespace kovalt {
namespace {

/// Writes what remains of `source`, or its first `bytes`, as the cells that follow the header staged so far, and
/// commits the target.
void copy_rest_as_cells(InputFile& source, StagedFile& header, const DatasetPlaces& to,
                        std::optional<std::int64_t> bytes = {}) {
    if (to.is_single_file()) {
        header.write_rest_of(source, bytes);
        return commit_held(header);
    }
    StagedFile data(to.data);
    data.write_rest_of(source, bytes);
    commit_pair(header, data);
}

/// copy_cells_under_header, from the save that `read` stamps where one is given, which copies every byte of the
/// cells as an edit of the header in place keeps them.
std::optional<SaveStamp> copy_under_header(OpenDatasetFiles source, const std::string& from_header,
                                           const SaveStamp* read, const DatasetPlaces& to, DatasetHeader header,
                                           const HeaderFormat& format) {
    std::optional<SaveStamp> written = stamp_of_header_edit(source, from_header, read, header, format);
    if (!written) return std::nullopt;
    const std::optional<std::int64_t> bytes = read ? std::nullopt : announced_data_bytes(header);
    if (bytes) written->cell_bytes = std::min(written->cell_bytes, *bytes);
    StagedFile target(to.header);
    target.write(written->header_bytes);
    copy_rest_as_cells(source.cells(), target, to, bytes);
    return written;
}

}  // namespace

DatasetPlaces places_to_copy(const DatasetFiles& from) { return places_of(from, look_to_read); }

void copy_dataset_files(const DatasetFiles& from, const DatasetPlaces& to) {
    copy_dataset_files(places_to_copy(from), to);
}

void copy_dataset_files(const DatasetPlaces& from, const DatasetPlaces& places) {
    OpenDatasetFiles source = open_at(from);
    StagedFile header(places.header);
    std::int64_t header_bytes = source.header.size();
    if (from.is_single_file() || places.is_single_file()) {
        read_header(source.header);
        header_bytes = source.header.position();
        source.header.seek(0);
    }
    header.write(source.header.read_string(header_bytes));
    copy_rest_as_cells(source.cells(), header, places);
}

void copy_cells_under_header(const DatasetPlaces& from, const DatasetPlaces& to, DatasetHeader header,
                             const HeaderFormat& format) {
    (void)copy_under_header(open_at(from), from.files.header, nullptr, to, std::move(header), format);
}

std::optional<SaveStamp> copy_cells_under_header_at(const DatasetPlaces& from, const SaveStamp& read,
                                                    const DatasetPlaces& to, DatasetHeader header,
                                                    const HeaderFormat& format) {
    return copy_under_header(open_at(from), from.files.header, &read, to, std::move(header), format);
}

}  // namespace kovalt
