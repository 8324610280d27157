/*
 * Plays ContinuousTrophicLevel1Click on a matrix of gaps between four species and checks that the
 * levels it saves reproduce those gaps. The fixture writes chain, and run() loads it unless the
 * options name another input, since a later set replaces the earlier one. The refusals must leave
 * no log and no dataset behind.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class ContinuousTrophicLevel : public CommandTest {
protected:
    ContinuousTrophicLevel() {
        // Gaps of a chain of four levels, one apart.
        write_dataset("chain", {{0, 1, 2, 3}, {1, 0, 1, 2}, {2, 1, 0, 1}, {3, 2, 1, 0}},
                      {{"Alga", "Snail", "Perch", "Pike"}});
    }

    Transcript run(std::string_view options = "") {
        return play(fmt::format("command ContinuousTrophicLevel1Click\nset InputFn = chain\n{}\nok", options));
    }
};

TEST_F(ContinuousTrophicLevel, LevelsReproduceTheGaps) {
    const Transcript t = run();
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_THAT(t.log(), HasSubstr("Expected Values"));
    EXPECT_THAT(t.log(), HasSubstr("Coreness scores saved as dataset "));
    // The label is 13 characters long, so the five that follow at + 13 are the start of the
    // number. Without the assertion a missing label would wrap npos + 13 round to 12 and read some
    // other text.
    const auto at = t.log().find("Correlation: ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(std::stod(t.log().substr(at + 13, 5)), 0.9);

    // One row per species and a single column. The check on distances takes absolute values, so
    // the scale may run either way.
    const tsmat levels = read_dataset("TrophicLevel");
    EXPECT_THAT(levels.cdvn, ElementsAre("Level"));
    EXPECT_THAT(levels.rdvn, ElementsAre("Alga", "Snail", "Perch", "Pike"));
    // The ends of the chain lie farthest apart.
    EXPECT_GT(std::abs(levels(1, 1) - levels(4, 1)), std::abs(levels(2, 1) - levels(3, 1)));
    EXPECT_EQ(read_dataset("expected").title, "Expected Values");
}

TEST_F(ContinuousTrophicLevel, NothingToScaleOrNowhereToSave) {
    // Ones on the diagonal are ties of a node to itself, and the other cells are missing, so no
    // pair is left to scale.
    write_dataset("empty", {{1, NA}, {NA, 1}});
    const Transcript empty = run("set InputFn = empty");
    EXPECT_THAT(empty.messages, ElementsAre("ERROR: The network has no tie between two nodes, so it has no levels."));
    EXPECT_THAT(empty.logs, IsEmpty());
    EXPECT_FALSE(HeaderFileExists("TrophicLevel"));

    const Transcript unsaved = run("set OutputFn = no/such/folder/levels");
    EXPECT_EQ(unsaved.messages.size(), 1);
    EXPECT_THAT(unsaved.logs, IsEmpty());
    // When the levels can't be saved, the expected values must not be left behind on their own.
    EXPECT_FALSE(HeaderFileExists("expected"));

    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    EXPECT_THAT(run("set InputFn = wide").messages, ElementsAre("ERROR: File wide does not contain a square matrix."));
}

}  // namespace
}  // namespace kovalt::test
