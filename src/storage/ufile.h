#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "storage/cell_codec.h"
#include "storage/dataset_files.h"
#include "storage/header.h"

namespace kovalt {

/// A dataset open for reading: its header, and a position among its cells, which run row after row and matrix after
/// matrix. It goes on reading the same cells even if the dataset is replaced meanwhile. Failures throw FileError.
///
/// A cell type T is a byte, int16_t, int, float or double, and may be read from a file of any type.
class ufile {
public:
    /// Reads the header and checks it against the size of the data.
    explicit ufile(std::string_view name, Generation generation = Generation::newer);

    const DatasetHeader& header() const { return header_; }
    datatype dt() const { return header_.dt; }
    Generation generation() const { return generation_; }

    /// Reads the next cells; of a set or node-list file, whole rows only. A label file leaves them as they are.
    template <class T>
    void loadtyped(std::span<T> cells);
    /// The next row of a set or node-list file as its columns, in stored order. Costs their number, not nc.
    std::vector<int> loadmembers();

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
    ufile(const DatasetFiles& files, Generation generation);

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

    InputFile file_;
    DatasetHeader header_;
    Generation generation_;
    std::int64_t first_byte_ = 0;
    std::int64_t cells_read_ = 0;
    std::vector<std::byte> buffer_;
};

}  // namespace kovalt
