#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class HonestBrokerCommands : public CommandTest {};

TEST_F(HonestBrokerCommands, PairsOfTrustingAltersByTheirOwnTies) {
    // 2, 3 and 4 send to 1, which answers 2 and 3; 2 sends to 4; 2 and 1 trust each other.
    write_dataset("trust", network(5, {{2, 1}, {3, 1}, {4, 1}, {1, 2}, {1, 3}, {2, 4}}, Ties::directed));
    const auto indices = [&](const std::string& lines) {
        play("command Honestbrokerindex1Click\nset InputFn = trust\n" + lines + "\nok");
        const Rows rows = rows_of(read_dataset("trust-HBI"));
        return matrix_of({rows[0], rows[1], rows[4]});
    };
    EXPECT_TRUE(has_cells(indices(""),
                          {{2, 1, 1, 0, 0, 1, 0, 0}, {1, 0, NA, NA, NA, NA, NA, NA}, {0, 0, NA, NA, NA, NA, NA, NA}}));
    EXPECT_TRUE(has_cells(
        indices("set EgoTrust = off"),
        {{3, 3, 2, 1, 0, 2 / 3., 1 / 3., 0}, {1, 0, NA, NA, NA, NA, NA, NA}, {0, 0, NA, NA, NA, NA, NA, NA}}));
}

TEST_F(HonestBrokerCommands, OpportunitiesAndBrokerageKeptLostAndGained) {
    // At first 2, 3 and 4 send to 1, and only 2 -> 4 ties them; then 2 -> 3 appears and 4's tie to 1 is missing.
    const Rows before{{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    const Rows after{{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}, {NA, 0, 0, 0}};
    write_stack("waves", {before, after, after});
    const Transcript t = play("command Longitudinal1Click\nset InputFn = waves\nset EgoTrust = off\nok");
    EXPECT_THAT(t.log(), HasSubstr("Note: procedure currently limited to first two time periods analyzed."));
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-SimpHBI"))[0]}),
                          {{3, 3, 2, 2 / 3., 2, 1, 0, 0, -1, -2, -2, 1}}));
    EXPECT_TRUE(
        has_cells(matrix_of({rows_of(read_dataset("waves-DetHBI"))[0]}), {{1, 2, 0, 0, 0, 2, 0, 1, 0, 1, 0, 0}}));

    write_stack("once", {before});
    EXPECT_THAT(play("command Longitudinal1Click\nset InputFn = once\nok").log(),
                HasSubstr("ERROR: Must have 2 time periods."));
    EXPECT_FALSE(HeaderFileExists("once-SimpHBI"));
}

}  // namespace
}  // namespace kovalt::test
