/*
 * Checks a command that gives one range value per node from valued ties and a grouping of the
 * nodes. The fixture writes both datasets, measure plays a script over them, and the tests compare
 * log, messages and teams-Range with values worked by hand. Range is 1 minus the sum over groups
 * of the squared share of a node's ties going to a group times the share that group keeps inside.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class BurtRangeCommand : public CommandTest {
protected:
    BurtRangeCommand() {
        // Teams 1 = {1, 2, 3}, 2 = {4, 5} and 10 = {6}; the lone member of team 10 sends nothing.
        Rows ties(6, std::vector<double>(6));
        for (const auto& [i, j, value] : std::vector<std::tuple<int, int, double>>{
                 {1, 2, 1}, {1, 4, 1}, {2, 1, 2}, {2, 3, 2}, {3, 1, 1}, {3, 6, 1}, {4, 5, 3}, {4, 1, 1}, {5, 4, 1}}) {
            ties[i - 1][j - 1] = value;
        }
        // The missing tie from 5 to 2 counts as absent, so node 5 sends its whole outflow to team
        // 2 and gets 1 - 0.8 = 0.2.
        ties[4][1] = NA;
        write_dataset("teams", ties);
        write_dataset("member", {{1, 5}, {1, 5}, {1, 5}, {2, 5}, {2, 5}, {10, 5}}, {.columns = {"Team", "Floor"}});
    }

    Transcript measure(const std::string& lines) {
        return play("command Reagansetalrange1Click\nset InputNetFn = teams\nset InputAttrFn = member\n" + lines +
                    "\nok");
    }
};

TEST_F(BurtRangeCommand, SpreadOverCohesiveGroupsByHand) {
    const Transcript t = measure("set EgoNetType = Outgoing ties only");
    // Team 1 keeps 6 of the 8 it sends, team 2 4 of 5.
    EXPECT_THAT(t.log(), ContainsRegex("Input Attribute: +member Column 0:Team(.|\n)*Ego Network Type: +Outgoing ties "
                                       "only(.|\n)*1 +3(.|\n)*10 +1(.|\n)*2 +2"));
    const tsmat range = read_dataset("teams-Range");
    EXPECT_THAT(texts_of(range.cdvn), ElementsAre("Range"));
    // Node 1 splits evenly over two teams: 1 - (0.25 * 0.75 + 0.25 * 0.8) = 0.6125. Node 3 is
    // missing because half its ties go to team 10, whose share is 0 / 0; node 6 sends nothing and
    // gets 1.
    EXPECT_TRUE(
        has_cells(range, {{1 - (0.75 + 0.8) / 4}, {0.25}, {NA}, {1 - (9 / 16. * 0.8 + 0.75 / 16)}, {0.2}, {1}}));
}

TEST_F(BurtRangeCommand, DefinitionsShapeTheTies) {
    // Reciprocated, 1 and 2 keep 1 to each other, 1 and 4 1, 4 and 5 1: team 1 keeps 2 of 3, team 2 2 of 3.
    measure("set EgoNetType = Reciprocal ties only");
    EXPECT_TRUE(
        has_cells(read_dataset("teams-Range"),
                  {{1 - (2 / 3. + 2 / 3.) / 4}, {1 - 2 / 3.}, {1}, {1 - (2 / 3. + 2 / 3.) / 4}, {1 - 2 / 3.}, {1}}));
}

TEST_F(BurtRangeCommand, RefusesAnAttributeOfAnotherLength) {
    // A row of member has two values for six nodes, so the run must stop before logging or saving
    // a result.
    const Transcript t = measure("set Dimension = Row");
    EXPECT_THAT(t.messages, ElementsAre("Attribute vector must be same size as matrix rows."));
    EXPECT_THAT(t.log(), Not(HasSubstr("Cohesion")));
    EXPECT_FALSE(HeaderFileExists("teams-Range"));
    write_dataset("wide", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(play("command Reagansetalrange1Click\nset InputNetFn = wide\nset InputAttrFn = member\nok").messages,
                ElementsAre("Network matrix must be square."));
}

}  // namespace
}  // namespace kovalt::test
