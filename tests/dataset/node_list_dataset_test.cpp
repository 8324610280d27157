/*
 * Writes small dataset files and checks the node lists read from them, then saves lists and checks
 * the bytes on disk. A numeric row becomes the column numbers of its present positive cells.
 * Stored lists hold a count followed by the members.
 */
#include "dataset/node_list_dataset.h"

#include "support/datasets.h"
#include "support/node_lists.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using NodeListDataset = Sandbox;

TEST_F(NodeListDataset, LoadsPresentPositiveCellsOfEveryType) {
    // The second cell of the first three files would vanish in a narrower type: 0.25 as an
    // integer, 1e-60 as a float, 256 as a byte. 1e38 counts as missing, so columns 2 and 5 remain.
    const std::pair<datatype, std::string> files[] = {{datatype::singledt, stored<float>({0, 0.25, -1, 1e38, 7})},
                                                      {datatype::doubledt, stored<double>({0, 1e-60, -1, 1e38, 7})},
                                                      {datatype::integerdt, stored({0, 256, -1, 0, 7})},
                                                      {datatype::bytedt, stored<std::uint8_t>({0, 255, 0, 0, 7})}};
    for (const auto& [dt, cells] : files) {
        write_raw_dataset("row", dt, 1, 5, 1, cells);
        EXPECT_EQ(lists_of(load_dataset<tnodelist>("row")), (Lists{{2, 5}})) << static_cast<int>(dt);
    }
}

TEST_F(NodeListDataset, LoadsExtendedCellsOfTenBytes) {
    save_dataset("wide", matrix_of({{0, 0.25, NA}, {7, -1, 1}}), datatype::extendeddt);
    EXPECT_EQ(lists_of(load_dataset<tnodelist>("wide")), (Lists{{2}, {1, 3}}));
}

TEST_F(NodeListDataset, LoadsStoredListsInTheirOrderOneMatrixAfterAnother) {
    // One row in each of two matrices: count 3 with 3, 1, 3 gives {3, 1}, the repeat dropped, and
    // count 1 with 2 gives {2}.
    write_raw_dataset("lists", datatype::nodelistdt, 1, 3, 2, stored({3, 3, 1, 3, 1, 2}));
    auto groups = open_dataset<tmemberlistds>("lists");
    std::vector<Lists> loaded;
    for ([[maybe_unused]] const int k : groups.matrices()) loaded.push_back(lists_of(groups));
    EXPECT_EQ(loaded, (std::vector<Lists>{{{3, 1}}, {{2}}}));
    EXPECT_EQ(groups.event(1).id, 1);
}

TEST_F(NodeListDataset, SavesOneMatrixOfZerosAndOnes) {
    tnodelistds list = list_of({{3, 1}, {}}, 3);
    list.setnm(4);
    list.save("net");
    EXPECT_EQ(read_bytes("net.##d"), stored<float>({1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(read_dataset("net").nm(), 1);
}

}  // namespace
}  // namespace kovalt::test
