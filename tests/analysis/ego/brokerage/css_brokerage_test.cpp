#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class CssBrokerageCommand : public CommandTest {
protected:
    CssBrokerageCommand() {
        // In truth 1 sends to 2, 3 and 4, and 2 to 3; 1 sees itself tied to 2 and 3 only, and them untied.
        write_dataset("truth", {{0, 1, 1, 1}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, NA, 0}});
        const Rows nothing(4, std::vector<double>(4));
        write_stack("seen", {{{0, 1, 1, 0}, {0, 0, 0, NA}, {0, 0, 0, 0}, {0, 0, 0, 0}}, nothing, nothing, nothing});
    }

    Transcript measure(const std::string& lines = "") {
        return play("command CSSBrokerage1Click\nset CssFn = seen\nset TrueFn = truth\n" + lines + "\nok");
    }
};

TEST_F(CssBrokerageCommand, CountsHolesInTruthAndPerception) {
    const std::vector<double> none(6, NA);
    // 2-3 is a hole only as seen; 2-4 and 3-4 only in truth, where the missing cell is no tie.
    EXPECT_THAT(measure().log(), HasSubstr("tp = No. of pairs of alters that are not holes"));
    EXPECT_TRUE(has_cells(read_dataset("CSS Brokerage Counts"), {{0, 2, 1, 0, 3, 3}, none, none, none}));
    // Reciprocity required, the one-way tie 2 -> 3 leaves a hole in truth too.
    measure("set AlterAlter = Must be reciprocated to count\nset output = Proportions");
    EXPECT_TRUE(has_cells(read_dataset("CSS Brokerage Counts"), {{1 / 3., 2 / 3., 0, 0, 3, 3}, none, none, none}));
    // Alters from perception alone, 2 and 3, and one-way ties enough again: a hole as seen and not in truth.
    measure("set AlterMethod = Perceived network\nset AlterAlter = Tie in just one direction counts");
    EXPECT_TRUE(has_cells(read_dataset("CSS Brokerage Counts"), {{0, 0, 1, 0, 2, 1}, none, none, none}));
}

TEST_F(CssBrokerageCommand, ShapesThatDoNotMatchAreReportedAndNothingIsSaved) {
    write_dataset("small", {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}});
    write_stack("few", {Rows(4, std::vector<double>(4))});
    const std::pair<const char*, const char*> cases[] = {
        {"set TrueFn = small", "True network and CSS do not have the same number of nodes."},
        {"set CssFn = few", "Number of matrices in CSS dataset does not match number of nodes."}};
    for (const auto& [line, refusal] : cases) {
        EXPECT_THAT(measure(line).log(), HasSubstr(refusal));
        EXPECT_FALSE(HeaderFileExists("CSS Brokerage Counts"));
    }
}

}  // namespace
}  // namespace kovalt::test
