/*
 * Copies datasets under row, column and matrix selections, or with the rows reversed, and reads
 * the results back. The checks cover the order of cells and labels, the cell type written and the
 * selections that are refused.
 */
#include "dataset/permute_dataset.h"

#include "platform/error.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(PermuteDataset, CopiesThroughThreeSelections) {
    const ScratchFolder folder;
    write_stack("in", {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}, {{9, 10}, {11, 12}}}, {.matrices = {"a", "b", "c"}});
    // Row 2 is taken with its columns swapped, so 3, 4 becomes 4, 3. Columns follow the order of
    // their list, but matrices keep the order of the file: "3 1" still gives a before c.
    PermuteDataset("in", "out", "2", "2 1", "3 1");
    EXPECT_EQ(read_stack("out"), (std::vector<Rows>{{{4, 3}}, {{12, 11}}}));
    EXPECT_THAT(read_dataset("out").mdvn, ElementsAre("a", "c"));
    // A row beyond the two there are is refused, and so is a row named twice.
    for (const char* rows : {"3", "1 2 1"}) EXPECT_THROW(PermuteDataset("in", "bad", rows, "ALL", "ALL"), Error);
}

TEST(PermuteDataset, ReversesRowsInTheirCellType) {
    const ScratchFolder folder;
    // Bytes stay bytes, while integers are written in single precision.
    for (const auto& [stored, copied] :
         {std::pair{datatype::bytedt, datatype::bytedt}, {datatype::integerdt, datatype::singledt}}) {
        save_dataset("in", matrix_of({{1, 2}, {3, 4}, {5, 6}}), stored);
        ReverseRowsToDataset("in", "out");
        EXPECT_TRUE(has_cells(read_dataset("out"), {{5, 6}, {3, 4}, {1, 2}}));
        EXPECT_THAT(read_dataset("out").rdvn, ElementsAre("3", "2", "1"));
        EXPECT_EQ(stored_type("out"), copied);
    }
    write_raw_dataset("flags", datatype::booleandt, 2, 1, 1, stored<std::uint8_t>({0, 1}));
    ReverseRowsToDataset("flags", "out");
    EXPECT_TRUE(has_cells(read_dataset("out"), {{1}, {0}}));
}

}  // namespace
}  // namespace kovalt::test
