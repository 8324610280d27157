/*
 * Cuts one matrix of pairwise values into a stack with a matrix per ego, holding only the pairs
 * among that ego's members, and checks the result cell by cell. The helper plays the form and
 * reads the stack back under a name formed from both inputs, so repeated calls reuse one dataset;
 * the tests of refused input play their own scripts, as nothing is saved then. The returned vector
 * counts from 0, so ego 1 is at index 0.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class EgotizeCommand : public CommandTest {
protected:
    EgotizeCommand() {
        // 1 -> 2 -> 3, 1 <-> 4, and 5 apart with a self-tie; the property numbers each pair 10 i + j.
        tsmat arcs = network(5, {{1, 2}, {2, 3}, {1, 4}, {4, 1}}, Ties::directed);
        arcs(5, 5) = 1;
        write_dataset("arcs", arcs);
        Rows property(5, std::vector<double>(5));
        for (int i = 1; i <= 5; ++i) {
            // Each pair has a number of its own, so a transposed cell shows: 24 for (2, 4) against
            // 42 for (4, 2).
            for (int j = 1; j <= 5; ++j) property[i - 1][j - 1] = 10 * i + j;
        }
        write_dataset("property", property);
    }

    std::vector<Rows> egotize(const std::string& lines) {
        play("command Egotize1Click\nset inputfn = arcs\nset dyadicfn = property\n" + lines + "\nok");
        return read_stack("Egotize-arcs-property");
    }

    static Rows only(std::initializer_list<std::pair<int, int>> pairs) {
        Rows cells(5, std::vector<double>(5));
        for (const auto& [i, j] : pairs) cells[i - 1][j - 1] = 10 * i + j;
        return cells;
    }
};

TEST_F(EgotizeCommand, EachEgoGetsThePropertyAmongItsMembers) {
    const std::vector<Rows> out = egotize("");
    ASSERT_THAT(out, SizeIs(5));
    // Ego 1 sends to 2 and 4; the values between them are copied although no arc joins the two.
    EXPECT_EQ(out[0], only({{2, 4}, {4, 2}}));
    // A self-tie never makes ego its own member.
    EXPECT_EQ(out[4], only({}));
    // Within two steps 1 reaches 3 as well; unreachable nodes stay out at any distance.
    const std::vector<Rows> far = egotize("set Distance = 9\nset IncludeEgo = on");
    EXPECT_EQ(far[0],
              only({{1, 2}, {1, 3}, {1, 4}, {2, 1}, {3, 1}, {4, 1}, {2, 3}, {3, 2}, {2, 4}, {4, 2}, {3, 4}, {4, 3}}));
    // Counting ego in leaves node 5 with itself alone, and the diagonal value 55 stays out.
    EXPECT_EQ(far[4], only({}));
}

TEST_F(EgotizeCommand, DirectionsAndAnUnreadableDistance) {
    // Here and in the next check the ego has a single member, so no pair is left: 4 for ego 1,
    // then 2 for ego 3. A second step would bring 1 into the matrix of ego 3.
    EXPECT_EQ(egotize("set Ego2Alter = Reciprocated\nset Distance = two\nset IncludeEgo = off")[0], only({}));
    EXPECT_EQ(egotize("set Ego2Alter = Incoming ties")[2], only({}));
    EXPECT_EQ(egotize("set Ego2Alter = Any kind of tie")[1], only({{1, 3}, {3, 1}}));
    EXPECT_EQ(read_dataset("Egotize-arcs-property", 3).mdvn.n(), 5);
}

TEST_F(EgotizeCommand, AnAbsentInputKeepsTheFormOpenAndSaysSo) {
    const Transcript t = play("command Egotize1Click\nset inputfn = arcs\nset dyadicfn = nothing\nok");
    EXPECT_THAT(t.messages, ElementsAre("Dataset nothing does not exist."));
    EXPECT_FALSE(HeaderFileExists("Egotize-arcs-nothing"));
}

TEST_F(EgotizeCommand, RefusesASmallerProperty) {
    write_dataset("small", {{0, 1}, {1, 0}});
    const Transcript t =
        play("command Egotize1Click\nset inputfn = arcs\nset dyadicfn = small\nset outputfn = out\nok");
    EXPECT_THAT(t.log(), HasSubstr("must have a row and a column for each node"));
    EXPECT_FALSE(HeaderFileExists("out"));
}

TEST_F(EgotizeCommand, RefusesANetworkOfNoEgosOrOfRowsAlone) {
    tsmat rows_only;
    // Five rows without a column would pass a check on rows alone, yet there is no cell to read.
    rows_only.allocsize(5, 0);
    write_dataset("bare", rows_only);
    write_dataset("none", Rows{});
    for (const auto& [input, shape] : {std::pair{"bare", "5 rows and 0 columns"}, {"none", "0 rows and 0 columns"}}) {
        const Transcript t = play(fmt::format(
            "command Egotize1Click\nset inputfn = {}\nset dyadicfn = property\nset outputfn = out\nok", input));
        EXPECT_THAT(t.messages, ElementsAre(fmt::format("ERROR: Dataset {} has {}, and so no cells.", input, shape)));
        EXPECT_FALSE(HeaderFileExists("out"));
    }
}

}  // namespace
}  // namespace kovalt::test
