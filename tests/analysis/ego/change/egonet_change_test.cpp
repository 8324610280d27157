#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class EgonetChangeCommand : public CommandTest {
protected:
    EgonetChangeCommand() {
        // 1 sends to 2 and 3, then to 3 and 4; its cell to 5 is then missing. At first 2 sends to 4 and 3 to 2.
        const Rows first{{0, 1, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
        const Rows second{{0, 0, 1, 1, NA}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
        write_stack("waves", {first, second});
        write_stack("three", {first, second, first});
    }

    Transcript change(const std::string& input) {
        return play("command EgonetChange1Click\nset InputFn = " + input + "\nok");
    }
};

TEST_F(EgonetChangeCommand, TiesKeptLostNewAndAbsentWithTheirTiesToOldAlters) {
    const Transcript t = change("waves");
    EXPECT_THAT(t.log(), ContainsRegex("Summary of changes(.|\n)*Stats on ties ABSENT(.|\n)*"
                                       "Stats on NEVER ties saved as dataset waves-EC-Never"));
    const Rows summary = rows_of(read_dataset("waves-EC"));
    EXPECT_TRUE(
        has_cells(matrix_of({summary[0], summary[4]}), {{2, 2, 1, 1, 1, 0, 0.5, 0.5}, {0, 0, 0, 0, 0, 4, NA, NA}}));
    // The new alter 4 and the lost one 2 each hear from one of the two old alters; 5's missing cell puts it nowhere.
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-EC-New"))[0]}), {{1, 1, 1, 1, 0.5}}));
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-EC-Lost"))[0]}), {{1, 1, 1, 1, 0.5}}));
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-EC-Kept"))[0]}), {{1, 0, 0, 0, 0}}));
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-EC-Never"))[0]}), {{0, 0, 0, 0, 0}}));
    EXPECT_EQ(read_dataset("waves-EC").mdvn[1], "1 to 2");
}

TEST_F(EgonetChangeCommand, SeveralPeriodPairsAreSavedButNotPrinted) {
    EXPECT_THAT(change("three").log(), HasSubstr("Display suppressed due to multiple time periods."));
    EXPECT_EQ(read_dataset("three-EC-Kept", 2).mdvn[2], "2 to 3");
    write_stack("once", {Rows(3, std::vector<double>(3))});
    EXPECT_THAT(change("once").log(), HasSubstr("ERROR: Must have 2 time periods."));
    EXPECT_FALSE(HeaderFileExists("once-EC"));
}

}  // namespace
}  // namespace kovalt::test
