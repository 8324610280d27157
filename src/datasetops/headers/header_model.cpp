#include "datasetops/headers/header_model.h"

#include <array>

#include <fmt/format.h>

#include "platform/error.h"
#include "platform/paths.h"
#include "storage/dataset_copy.h"
#include "storage/dataset_files.h"
#include "storage/staged_dataset.h"
#include "storage/ufile.h"

namespace kovalt {

HeaderModel HeaderModel::open(std::string_view name) {
    HeaderModel model;
    model.header_ = ufile(name).header();
    model.name_ = name;
    return model;
}

std::string HeaderModel::cell_type() const {
    static constexpr std::array<std::string_view, 21> names{
        "UNKNOWN", "BYTE",    "BOOLEAN", "SHORTINT", "WORD",     "SMALLINT", "LONGINT",
        "SINGLE",  "REAL",    "DOUBLE",  "COMP",     "EXTENDED", "LABEL",    "SET",
        "STRING",  "POINTER", "CHAR",    "INTEGER",  "NODELIST", "SPARSEMA", "INT64"};
    const auto code = static_cast<std::size_t>(header_.dt);
    return std::string(code < names.size() ? names[code] : names[0]);
}

std::string HeaderModel::date() const {
    return fmt::format("{}-{}-{}", header_.date.year, header_.date.month, header_.date.day);
}

void HeaderModel::save(const DatasetHeader& edited, int version, std::string_view target) {
    const std::optional<DatasetFiles> source = files_to_read(name_);
    const std::optional<DatasetFiles> existing = files_to_read(target);
    const bool in_place = source && existing && same_file(source->header, existing->header);
    if (in_place) {
        replace_header(target, edited, {.version = version});
    } else {
        if (!source) throw FileError(fmt::format("Dataset {} no longer exists.", name_));
        // One commit of the edited header with the copied cells, so that a save cut short leaves the target as it was.
        copy_cells_under_header(*source, files_to_write(target), edited, {.version = version});
    }
    header_ = ufile(target).header();
    name_ = target;
}

void HeaderModel::warn_of_cells_left_out() const try { const ufile dataset(name_); } catch (const FileError&) {
}

}  // namespace kovalt
