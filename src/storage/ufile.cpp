/*
 * Opens a dataset, waiting for other programs where needed, and reads its cells in order or by
 * row, column and diagonal. Each read passes through advance, which keeps cells_read_ in step with
 * the file position and stops reads past the last matrix; seek_cell sets both together. Files that
 * store rows as lists of columns are read a whole row at a time by loadmembers and spread into
 * zeros and ones, while other types are read directly or converted in runs.
 */
#include "storage/ufile.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <fmt/format.h>

#include "base/index_check.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

// A load waits while another program, as another user's, holds the dataset that it saves, and STOP ends the wait: the
// load goes no further, and says so, as a save, a rename or a removal that STOP ends while it waits does.

[[noreturn]] void refuse_after_stop(std::string_view dataset) {
    throw StoppedWaiting(
        fmt::format("Unable to load {}: STOP was pressed while waiting for another program. {} was not "
                    "loaded.",
                    dataset, file_name_of(dataset)));
}

DatasetPlaces places_waited_for(std::string_view name) try { return places_of_dataset(name); } catch (const Stopped&) {
    refuse_after_stop(name);
}

OpenDatasetFiles opened_once_waited_for(const DatasetPlaces& places) try {
    return open_at(places, open_dataset_input_at);
} catch (const Stopped&) {
    refuse_after_stop(places.files.header);
}

/// The dataset that the name stands for, open. A commit that its open finished, as a rename in letter case alone cut
/// short, may have spelt the names otherwise than the look found them: where the open fails so, they are looked at
/// once more.
OpenedDataset opened_once_waited_for(std::string_view name) {
    DatasetPlaces places = places_waited_for(name);
    try {
        return {opened_once_waited_for(places), places.files.header};
    } catch (const RefusedWrite&) {
        throw;
    } catch (const StoppedWaiting&) {
        // A refusal or a stopped wait goes straight out; only other file errors lead to a second
        // look.
        throw;
    } catch (const FileError&) {
        const std::exception_ptr failed = std::current_exception();
        std::optional<DatasetPlaces> again;
        try {
            again = places_to_read(name);
        } catch (const Stopped&) {
            refuse_after_stop(name);
        }
        // The same names would only fail again, so the first error is reported. After other names
        // the open is tried once more outside the try, and a failure there is final.
        if (!again || (again->header.name() == places.header.name() && again->data.name() == places.data.name()))
            std::rethrow_exception(failed);
        places = *std::move(again);
    }
    return {opened_once_waited_for(places), places.files.header};
}

}  // namespace

ufile::ufile(std::string_view name, Generation generation, SurplusNotice notice)
    : ufile(opened_once_waited_for(name), generation, notice) {}

ufile::ufile(OpenedDataset opened, Generation generation, SurplusNotice notice)
    : ufile(std::move(opened.files), opened.header_name, generation, notice) {}

// Takes the places as given: a failed open is not followed by a second look, as it is for a name.
ufile::ufile(const DatasetPlaces& places, Generation generation, SurplusNotice notice)
    : ufile(opened_once_waited_for(places), places.files.header, generation, notice) {}

ufile::ufile(OpenDatasetFiles files, const std::string& header_name, Generation generation, SurplusNotice notice)
    : file_(std::move(files.header)), header_(read_header(file_)), generation_(generation) {
    // Kept before file_ turns into the data file of a pair, since the notice names both.
    const std::string header_path = file_.path();
    if (files.data) file_ = std::move(*files.data);
    // In the single-file form this is the byte after the header, because read_header has left the
    // file there.
    first_byte_ = file_.position();
    check_data_size(header_, header_name, file_);
    if (notice == SurplusNotice::given) warn_of_surplus_cells(header_, header_path, file_.path(), file_.remaining());
}

void ufile::advance(std::int64_t cells) {
    // Refused when cells are read, not in the constructor.
    if (generation_ == Generation::newer && (dt() == datatype::setdt || dt() == datatype::labeldt))
        throw FileError(fmt::format("Illegal datatype in data file {}", file_.path()));
    cells_read_ += cells;
    // The row of the last cell read, from 0, must lie below nr * nm. With 2 rows, 3 columns and 1
    // matrix, cell 6 gives 5 / 3 = 1 and passes, while cell 7 gives 6 / 3 = 2 and throws. The
    // division keeps the product to two sizes, which fits in 64 bits.
    if (cells > 0 && (cells_read_ - 1) / std::max(header_.nc(), 1) >= std::int64_t{header_.nr()} * header_.nm())
        throw FileError(fmt::format("The data file {} has no more matrices.", file_.path()));
}

template <class T>
void ufile::loadtyped(std::span<T> cells) {
    // Returns before advance, because loadmembers accounts for each row itself and the cells would
    // be counted twice.
    if (lists_members(dt())) return expand_members(cells);
    advance(std::ssize(cells));
    if (dt() == datatype_of<T>) {
        file_.read_into(cells);
        // Single cells are read as they lie, which costs no pass over them: no save writes one beyond the range.
        if constexpr (std::same_as<T, double>) cell_rules::hold_in_cells(cells);
        return;
    }
    if (dt() == datatype::labeldt) return file_.skip(cells.size() * element_size(dt()));
    // Runs keep the buffer small however much is asked for: 20000 cells go as 8192, 8192 and 3616.
    while (!cells.empty()) {
        const std::span<T> run = cells.first(std::min(cells.size(), run_length));
        buffer_.resize(run.size() * element_size(dt()));
        file_.read_bytes(buffer_);
        decode_cells(dt(), buffer_, run, generation_);
        cells = cells.subspan(run.size());
    }
}

