#include "storage/stored_header.h"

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

StoredHeader read_stored_header(const DatasetFiles& files) {
    OpenDatasetFiles opened = open_to_read(files, open_dataset_input);
    return read_stored_header(opened);
}

}  // namespace kovalt
