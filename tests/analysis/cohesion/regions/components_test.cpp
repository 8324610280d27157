/*
 * Checks how the command divides a network into weak or strong components and what it saves: the
 * component number of each node, an indicator matrix, and on request a vector marking the main
 * component. The tests replace the same input dataset and run again, so the order of writes and
 * runs within a test matters.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

class ComponentsCommand : public CommandTest {
protected:
    Transcript run(const std::string& choices = {}) {
        return play("command Binarygraphs1Click\nset InputFn = net\n" + choices + "\nok");
    }
};

// The ties are 1 -> 2, 2 -> 3 and 3 -> 2. A value of 0.1 is enough for a tie, but the missing 1 ->
// 4 and the negative 4 -> 3 are none, which leaves node 4 alone.
const Rows tail_into_pair{{0, 1, 0, NA}, {0, 0, 0.1, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}};

TEST_F(ComponentsCommand, WeakAndStrongOnesAreNumberedByTheirLowestNodes) {
    write_dataset("net", tail_into_pair);
    run();
    EXPECT_TRUE(has_cells(read_dataset("net-comppart"), {{1}, {1}, {1}, {2}}));
    EXPECT_FALSE(HeaderFileExists("net-mainvec"));

    run("set Method = Strong Components\nset MainBox = on");
    // Node 1 reaches the pair 2, 3 but is not reached from it, so it is a strong component of its
    // own.
    EXPECT_TRUE(has_cells(read_dataset("net-comppart"), {{1}, {2}, {2}, {3}}));
    EXPECT_TRUE(has_cells(read_dataset("net-compsets"), {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}}));
    for (const char* name : {"net-comppart", "net-compsets", "net-mainvec"})
        EXPECT_EQ(stored_type(name), datatype::integerdt);
    EXPECT_TRUE(has_cells(read_dataset("net-mainvec"), {{0}, {1}, {1}, {0}}));
}

TEST_F(ComponentsCommand, SeveralRelationsGetAColumnEachAndNoIndicatorMatrix) {
    write_stack("net", {tail_into_pair, rows_of(network(4, {{1, 4}, {2, 3}}))}, {.matrices = {"Work", "Play"}});
    run("set MainBox = on");
    EXPECT_EQ(texts_of(read_dataset("net-comppart").cdvn), (Texts{"cWork", "cPlay"}));
    // Play has two components of two nodes, {1, 4} and {2, 3}; the lower numbered one is marked as
    // the main one.
    EXPECT_TRUE(has_cells(read_dataset("net-mainvec"), {{1, 1}, {1, 0}, {1, 0}, {0, 1}}));
    EXPECT_FALSE(HeaderFileExists("net-compsets"));
}

TEST_F(ComponentsCommand, SizesAreListedLargestFirstOrByTheTextOfTheirNumbers) {
    write_dataset("net", network(12, {{3, 12}}));
    EXPECT_THAT(run().log(), ContainsRegex("\n +1 +3 +2[. ]"));
    EXPECT_THAT(run("set sortby = Component ID").log(), ContainsRegex("\n +3 +11 [^\n]*\n +4 +2 "));
}

TEST_F(ComponentsCommand, FailuresAreReported) {
    // Must come first, while no input dataset has been written yet.
    EXPECT_THAT(run().messages, ElementsAre("Check input filename"));
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(run().log(), HasSubstr("ERROR: Matrix is not square."));
    EXPECT_FALSE(HeaderFileExists("net-comppart"));
    write_dataset("net", tail_into_pair);
    write_bytes("net.##d", "short");
    EXPECT_THAT(run().messages, ElementsAre(HasSubstr("net")));
    EXPECT_FALSE(HeaderFileExists("net-comppart"));

    // Restores a readable input, so that the single message comes from the output name.
    write_dataset("net", tail_into_pair);
    EXPECT_THAT(run("set SetsFn = nowhere/out").messages, SizeIs(1));
}

}  // namespace
}  // namespace kovalt::test
