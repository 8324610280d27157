/*
 * Checks three forms that turn ties into another matrix: node by tie incidence, the line graph
 * with ties as its nodes, and one code per cell for a stack of relations. Each test writes a small
 * network, plays the form and compares labels and cells with values worked out by hand. The labels
 * matter as much as the cells, for they show which ties were taken and in what order.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class IncidenceMatrix : public CommandTest {
protected:
    // The transcript is dropped, so a refused run shows only through the dataset read back.
    // Settings that the options leave out stay as an earlier call in the same test set them.
    tsmat incidence(const std::string& options) {
        play("command MakeIncidenceMatrix1Click\nset InputFn = net\n" + options + "\nok");
        return read_dataset("net-incid");
    }
};

TEST_F(IncidenceMatrix, MarksTheEndsOfEachTie) {
    // 1 -> 2 -> 3, 2 -> 1, and a loop on 3; the second of two matrices is never read.
    write_stack("net", {{{0, 1, 0}, {1, 0, 1}, {0, 0, 1}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
                {.rows = {"Ann", "Bob", "Cy"}});
    tsmat m = incidence("set DataType = Directed\nset EndPoint = -1");
    EXPECT_EQ(texts_of(m.cdvn), (Texts{"Ann-Bob", "Bob-Ann", "Bob-Cy"}));
    // Each column has 1 at the start of its tie and -1 at the end: Bob-Cy is 0, 1, -1. The loop on
    // Cy gets no column because self-loops are not switched on.
    EXPECT_TRUE(has_cells(m, {{1, -1, 0}, {-1, 1, 1}, {0, 0, -1}}));
    EXPECT_EQ(m.nm(), 1);

    // Undirected: one column for each pair tied either way, and for the included loop.
    m = incidence("set DataType = Undirected\nset SelfLoops = on\nset Labels = node numbers (1-3)");
    EXPECT_EQ(texts_of(m.cdvn), (Texts{"1-2", "2-3", "3-3"}));
    // EndPoint is still -1 from the first run. The loop 3-3 starts and ends in the same cell,
    // which can hold one value, and the end value is the one that stays.
    EXPECT_TRUE(has_cells(m, {{1, 0, 0}, {-1, 1, 0}, {0, -1, -1}}));
}

TEST_F(IncidenceMatrix, RefusesATieValueThatIsNoNumber) {
    write_dataset("net", {{0, 1}, {1, 0}});
    const Transcript t = play("command MakeIncidenceMatrix1Click\nset InputFn = net\nset StartPoint = one\nok");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("one")));
    EXPECT_FALSE(HeaderFileExists("net-incid"));
}

class LineGraph : public CommandTest {};

TEST_F(LineGraph, JoinsTiesThatShareAnEndpoint) {
    // A star with centre 1, and a loop that is dropped.
    write_dataset("star", {{0, 1, 1, 1}, {1, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}});
    // The matrix is symmetric, so each pair of tied nodes gives one line node, not two.
    play("command Linegraph2Click\nset InputFn = star\nok");
    tsmat lines = read_dataset("star-lg");
    EXPECT_EQ(texts_of(lines.rdvn), (Texts{"1-2", "1-3", "1-4"}));
    EXPECT_TRUE(has_cells(lines, {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}));

    // Directed: 1 -> 2, 2 -> 1 and 3 -> 2 all meet at 2.
    write_dataset("arcs", {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}});
    play("command Linegraph2Click\nset InputFn = arcs\nok");
    lines = read_dataset("arcs-lg");
    EXPECT_EQ(texts_of(lines.rdvn), (Texts{"1-2", "2-1", "3-2", "3-4"}));
    // Only 1-2 and 2-1 are untied to 3-4, which shares node 3 with 3-2 alone. Direction plays no
    // part in whether two ties meet.
    EXPECT_TRUE(has_cells(lines, {{0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 1}, {0, 0, 1, 0}}));
}

class MultiplexCoder : public CommandTest {};

TEST_F(MultiplexCoder, CodesEachDyadByItsRelations) {
    // The 5 counts as a tie like a 1, and the missing cell as no tie.
    write_stack("net", {{{1, 1}, {0, NA}}, {{1, 0}, {5, 0}}}, {.matrices = {"work", "play"}});
    const Transcript t = play("command Multiplex1Click\nset NetFn = net\nok");
    // The first relation adds 1 and the second adds 2. Cell (1, 1) has both, 1 + 2 = 3; cell (1,
    // 2) has work only, 1; cell (2, 1) has play only, 2.
    EXPECT_TRUE(has_cells(read_dataset("net-mpx"), {{3, 1}, {2, 0}}));
    // The digits read from the last relation to the first, so "10" is play without work. That is
    // why the order lists play before work.
    EXPECT_THAT(t.log(), HasSubstr("Legend:\n\n  0: 00\n  1: 01\n  2: 10\n  3: 11\n\n\nOrder of relations:\n\n"
                                   "1 play\n2 work\n"));
}

TEST_F(MultiplexCoder, RefusesMoreRelationsThanCodesCanTellApart) {
    // One more relation than the limit. With 24 the highest code is 2^24 - 1 = 16777215, and a
    // single holds each whole number up to 2^24 exactly.
    write_stack("many", std::vector<Rows>(25, Rows{{1}}));
    const Transcript t = play("command Multiplex1Click\nset NetFn = many\nok");
    EXPECT_THAT(t.log(), HasSubstr("ERROR: At most 24 relations"));
    EXPECT_FALSE(HeaderFileExists("many-mpx"));
}

}  // namespace
}  // namespace kovalt::test
