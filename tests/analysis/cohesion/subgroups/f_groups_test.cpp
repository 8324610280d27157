/*
 * Plays the fGroups1Click command on small valued networks and checks the strong level it finds,
 * the tie codes and the table of frequencies. The second test covers the outcome without strong
 * ties.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class FGroupsCommand : public CommandTest {
protected:
    Transcript run(const std::string& cut_off = "0") {
        return play("command fGroups1Click\nset InputFn = net\nset CutOff = " + cut_off + "\nok");
    }
};

TEST_F(FGroupsCommand, TheStrongLevelIsTheLowestThatKeepsGTransitivity) {
    // 1-2 at 5 and 2-3 at 4 close through 1-3 at 1; 3-4 at 2 opens 2-3-4, as 2-4 is absent. 1-4 is missing: it
    // neither closes nor opens a path, and is no pair.
    write_dataset("net", {{0, 5, 1, NA}, {5, 0, 4, 0}, {1, 4, 0, 2}, {NA, 0, 2, 0}}, {.rows = {"a", "b", "c", "d"}});
    const Transcript t = run();
    EXPECT_THAT(t.log(), HasSubstr("Strong ties have value  4.00 (level 2)."));
    const tsmat codes = read_dataset("FGroup");
    EXPECT_EQ(codes.title, "Levels of Ties Among Actors");
    // Codes are 2 for strong, 1 for weak and 0 for absent; a-c at 1 is weak, yet a and c share a
    // group through b.
    EXPECT_EQ(rows_of(codes), (Rows{{2, 2, 1, NA}, {2, 2, 2, 0}, {1, 2, 2, 1}, {NA, 0, 1, 2}}));
    EXPECT_THAT(t.log(), HasSubstr("GROUPS WITH 2 OR MORE MEMBERS:\n\nGroup 1:\n a b c\n"));
    EXPECT_THAT(t.log(), Not(HasSubstr("Group 2:")));
    const tsmat frequencies = read_dataset("TIES");
    EXPECT_EQ(texts_of(frequencies.rdvn), (Texts{"Absent", "Weak", "Strong"}));
    // Five unordered pairs are left without a-d: b-d is absent, a-c and c-d are weak, a-b and b-c
    // are strong, so one pair is 20 percent.
    EXPECT_TRUE(has_cells(frequencies, {{1, 20}, {2, 40}, {2, 40}}));
}

TEST_F(FGroupsCommand, OpenPathsOrAHighCutOffLeaveNoStrongTies) {
    // The path 1 -> 2 -> 3 is directed, so ordered pairs are counted.
    write_dataset("net", {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
    for (const std::string cut_off : {"0", "1"}) {
        SCOPED_TRACE(cut_off);
        const Transcript t = run(cut_off);
        EXPECT_THAT(t.log(), HasSubstr("Matrix does not exhibit g-transitivity. No strong ties."));
        // Ties must exceed the cut-off: at 0 both ties of value 1 are weak, at 1 all six ordered
        // pairs are absent.
        const double weak = cut_off == "0" ? 2 : 0;
        EXPECT_TRUE(
            has_cells(read_dataset("TIES"), {{6 - weak, 100 - weak * 100 / 6}, {weak, weak * 100 / 6}, {0, 0}}));
    }
}

}  // namespace
}  // namespace kovalt::test
