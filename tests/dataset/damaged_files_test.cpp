/*
 * Writes datasets whose cells are random bytes, for ten stored types, and loads each one through
 * ten matrix types. A load may succeed with whatever values come out, or fail with a FileError
 * naming the file; another exception or a crash fails the test. The seed is fixed, so a failing
 * type and trial can be run again.
 */
#include <random>

#include "dataset/node_list_dataset.h"
#include "dataset/older_matrix.h"
#include "dataset/sparse_dataset.h"
#include "platform/error.h"
#include "support/address_space_cap.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using DamagedFiles = Sandbox;

/// Loads every matrix of the dataset. Any failure must be a FileError that names one of its files.
template <class Dataset>
void load_all(const char* kind) {
    SCOPED_TRACE(kind);
    try {
        auto m = open_dataset<Dataset>("d");
        for ([[maybe_unused]] const int k : m.matrices()) {
        }
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("d.##")) << error.what();
    }
}

TEST_F(DamagedFiles, RandomCellsOfEveryTypeLoadOrAreRefusedByName) {
    using enum datatype;
    std::mt19937 random(11);
    const AddressSpaceCap cap;
    for (const datatype dt :
         {bytedt, booleandt, smallintdt, integerdt, singledt, doubledt, extendeddt, labeldt, setdt, nodelistdt}) {
        for (int trial = 0; trial < 20; ++trial) {
            SCOPED_TRACE(fmt::format("type {}, trial {}", static_cast<int>(dt), trial));
            std::string cells(std::uniform_int_distribution(0, 300)(random), '\0');
            // std::ref keeps one generator running; with a copy, random itself would stay behind
            // and the next draws would repeat these numbers.
            std::ranges::generate(cells, std::ref(random));
            // Small counts, so that node lists are sometimes whole.
            if (dt == nodelistdt && trial % 2 == 0) {
                // Only every eighth byte becomes 0 to 3; the bytes between stay random.
                for (std::size_t at = 0; at < cells.size(); at += 8) cells[at] = static_cast<char>(random() % 4);
            }
            // 3 rows, 4 columns and 2 matrices are 24 cells, 192 bytes as doubles, so 0 to 300
            // bytes may be too few or too many.
            write_raw_dataset("d", dt, 3, 4, 2, cells);
            load_all<tsmatds>("tsmatds");
            load_all<tsmat3ds>("tsmat3ds");
            load_all<timatds>("timatds");
            load_all<tbmatds>("tbmatds");
            load_all<tdmatds>("tdmatds");
            load_all<tnodelistds>("tnodelistds");
            load_all<tsparsematds>("tsparsematds");
            load_all<bmatrix>("bmatrix");
            load_all<simatrix>("simatrix");
            load_all<ematrix>("ematrix");
        }
    }
}

}  // namespace
}  // namespace kovalt::test
