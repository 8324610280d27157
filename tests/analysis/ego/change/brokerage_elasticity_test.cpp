/*
 * Checks how many holes, that is pairs of untied alters, an ego would gain or lose with one alter
 * more or fewer. The first test changes one membership at a time, recounts the holes and compares
 * the difference with the add and drop matrices. The second plays the command on two waves of four
 * nodes and checks the row of an ego that changed its ties and that of one that did not.
 */
#include "analysis/ego/change/brokerage_elasticity.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(BrokerageElasticity, ChangesInHolesByTheirDefinition) {
    const tsmat first = random_network(15, 0.3, Ties::directed, 3), second = random_network(15, 0.3, Ties::directed, 4);
    const auto tie = [](const tsmat& m, int a, int b) { return m(a, b) > 0 && !is_missing(m(a, b)); };
    const auto alters = [&](const tsmat& m, int ego) {
        std::vector<int> found;
        for (int j = 1; j <= m.nr(); ++j) {
            if (j != ego && tie(m, ego, j) && tie(m, j, ego)) found.push_back(j);
        }
        return found;
    };
    // Ties among alters are looked up in the first network alone, so a changed group is still
    // valued by the ties of that period.
    const auto holes = [&](const std::vector<int>& group) {
        double count = 0;
        for (std::size_t p = 0; p < group.size(); ++p) {
            for (std::size_t q = 0; q < p; ++q)
                count += !tie(first, group[p], group[q]) && !tie(first, group[q], group[p]);
        }
        return count;
    };
    const BrokerageElasticity result = brokerage_elasticity(first, second, TieDirection::both, AlterTie::any);
    for (int ego = 1; ego <= 15; ++ego) {
        const std::vector<int> before = alters(first, ego);
        const double base = holes(before);
        EXPECT_EQ(result.nodes(ego, 7), base);
        for (int l = 1; l <= 15; ++l) {
            if (l == ego) continue;
            std::vector<int> changed = before;
            const auto at = std::ranges::find(changed, l);
            const bool member = at != changed.end();
            member ? void(changed.erase(at)) : changed.push_back(l);
            ASSERT_EQ((member ? result.drop : result.add)(ego, l), holes(changed) - base) << ego << " " << l;
            // Another node is either a member to drop or an outsider to add, so one matrix holds a
            // number and the other must be missing.
            EXPECT_TRUE(is_missing((member ? result.add : result.drop)(ego, l)));
        }
    }
}

class BrokerageElasticityCommand : public CommandTest {};

TEST_F(BrokerageElasticityCommand, TiesMadeAndBrokenByTheirHoles) {
    // 1 sends to 2 and 3 at first, untied; then it drops 3 and takes up 4, who is not tied to 2.
    const tsmat before = network(4, {{1, 2}, {1, 3}}, Ties::directed);
    const tsmat after = network(4, {{1, 2}, {1, 4}}, Ties::directed);
    write_stack("waves", {rows_of(before), rows_of(after)});
    const Transcript t = play("command Brokerageelasticity1Click\nset InputFn = waves\nok");
    EXPECT_THAT(t.log(), HasSubstr("Net node-level changes saved as dataset waves-beNode"));
    // Adding 4 to 2 and 3 makes two holes, 2-4 and 3-4, and dropping 3 undoes 2-3, so the row
    // opens with 2 and -1.
    EXPECT_TRUE(
        has_cells(matrix_of({rows_of(read_dataset("waves-beNode"))[0]}), {{2, -1, 2, -1, 1, 1, 1, 1, 0, 1, 1}}));
    EXPECT_TRUE(
        has_cells(matrix_of({rows_of(read_dataset("waves-beNode"))[3]}), {{NA, NA, NA, NA, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(read_dataset("changemat")(1, 3), -1);
}

}  // namespace
}  // namespace kovalt::test
