#include "storage/stored_header.h"

#include <algorithm>

namespace kovalt {

std::optional<std::string> StoredHeader::shortfall() const {
    return data_shortfall(header, header_path, data_path, stamp.cell_bytes);
}

void StoredHeader::warn_of_surplus_cells() const {
    kovalt::warn_of_surplus_cells(header, header_path, data_path, stamp.cell_bytes);
}

StoredHeader read_stored_header(OpenDatasetFiles& files) {
    InputFile& file = files.header;
    StoredHeader stored{.header = read_header(file)};
    const std::int64_t header_bytes = file.position();
    file.seek(0);
    stored.stamp = {.header_bytes = file.read_string(header_bytes), .cell_bytes = files.cells().remaining()};
    stored.header_path = file.path();
    stored.data_path = files.cells().path();
    return stored;
}

std::optional<SaveStamp> stamp_of_header_edit(OpenDatasetFiles& files, std::string_view header_path,
                                              const SaveStamp* read, DatasetHeader& edited,
                                              const HeaderFormat& format) {
    const StoredHeader stored = read_stored_header(files);
    if (read && stored.stamp != *read) return std::nullopt;
    edited.dt = stored.header.dt;
    const InputFile& cells = files.cells();
    check_data_size(edited, header_path, cells);
    if (read) warn_of_surplus_cells(edited, stored.header_path, stored.data_path, cells.remaining());
    const std::optional<std::int64_t> bytes = announced_data_bytes(edited);
    return SaveStamp{.header_bytes = encode_header(edited, format),
                     .cell_bytes = bytes ? std::min(cells.remaining(), *bytes) : cells.remaining()};
}

StoredHeader read_stored_header(const DatasetFiles& files) {
    OpenDatasetFiles opened = open_to_read(files, open_dataset_input);
    return read_stored_header(opened);
}

}  // namespace kovalt
