#include "storage/dataset_copy.h"

#include "platform/file.h"
#include "storage/header.h"

namespace kovalt {
namespace {

std::int64_t header_length(const std::string& path) {
    InputFile file(path);
    read_header(file);
    return file.position();
}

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
    InputFile source(from.header);
    StagedFile header(to.header);
    const bool cells_follow_header = from.is_single_file() || to.is_single_file();
    header.write(source.read_string(cells_follow_header ? header_length(from.header) : source.size()));

    if (!from.is_single_file()) source = InputFile(from.data);
    copy_rest_as_cells(source, header, to);
}

void copy_cells_under_header(const DatasetFiles& from, const DatasetFiles& to, DatasetHeader header,
                             const HeaderFormat& format) {
    InputFile source(from.header);
    header.dt = read_header(source).dt;
    if (!from.is_single_file()) source = InputFile(from.data);
    check_data_size(header, from.header, source);

    StagedFile target(to.header);
    target.write(encode_header(header, format));
    copy_rest_as_cells(source, target, to, announced_data_bytes(header));
}

}  // namespace kovalt