template <class T>
void ufile::expand_members(std::span<T> rows) {
    std::ranges::fill(rows, T{0});
    for (std::size_t start = 0; start < rows.size(); start += header_.nc()) {
        // With 4 columns, a second row that lists 1 and 3 sets rows[4] and rows[6].
        for (const int j : loadmembers()) rows[start + j - 1] = 1;
    }
}

std::vector<int> ufile::loadmembers() {
    advance(header_.nc());
    std::vector<int> members = dt() == datatype::setdt ? read_set() : read_node_list();
    // What is left lies in 1 to nc, which expand_members relies on for its indexing. The older
    // generation drops strays silently.
    const auto strays = std::erase_if(members, [this](int j) { return j < 1 || j > header_.nc(); });
    if (strays > 0 && generation_ == Generation::newer)
        throw FileError(fmt::format("The data file {} lists a column that the matrix does not have.", file_.path()));
    return members;
}

std::vector<int> ufile::read_set() {
    const auto bits = file_.read<MemberSet>();
    std::vector<int> members;
    for (int j = 1; j <= largest_set_member; ++j) {
        // Column j is bit j % 8 of byte j / 8, as savemembers writes it: column 10 is bit 2 of
        // byte 1. Bit 0 of byte 0 stands for no column and is passed over.
        if (bits[j / 8] >> j % 8 & 1) members.push_back(j);
    }
    return members;
}

std::vector<int> ufile::read_node_list() {
    const std::int64_t count = file_.read<std::uint32_t>();
    // The count comes from the file, so its bytes are required before memory is taken for them. It
    // is held in 64 bits because 2^30 * 4 would wrap to 0 in 32.
    file_.require(count * 4);
    std::vector<int> members(count);
    file_.read_into(std::span(members));
    return members;
}

void ufile::seek_cell(std::int64_t row, int column) {
    const std::int64_t cell = row * header_.nc() + column;
    if (dt() != datatype::nodelistdt) {
        // A set row is stored as one element, so its offset counts rows, though cells_read_ still
        // counts nc cells for it. In a file of doubles with 5 columns, row 2 and column 3 give
        // cell 13, 104 bytes after first_byte_.
        file_.seek(first_byte_ + (dt() == datatype::setdt ? row : cell) * element_size(dt()));
        cells_read_ = cell;
        return;
    }
    // Node-list rows vary in length, so the position can only be reached by reading forward, from
    // the start if it lies behind. Callers pass column 0 for these files, so the loop ends exactly
    // at the row.
    if (cell < cells_read_) {
        file_.seek(first_byte_);
        cells_read_ = 0;
    }
    while (cells_read_ < cell) loadmembers();
}

void ufile::seekmatrix(int k) {
    check_index(k, header_.nm());
    seek_cell(std::int64_t{k - 1} * header_.nr(), 0);
}

template <class T>
T ufile::load_cell(int i, int j) {
    if (lists_members(dt())) {
        seek_cell(i - 1, 0);
        // A column listed twice still gives 1.
        return std::ranges::count(loadmembers(), j) != 0;
    }
    seek_cell(i - 1, j - 1);
    T cell{};
    loadtyped(std::span(&cell, 1));
    return cell;
}

template <class T>
std::vector<T> ufile::loadrow(int i) {
    check_index(i, header_.nr());
    seek_cell(i - 1, 0);
    std::vector<T> row(header_.nc());
    loadtyped<T>(row);
    return row;
}

template <class T>
void ufile::loadrowstart(int i, std::span<T> cells) {
    check_index(i, header_.nr());
    seek_cell(i - 1, 0);
    // Keeps the read from running on into the next row; what the caller's span holds beyond nc is
    // left as it was.
    cells = cells.first(std::min(cells.size(), static_cast<std::size_t>(header_.nc())));
    if (!lists_members(dt())) return loadtyped(cells);
    // Listed columns can fall anywhere in the row, so it is expanded whole before its start is
    // copied.
    std::vector<T> row(header_.nc());
    loadtyped<T>(row);
    std::ranges::copy(std::span(row).first(cells.size()), cells.begin());
}

template <class T>
std::vector<T> ufile::loadcol(int j) {
    check_index(j, header_.nc());
    std::vector<T> column;
    // Rows are taken in ascending order, so a node-list file is read forward without going back to
    // its start between cells.
    for (int i = 1; i <= header_.nr(); ++i) column.push_back(load_cell<T>(i, j));
    return column;
}

template <class T>
std::vector<T> ufile::loaddiag() {
    std::vector<T> diagonal;
    for (int i = 1; i <= std::min(header_.nr(), header_.nc()); ++i) diagonal.push_back(load_cell<T>(i, i));
    return diagonal;
}

#define KOVALT_INSTANTIATE(T)                             \
    template void ufile::loadtyped(std::span<T>);         \
    template std::vector<T> ufile::loadrow(int);          \
    template void ufile::loadrowstart(int, std::span<T>); \
    template std::vector<T> ufile::loadcol(int);          \
    template std::vector<T> ufile::loaddiag();
// The templates are defined here, so other sources can link only to the cell types instantiated by
// this list.
KOVALT_FOR_EACH_CELL_TYPE(KOVALT_INSTANTIATE)

}  // namespace kovalt
