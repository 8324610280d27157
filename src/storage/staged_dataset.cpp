#include "storage/staged_dataset.h"

#include <stdexcept>

#include <fmt/format.h>

#include "base/index_check.h"
#include "base/open_failure.h"
#include "base/settings.h"
#include "base/values.h"
#include "platform/error.h"
#include "platform/pair_commit.h"
#include "platform/paths.h"
#include "platform/user.h"

namespace kovalt {
namespace {

/// Labels go to the file in batches of about this many bytes.
constexpr std::size_t label_batch = 1 << 16;

/// A save's look at one of its files, with the words by which users hear that it cannot be written.
Place output_place(std::string_view path) try { return look_to_save(path); } catch (const RefusedWrite&) {
    throw;
} catch (const FileError&) {
    throw_unable_to_open(path, "OUTPUT");
}

/// A file staged at the place that the save's look found, with the same words.
StagedFile open_output(const Place& place) try { return StagedFile(place); } catch (const RefusedWrite&) {
    throw;
} catch (const FileError&) {
    throw_unable_to_open(place.named(), "OUTPUT");
}

}  // namespace

StagedDataset::StagedDataset(std::string_view name, datatype dt, Generation generation)
    : StagedDataset(places_of(files_to_write(name), output_place), dt, generation) {}

StagedDataset::StagedDataset(const DatasetPlaces& places, datatype dt, Generation generation)
    : dt_(dt), generation_(generation), header_(open_output(places.header)) {
    if (element_size(dt) == 0 || dt == datatype::booleandt)
        throw FileError(fmt::format("Unable to save {}: unknown datatype", places.files.header));
    if (!places.is_single_file()) data_ = open_output(places.data);
}

void StagedDataset::write(std::span<const std::byte> bytes) {
    if (data_) return data_->write_bytes(bytes);
    waiting_cells_.insert(waiting_cells_.end(), bytes.begin(), bytes.end());
}

template <class T>
void StagedDataset::savetyped(std::span<const T> cells) {
    if (lists_members(dt_)) {
        std::vector<int> members;
        for (int j = 1; j <= std::ssize(cells); ++j) {
            if (is_tie(cells[j - 1])) members.push_back(j);
        }
        return savemembers(members, static_cast<int>(cells.size()));
    }
    bool as_they_are = dt_ == datatype_of<T>;
    if constexpr (std::floating_point<T>) as_they_are = as_they_are && !cell_rules::any_beyond_cells(cells);
    if (as_they_are) {
        write(std::as_bytes(cells));
    } else {
        buffer_.resize(cells.size() * element_size(dt_));
        encode_cells(cells, dt_, buffer_, generation_);
        write(buffer_);
    }
    cells_written_ += cells.size();
}

void StagedDataset::savemembers(std::span<const int> columns, int nc) {
    for (const int j : columns) check_index(j, nc);
    if (dt_ == datatype::nodelistdt) {
        const auto count = static_cast<std::int32_t>(columns.size());
        write(std::as_bytes(std::span(&count, 1)));
        write(std::as_bytes(columns));
    } else if (dt_ == datatype::setdt) {
        MemberSet bits{};
        for (const int j : columns) {
            if (j <= largest_set_member) bits[j / 8] |= 1 << j % 8;
        }
        write(std::as_bytes(std::span(bits)));
    } else {
        std::vector<std::uint8_t> row(nc);
        for (const int j : columns) row[j - 1] = 1;
        return savetyped<std::uint8_t>(row);
    }
    cells_written_ += nc;
}

bool StagedDataset::completes(const DatasetHeader& header) const {
    return cells_written_ == static_cast<std::uint64_t>(header.nr()) * header.nc() * header.nm();
}

void StagedDataset::commit(DatasetHeader header, const HeaderFormat& format) {
    if (begun_) throw std::logic_error("A header that was begun is committed without another.");
    if (!completes(header)) throw FileError(fmt::format("Unable to save {}: the dataset is incomplete.", path()));
    header.dt = dt_;
    header_.write(encode_header(header, format));
    commit_cells();
}

void StagedDataset::begin_header(DatasetHeader header, const HeaderFormat& format) {
    if (begun_) throw std::logic_error("A header is begun twice.");
    header.dt = dt_;
    begun_.emplace(std::move(header), format);
    header_.write(begun_->head());
}

void StagedDataset::label_row(std::string_view label) {
    if (rows_labelled_ == begun_.value().header().nr()) throw std::logic_error("More row labels than rows.");
    begun_->append_row_label(labels_, label);
    ++rows_labelled_;
    if (labels_.size() >= label_batch) flush_labels();
}

void StagedDataset::flush_labels() {
    header_.write(labels_);
    labels_.clear();
}

void StagedDataset::commit() {
    if (rows_labelled_ != begun_.value().header().nr() || !completes(begun_->header()))
        throw FileError(fmt::format("Unable to save {}: the dataset is incomplete.", path()));
    flush_labels();
    header_.write(begun_->tail());
    commit_cells();
}

void StagedDataset::commit_cells() {
    if (data_) {
        commit_pair(header_, *data_);
    } else {
        header_.write_bytes(waiting_cells_);
        commit_held(header_);
    }
    // What a command keeps in the scratch folder is its own business, not a dataset the user has lost.
    if (!same_file(folder_of(path()), settings.ScratchPath)) note_saved_dataset(without_extension(path()));
}

namespace {

/// replace_header, over the save that `read` stamps where one is given.
std::optional<SaveStamp> replace_header_over(const DatasetPlaces& to, const SaveStamp* read, DatasetHeader header,
                                             const HeaderFormat& format) {
    // Held from the read to the commit, so that another program's save of the dataset goes whole before or after;
    // what keeps the marker out is told in words of the dataset.
    const PairHold hold(to.header);
    // A pair is read as one commit left it (open_pair_at). The dataset is read before anything is staged, so that a
    // save of another program's meanwhile is told as such, whatever keeps this one from writing.
    OpenDatasetFiles opened = open_at(to);
    std::optional<SaveStamp> written = stamp_of_header_edit(opened, to.files.header, read, header, format);
    if (!written) return std::nullopt;
    StagedFile replacement = open_output(to.header);
    replacement.write(written->header_bytes);
    // The cells stay as they stand, all of them: those beyond what the header announces may be what mends it.
    if (to.is_single_file()) replacement.write_rest_of(opened.cells());
    commit_held(replacement);
    return written;
}

}  // namespace

void replace_header(std::string_view name, DatasetHeader header, const HeaderFormat& format) {
    (void)replace_header_over(places_to_write(name), nullptr, std::move(header), format);
}

std::optional<SaveStamp> replace_header(std::string_view name, const SaveStamp& read, DatasetHeader header,
                                        const HeaderFormat& format) {
    return replace_header_over(places_to_write(name), &read, std::move(header), format);
}

std::optional<SaveStamp> replace_header_at(const DatasetPlaces& to, const SaveStamp& read, DatasetHeader header,
                                           const HeaderFormat& format) {
    return replace_header_over(to, &read, std::move(header), format);
}

#define KOVALT_INSTANTIATE(T) template void StagedDataset::savetyped(std::span<const T>);
KOVALT_FOR_EACH_CELL_TYPE(KOVALT_INSTANTIATE)

}  // namespace kovalt
