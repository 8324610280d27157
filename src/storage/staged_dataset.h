#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "storage/cell_codec.h"
#include "storage/dataset_files.h"
#include "storage/header.h"
#include "storage/stored_header.h"

namespace kovalt {

/// A dataset being written. Nothing shows under its name before commit(), and without one nothing stays behind.
/// A name that ends in ".kov" gets the single-file form. Failures throw FileError.
class StagedDataset {
public:
    StagedDataset(std::string_view name, datatype dt, Generation generation = Generation::newer);

    /// The file that will hold the header.
    const std::string& path() const { return header_.path(); }
    datatype dt() const { return dt_; }
    std::uint64_t cells_written() const { return cells_written_; }

    /// Appends cells of any type; to a set or node-list file, one row for each call.
    template <class T>
    void savetyped(std::span<const T> cells);
    /// Appends a row of nc cells that has a 1 in the given columns. A node-list file keeps their order.
    void savemembers(std::span<const int> columns, int nc);

    /// Whether the cells are exactly those that the header announces.
    bool completes(const DatasetHeader& header) const;
    /// Replaces the dataset. The header's cell type is taken to be dt().
    void commit(DatasetHeader header, const HeaderFormat& format = {});

    /// For a result with more rows than their labels could be held for: the header is written first, with final
    /// sizes and without its row labels, which follow one at a time by label_row, in order, before commit(). Not for
    /// the style tkv5dataset.
    void begin_header(DatasetHeader header, const HeaderFormat& format = {});
    void label_row(std::string_view label);
    /// Replaces the dataset begun by begin_header, once every row has its label and every cell is written.
    void commit();

private:
    StagedDataset(const DatasetPlaces& places, datatype dt, Generation generation);

    void write(std::span<const std::byte> bytes);
    void flush_labels();
    void commit_cells();

    datatype dt_;
    Generation generation_;
    StagedFile header_;
    /// Absent in the single-file form, whose cells wait in memory for the header that precedes them.
    std::optional<StagedFile> data_;
    std::vector<std::byte> waiting_cells_;
    std::uint64_t cells_written_ = 0;
    std::vector<std::byte> buffer_;
    std::optional<HeaderEncoder> begun_;
    int rows_labelled_ = 0;
    std::string labels_;
};

/// Gives a dataset another header, keeping its cells, all of them, and their type: the data file of a pair is not
/// written, and the single-file form keeps every byte after its header. Throws FileError, with nothing changed, if the
/// header announces more cells than there are. Another program's save of the dataset goes whole before it or after it.
void replace_header(std::string_view name, DatasetHeader header, const HeaderFormat& format = {});
/// The same for an edit of the header that was read as `read`: unless the dataset is still that save, nothing is
/// written and the result is none. Otherwise the user hears of cells beyond those the header announces, which loads
/// leave unread (warn_about_data), and the result is the save as written.
[[nodiscard]] std::optional<SaveStamp> replace_header(std::string_view name, const SaveStamp& read,
                                                      DatasetHeader header, const HeaderFormat& format = {});
/// The same at the places where the save's look found the dataset's files (places_to_write), for a caller that has
/// looked them up already.
[[nodiscard]] std::optional<SaveStamp> replace_header_at(const DatasetPlaces& to, const SaveStamp& read,
                                                         DatasetHeader header, const HeaderFormat& format = {});

}  // namespace kovalt
