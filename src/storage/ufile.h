#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "storage/cell_codec.h"
#include "storage/dataset_files.h"
#include "storage/header.h"

namespace kovalt {

/// Whether opening a dataset tells the user of cells that its data file holds beyond those its header announces.
enum class SurplusNotice { given, withheld };

/// A dataset's files open for reading, and its header's name as words give it.
struct OpenedDataset {
    OpenDatasetFiles files;
    std::string header_name;
};

/// A dataset open for reading: its header, and a position among its cells, which run row after row and matrix after
/// matrix. It goes on reading the same cells even if the dataset is replaced meanwhile. Failures throw FileError.
///
/// A cell type T is a byte, int16_t, int, float or double, and may be read from a file of any type.
class ufile {
public:
    /// Reads the header and checks it against the size of the data. Cells beyond those that the header announces,
    /// as older reshapes to fewer cells left them, are never read, and the user hears of them through
    /// warn_about_data unless the notice is withheld. STOP while it waits for another program's save of the dataset
    /// ends it in a StoppedWaiting that says that the dataset was not loaded.
    explicit ufile(std::string_view name, Generation generation = Generation::newer,
                   SurplusNotice notice = SurplusNotice::given);
    /// The same for the dataset at the places that its one look found (places_to_read).
    ufile(const DatasetPlaces& places, Generation generation, SurplusNotice notice);

    const DatasetHeader& header() const { return header_; }
    datatype dt() const { return header_.dt; }
    Generation generation() const { return generation_; }

    /// Reads the next cells; of a set or node-list file, whole rows only. A label file leaves them as they are.
    template <class T>
    void loadtyped(std::span<T> cells);
    /// The next row of a set or node-list file as its columns, in stored order. Costs their number, not nc.
    std::vector<int> loadmembers();
    /// Reads the next `cells` cells of a file of numbers a run at a time into the file's own buffer, and hands each
    /// run in order to take(run) as a span of numbers of the file's own type. Cells of the two types that are no number
    /// in memory come as what decode_cells makes of them: a boolean as a byte, an extended real as a double. A label
    /// file reads as none. So a caller that wants few of the cells converts only those, and holds no more than one run.
    template <class Take>
    void for_each_run(std::int64_t cells, Take take);

    /// Costs a pass over the rows before it in a node-list file, whose rows vary in length.
    void seekmatrix(int k);

    // Lines of the first matrix.
    template <class T>
    std::vector<T> loadrow(int i);
    /// The first cells.size() cells of row i, at most nc. Costs their number, but nc in a set or node-list file.
    template <class T>
    void loadrowstart(int i, std::span<T> cells);
    template <class T>
    std::vector<T> loadcol(int j);
    template <class T>
    std::vector<T> loaddiag();

private:
    ufile(OpenedDataset opened, Generation generation, SurplusNotice notice);
    ufile(OpenDatasetFiles files, const std::string& header_name, Generation generation, SurplusNotice notice);

    /// Both count from 0, the rows through all matrices.
    void seek_cell(std::int64_t row, int column);
    /// Accounts for cells about to be read.
    void advance(std::int64_t cells);
    std::vector<int> read_set();
    std::vector<int> read_node_list();
    template <class T>
    void expand_members(std::span<T> rows);
    template <class T>
    T load_cell(int i, int j);

    template <class Stored>
    std::span<const Stored> stored_as(std::size_t count) const {
        // The buffer is allocated, so aligned, for any number, and the read has just written its bytes.
        return {reinterpret_cast<const Stored*>(buffer_.data()), count};
    }
    template <class Decoded>
    std::span<const Decoded> decoded_as(std::size_t count, std::vector<Decoded>& decoded) const {
        decoded.resize(count);
        decode_cells<Decoded>(dt(), buffer_, decoded, generation_);
        return decoded;
    }

    /// The cells converted in one go, few enough to stay in the processor's cache.
    static constexpr std::size_t run_length = 8192;

    InputFile file_;
    DatasetHeader header_;
    Generation generation_;
    std::int64_t first_byte_ = 0;
    std::int64_t cells_read_ = 0;
    std::vector<std::byte> buffer_;
};

template <class Take>
void ufile::for_each_run(std::int64_t cells, Take take) {
    if (lists_members(dt())) throw std::logic_error("A set or node-list file holds no runs of cells.");
    advance(cells);
    if (dt() == datatype::labeldt) return file_.skip(cells * static_cast<std::int64_t>(element_size(dt())));
    std::vector<std::uint8_t> truths;
    std::vector<double> reals;
    for (std::int64_t first = 0; first < cells; first += std::int64_t{run_length}) {
        const auto count = static_cast<std::size_t>(std::min(std::int64_t{run_length}, cells - first));
        buffer_.resize(count * element_size(dt()));
        file_.read_bytes(buffer_);
        using enum datatype;
        switch (dt()) {
            case bytedt: take(stored_as<std::uint8_t>(count)); break;
            case smallintdt: take(stored_as<std::int16_t>(count)); break;
            case integerdt: take(stored_as<int>(count)); break;
            case singledt: take(stored_as<float>(count)); break;
            case doubledt: take(stored_as<double>(count)); break;
            case booleandt: take(decoded_as(count, truths)); break;
            case extendeddt: take(decoded_as(count, reals)); break;
            default: throw std::logic_error("The stored cells are not numbers.");
        }
    }
}

}  // namespace kovalt
