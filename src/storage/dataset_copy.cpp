#include "storage/dataset_copy.h"

#include <algorithm>

#include "platform/file.h"
#include "platform/pair_commit.h"
#include "storage/header.h"

namespace kovalt {
namespace {

/// Writes what remains of `source`, or its first `bytes`, as the cells that follow the header staged so far, and
/// commits the target.
void copy_rest_as_cells(InputFile& source, StagedFile& header, const DatasetFiles& to,
                        std::optional<std::int64_t> bytes = {}) {
    if (to.is_single_file()) {
        header.write_rest_of(source, bytes);
        return commit_held(header);
    }
    StagedFile data(to.data);
    data.write_rest_of(source, bytes);
    commit_pair(header, data);
}

/// copy_cells_under_header, from the save that `read` stamps where one is given.
std::optional<SaveStamp> copy_under_header(const DatasetFiles& from, const SaveStamp* read, const DatasetFiles& to,
                                           DatasetHeader header, const HeaderFormat& format) {
    OpenDatasetFiles source = open_to_read(from);
    const StoredHeader stored = read_stored_header(source);
    if (read && stored.stamp != *read) return std::nullopt;
    header.dt = stored.header.dt;
    InputFile& cells = source.cells();
    check_data_size(header, from.header, cells);
    if (read) warn_of_surplus_cells(header, stored.header_path, stored.data_path, cells.remaining());

    const std::optional<std::int64_t> bytes = announced_data_bytes(header);
    SaveStamp written{.header_bytes = encode_header(header, format),
                      .cell_bytes = bytes ? std::min(cells.remaining(), *bytes) : cells.remaining()};
    StagedFile target(to.header);
    target.write(written.header_bytes);
    copy_rest_as_cells(cells, target, to, bytes);
    return written;
}

}  // namespace

void copy_dataset_files(const DatasetFiles& from, const DatasetFiles& to) {
    OpenDatasetFiles source = open_to_read(from);
    StagedFile header(to.header);
    std::int64_t header_bytes = source.header.size();
    if (from.is_single_file() || to.is_single_file()) {
        read_header(source.header);
        header_bytes = source.header.position();
        source.header.seek(0);
    }
    header.write(source.header.read_string(header_bytes));
    copy_rest_as_cells(source.cells(), header, to);
}

void copy_cells_under_header(const DatasetFiles& from, const DatasetFiles& to, DatasetHeader header,
                             const HeaderFormat& format) {
    (void)copy_under_header(from, nullptr, to, std::move(header), format);
}

std::optional<SaveStamp> copy_cells_under_header(const DatasetFiles& from, const SaveStamp& read,
                                                 const DatasetFiles& to, DatasetHeader header,
                                                 const HeaderFormat& format) {
    return copy_under_header(from, &read, to, std::move(header), format);
}

}  // namespace kovalt
