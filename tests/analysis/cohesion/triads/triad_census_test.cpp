#include "dataset/dataset.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TriadCensusCommand : public CommandTest {
protected:
    Transcript run(const std::string& choices = {}) {
        return play("command TriadCensus1Click\nset NetFn = net\n" + choices + "\nok");
    }
};

TEST_F(TriadCensusCommand, CountsEachRelationIntoAColumn) {
    // A 3-cycle with a fourth node sending to node 1; the missing and negative cells are no ties.
    const Rows cycle{{0, 1, 0, 0}, {0, 0, 1, NA}, {1, 0, 0, -1}, {1, 0, 0, 0}};
    write_stack("net", {cycle, rows_of(network(4, {{1, 2}, {2, 3}, {1, 3}}))}, {.matrices = {"Work", "Play"}});
    const Transcript t = run();
    const tsmat census = read_dataset("net-Tri");
    EXPECT_EQ(texts_of(census.cdvn), (Texts{"Work", "Play"}));
    EXPECT_EQ(census.rdvn[10], "030C");
    EXPECT_EQ(census.title, "Triad Census for dataset net");
    // Work: {1,2,3} 030C; {1,2,4} 021D; {1,3,4} 021U... node 4 -> 1 and 3 -> 1: in-star on 1; {2,3,4} 012.
    // Play: {1,2,3} 300; the three triples with 4 hold one edge each.
    Rows expected(16, {0, 0});
    expected[9][0] = 1, expected[4][0] = 1, expected[5][0] = 1, expected[1][0] = 1;
    expected[15][1] = 1, expected[2][1] = 3;
    EXPECT_TRUE(has_cells(census, expected));
    EXPECT_THAT(t.log(), HasSubstr("16. 300 = A<->B<->C, A<->C, complete subgraph."));
    EXPECT_THAT(t.log(), testing::ContainsRegex("Transitivity +0 +1"));
}

TEST_F(TriadCensusCommand, ALoneUnlabelledMatrixIsNamedAfterTheDataset) {
    write_dataset("net", network(2, {{1, 2}}));
    run("set OutputFn = counts");
    const tsmat census = read_dataset("counts");
    EXPECT_EQ(texts_of(census.cdvn), (Texts{"net"}));
    EXPECT_TRUE(has_cells(census, Rows(16, {0})));
}

TEST_F(TriadCensusCommand, CountsBeyondSinglePrecisionArePrintedAndSavedExactly) {
    // 501 nodes and the one edge 1 - 2: 499 triads 102, and C(501, 3) - 499 = 20,832,751 empty ones, an odd count
    // above 2^24 that a single-precision cell would round to 20,832,752.
    write_dataset("net", network(501, {{1, 2}}));
    EXPECT_THAT(run("set OutputFn = big").log(), testing::ContainsRegex("003 +20832751\\b"));
    EXPECT_EQ(ReadHeaderDatatype("big"), datatype::doubledt);
    const tdmat census = load_dataset<tdmat>("big");
    EXPECT_EQ(census(1, 1), 20832751);
    EXPECT_EQ(census(3, 1), 499);
    // Within single precision, the census keeps its single-precision cells.
    write_dataset("net", network(100, {{1, 2}}));
    EXPECT_THAT(run("set OutputFn = small").log(), testing::ContainsRegex("003 +161602\\b"));
    EXPECT_EQ(ReadHeaderDatatype("small"), datatype::singledt);
}

TEST_F(TriadCensusCommand, FailuresSaveNothing) {
    EXPECT_THAT(run().messages, ElementsAre("Data file doesn't seem to exist."));
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(run().log(), HasSubstr("ERROR: Matrix is not square."));
    EXPECT_FALSE(HeaderFileExists("net-Tri"));
    write_dataset("net", network(4, {{1, 2}}));
    write_bytes("net.##d", "short");
    EXPECT_THAT(run().messages, ElementsAre(HasSubstr("net")));
    EXPECT_FALSE(HeaderFileExists("net-Tri"));
}

}  // namespace
}  // namespace kovalt::test
