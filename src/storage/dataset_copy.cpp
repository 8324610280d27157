#include "storage/dataset_copy.h"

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
        return header.commit();
    }
    StagedFile data(to.data);
    data.write_rest_of(source, bytes);
    commit_pair(header, data);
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
    OpenDatasetFiles source = open_to_read(from);
    header.dt = read_header(source.header).dt;
    check_data_size(header, from.header, source.cells());

    StagedFile target(to.header);
    target.write(encode_header(header, format));
    copy_rest_as_cells(source.cells(), target, to, announced_data_bytes(header));
}

}  // namespace kovalt
