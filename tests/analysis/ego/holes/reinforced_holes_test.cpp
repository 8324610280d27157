#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class ReinforcedHolesCommand : public CommandTest {
protected:
    ReinforcedHolesCommand() {
        // 1 stands between 2 and 3; 2 has a contact, 4, who lacks a tie to 3 as well. 1 sends to 3 but hears nothing.
        const Rows chain{{0, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}, {0, 1, 0, 0}};
        const Rows empty(4, std::vector<double>(4));
        write_dataset("chain", chain, {{"A", "B", "C", "D"}});
        write_stack("waves", {chain, empty, chain}, {.matrices = {"T1", "T2", "T3"}});
    }

    Transcript measure(const std::string& input, const std::string& lines = "") {
        return play("command ReinforcedStructuralHoles1Click\nset InputFn = " + input + "\n" + lines + "\nok");
    }
};

TEST_F(ReinforcedHolesCommand, ScoresEachMatrixInAColumnAndKeepsThePairs) {
    // The hole from 2 to 3 is 1, and half reinforced since 2 spreads its ties over 1, tied to 3, and 4, who is not.
    const Transcript t = measure("waves");
    EXPECT_THAT(t.log(), ContainsRegex("Egonet definition: +Union.*Normalize: +YES"));
    const tsmat scores = read_dataset("waves-rsh");
    EXPECT_THAT(texts_of(scores.cdvn), ElementsAre("T1", "T2", "T3"));
    EXPECT_EQ(scores.title, "RSH scores based on dataset waves");
    EXPECT_NEAR(scores(1, 1), 0.5 / 2, 1e-6);
    EXPECT_EQ(scores(1, 2), 0);
    EXPECT_EQ(scores(1, 3), scores(1, 1));
    const std::vector<Rows> pairs = read_stack("waves-rshab");
    ASSERT_THAT(pairs, SizeIs(3));
    EXPECT_NEAR(pairs[0][1][2], 0.5, 1e-6);
    EXPECT_EQ(pairs[2], pairs[0]);
    EXPECT_EQ(read_dataset("waves-rshab", 2).mdvn[2], "T2");
}

TEST_F(ReinforcedHolesCommand, OptionsChooseAltersAndScale) {
    measure("chain", "set Normalize = off");
    const tsmat raw = read_dataset("chain-rsh");
    EXPECT_THAT(texts_of(raw.cdvn), ElementsAre("RSH"));
    EXPECT_NEAR(raw(1, 1), 0.5 / 2, 1e-6);
    // Without the one-way tie to 3, node 1 has a single alter and no hole.
    measure("chain", "set DataMethod = Intersection");
    EXPECT_EQ(read_dataset("chain-rsh")(1, 1), 0);
}

TEST_F(ReinforcedHolesCommand, AnAbsentInputWritesNothing) {
    const Transcript t = measure("nothing");
    EXPECT_THAT(t.messages, SizeIs(1));
    EXPECT_FALSE(HeaderFileExists("nothing-rsh"));
    EXPECT_FALSE(HeaderFileExists("nothing-rshab"));
}

}  // namespace
}  // namespace kovalt::test
