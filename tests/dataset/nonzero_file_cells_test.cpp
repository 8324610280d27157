#include "dataset/nonzero_file_cells.h"

#include <fmt/format.h>

#include "platform/error.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using enum datatype;
using enum Generation;
using NonzeroFileCells = Sandbox;
using Listed = std::vector<std::string>;

// Three rows of 3,000 cells a matrix, so that runs of stored cells end inside rows and across matrices.
constexpr int rows = 3, columns = 3000;

/// Two matrices, mostly zeros, with the values that the conversions treat each in their own way at the ends of rows
/// and runs.
std::vector<double> awkward_cells() {
    std::vector<double> cells(std::size_t{2} * rows * columns);
    const std::vector<double> values{0.3, -0.0, -5, 1e38, 300, NAN, 1e-8, 0.5, 2.5, 40000, 1, 255, -40000, 3e9};
    const std::size_t places[] = {0, 1, 2999, 3000, 5000, 8191, 8192, 8193, 8999, 9000, 9001, 16383, 16384, 17999};
    for (std::size_t k = 0; k < std::size(places); ++k) cells[places[k]] = values[k];
    return cells;
}

std::string stored_as(datatype dt, const std::vector<double>& cells) {
    std::string bytes(cells.size() * element_size(dt), '\0');
    encode_cells<double>(cells, dt, std::as_writable_bytes(std::span(bytes)), newer);
    return bytes;
}

template <class T>
std::string listed(int i, int j, T cell) {
    return fmt::format("{} {} {}", i, j, static_cast<double>(cell));
}

/// The cells of the second matrix that loading it into a matrix of T leaves other than 0.
template <class T>
Listed by_loading(Generation generation) {
    ufile file("net", generation);
    file.seekmatrix(2);
    std::vector<T> cells(std::size_t{rows} * columns);
    file.loadtyped<T>(cells);
    Listed found;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (cells[c] != 0)
            found.push_back(listed(static_cast<int>(c / columns) + 1, static_cast<int>(c % columns) + 1, cells[c]));
    }
    return found;
}

template <class T>
Listed by_reading(Generation generation) {
    ufile file("net", generation);
    file.seekmatrix(2);
    Listed found;
    for_each_nonzero_cell<T>(file, rows, [&](int i, int j, T cell) { found.push_back(listed(i, j, cell)); });
    return found;
}

template <class T>
void expect_as_loaded() {
    for (const Generation generation : {older, newer}) {
        SCOPED_TRACE(generation == older ? "older" : "newer");
        const Listed loaded = by_loading<T>(generation);
        EXPECT_FALSE(loaded.empty());
        EXPECT_EQ(by_reading<T>(generation), loaded);
    }
}

void expect_every_cell_type_as_loaded() {
    expect_as_loaded<std::uint8_t>();
    expect_as_loaded<std::int16_t>();
    expect_as_loaded<int>();
    expect_as_loaded<float>();
    expect_as_loaded<double>();
}

TEST_F(NonzeroFileCells, AreTheCellsThatLoadingLeavesOtherThanZeroWithTheirValues) {
    const std::vector<double> cells = awkward_cells();
    for (const datatype dt : {bytedt, smallintdt, integerdt, singledt, doubledt, extendeddt}) {
        SCOPED_TRACE(static_cast<int>(dt));
        write_raw_dataset("net", dt, rows, columns, 2, stored_as(dt, cells));
        expect_every_cell_type_as_loaded();
    }
    // A boolean file holds bytes, which the generations read as they are or as 0 and 1.
    write_raw_dataset("net", booleandt, rows, columns, 2, stored_as(bytedt, cells));
    expect_every_cell_type_as_loaded();
}

TEST_F(NonzeroFileCells, OfStoredListsAreOnesInColumnOrderOnce) {
    std::string lists;
    for (int row = 0; row < 2 * rows; ++row) lists += row % 2 == 0 ? stored({3, 2999, 7, 2999}) : stored({0});
    write_raw_dataset("net", nodelistdt, rows, columns, 2, lists);
    expect_every_cell_type_as_loaded();
    EXPECT_EQ(by_reading<float>(newer), (Listed{"2 7 1", "2 2999 1"}));
}

TEST_F(NonzeroFileCells, OfALabelFileAreNoneOrRefused) {
    write_raw_dataset("net", labeldt, 1, 2, 1, std::string(512, '\0'));
    ufile older_file("net", older);
    for_each_nonzero_cell<float>(older_file, 1, [](int, int, float) { FAIL() << "a label is no cell"; });
    ufile newer_file("net", newer);
    EXPECT_THROW(for_each_nonzero_cell<float>(newer_file, 1, [](int, int, float) {}), FileError);
}

}  // namespace
}  // namespace kovalt::test
