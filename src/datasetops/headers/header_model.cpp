#include "datasetops/headers/header_model.h"

#include <array>

#include <fmt/format.h>

#include "platform/error.h"
#include "platform/paths.h"
#include "storage/dataset_copy.h"
#include "storage/dataset_files.h"
#include "storage/staged_dataset.h"

namespace kovalt {

HeaderModel HeaderModel::open(std::string_view name) {
    HeaderModel model;
    model.stored_ = read_stored_header(places_of_dataset(name));
    model.name_ = name;
    if (!model.shortfall()) model.stored_.warn_of_surplus_cells();
    return model;
}

std::string HeaderModel::cell_type() const {
    static constexpr std::array<std::string_view, 21> names{
        "UNKNOWN", "BYTE",    "BOOLEAN", "SHORTINT", "WORD",     "SMALLINT", "LONGINT",
        "SINGLE",  "REAL",    "DOUBLE",  "COMP",     "EXTENDED", "LABEL",    "SET",
        "STRING",  "POINTER", "CHAR",    "INTEGER",  "NODELIST", "SPARSEMA", "INT64"};
    const auto code = static_cast<std::size_t>(header().dt);
    return std::string(code < names.size() ? names[code] : names[0]);
}

std::string HeaderModel::date() const {
    return fmt::format("{}-{}-{}", header().date.year, header().date.month, header().date.day);
}

void HeaderModel::save(const DatasetHeader& edited, int version, std::string_view target) {
    // The source is looked up once, as every read is, and a Save As reads it and compares it with the target at the
    // places found.
    const std::optional<DatasetPlaces> source = places_to_read(name_);
    if (!source) throw FileError(fmt::format("Dataset {} no longer exists.", name_));
    const DatasetPlaces& from = *source;
    // The target is looked up once: every later step, the read of what was saved included, acts at its places.
    const DatasetPlaces to = places_to_write(target);
    // Neither a header without cells nor a copy without them is saved. A data file that has come since makes the
    // dataset another save than the one read.
    if (stored_.data_missing() && !from.data.status()) throw FileError(*shortfall());
    std::optional<SaveStamp> written;
    if (same_file(from.header, to.header)) {
        written = replace_header_at(to, stored_.stamp, edited, {.version = version});
    } else {
        // One commit of the edited header with the copied cells, so that a save cut short leaves the target as it was.
        written = copy_cells_under_header_at(from, stored_.stamp, to, edited, {.version = version});
    }
    if (!written) {
        throw Error(fmt::format(
            "{} was saved by another program after it was opened here; open it again to edit its header.", name_));
    }
    // The header as the target holds it now, unless another program has saved the target since: the next save then
    // finds the target changed.
    StoredHeader saved;
    try {
        saved = read_stored_header_at(to);
    } catch (const FileError&) {
    }
    stored_ = saved.stamp == *written ? std::move(saved) : StoredHeader{.header = edited, .stamp = *written};
    name_ = target;
}

}  // namespace kovalt
