/*
 * Checks that the command splits a symmetrized network into blocks that no single node can
 * disconnect, and that it lists them, saves who belongs to which and marks the nodes where blocks
 * meet.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

class BlocksCommand : public CommandTest {};

TEST_F(BlocksCommand, ListsBlocksAndSavesMembershipAndCutPoints) {
    // The arcs a -> b and c -> b are edges once symmetrized; d is alone.
    write_dataset("net", {{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}}, {.rows = {"a", "b", "c", "d"}});
    const Transcript t = play("command Blocks1Click\nset InputFn = net\nok");
    EXPECT_THAT(t.log(), HasSubstr("Dataset symmetrized via maximum method."));
    EXPECT_THAT(t.log(), HasSubstr("2 blocks found.\n\n\nBLOCKS:\n\nBlock    1:  b c\nBlock    2:  a b\n"));
    const tsmat blocks = read_dataset("BiComponents");
    EXPECT_EQ(stored_type("BiComponents"), datatype::bytedt);
    // One column for each block in the order of the list: b is in both, and d, without ties, in
    // neither.
    EXPECT_EQ(rows_of(blocks), (Rows{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(texts_of(blocks.rdvn), (Texts{"a", "b", "c", "d"}));
    const tsmat cut_points = read_dataset("Cutpoints");
    // Removing b parts a from c, so b alone is a cut point.
    EXPECT_EQ(rows_of(cut_points), (Rows{{0}, {1}, {0}, {0}}));
    EXPECT_EQ(texts_of(cut_points.cdvn), (Texts{"CutPoint"}));
}

}  // namespace
}  // namespace kovalt::test
