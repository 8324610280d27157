#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class EgoDensityCommand : public CommandTest {
protected:
    EgoDensityCommand() {
        // 1 has the members 2, 3 and 4, tied among themselves by 2, 3 and 5; 5 is alone but for a self-tie of 4;
        // 6 and 7 have only each other.
        tsmat valued = network(7, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}, {6, 7}});
        valued(2, 3) = valued(3, 2) = 2;
        valued(2, 4) = valued(4, 2) = 3;
        valued(3, 4) = valued(4, 3) = 5;
        valued(5, 5) = 4;
        write_dataset("valued", valued);
    }

    Transcript measure(const std::string& lines = "") {
        return play("command EgonetDensity1Click\nset InputFn = valued\n" + lines + "\nok");
    }

    Rows rows(std::initializer_list<int> egos) {
        const Rows all = rows_of(read_dataset("valued-egoden"));
        Rows chosen;
        for (const int ego : egos) chosen.push_back(all[ego - 1]);
        return chosen;
    }
};

TEST_F(EgoDensityCommand, AverageTieValuesAmongTheMembers) {
    EXPECT_THAT(measure().log(), ContainsRegex("Incoming ties: +GT 0(.|\n)*Outgoing ties: +GT 0"));
    EXPECT_TRUE(has_cells(matrix_of(rows({1, 5, 6})), {{3, 20 / 3., 20 / 6.}, {0, NA, NA}, {1, 0, NA}}));
    // With self-ties, 5 is its own member.
    measure("set ExcludeDiagonals = off");
    EXPECT_TRUE(has_cells(matrix_of(rows({5})), {{1, 4, 4}}));
}

TEST_F(EgoDensityCommand, CutOffsChooseTheMembers) {
    // Only the outgoing cell of 1 to 2 equals 1; typing an operator ticks its box.
    measure("set Incoming = off\nset OutgoingOp = EQ\nset OutgoingCut = 1");
    EXPECT_TRUE(has_cells(matrix_of(rows({2})), {{1, 0, NA}}));
    EXPECT_EQ(play("command EgonetDensity1Click\nset Incoming = off\nset IncomingOp = LE\nget Incoming").values.at(0),
              "on");
    // A cut-off that is no number counts as 0 and is reported, even for ties that are not used.
    const Transcript t = measure("set OutgoingOp = GT\nset OutgoingCut = abc\nset Outgoing = off\nset IncomingOp = GT");
    EXPECT_THAT(t.log(), HasSubstr("WARNING: non-numeric value of outgoing tie cutoff set to 0."));
    EXPECT_TRUE(has_cells(matrix_of(rows({1})), {{3, 20 / 3., 20 / 6.}}));
}

TEST_F(EgoDensityCommand, LargeResultsAreOnlySaved) {
    write_dataset("wide", network(84, {{1, 2}}));
    EXPECT_THAT(play("command EgonetDensity1Click\nset InputFn = wide\nok").log(),
                HasSubstr("Textual output suppressed due to size."));
    EXPECT_EQ(read_dataset("wide-egoden").nr(), 84);
    write_dataset("flat", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(play("command EgonetDensity1Click\nset InputFn = flat\nok").log(),
                HasSubstr("ERROR: Input dataset not square."));
    EXPECT_FALSE(HeaderFileExists("flat-egoden"));
}

}  // namespace
}  // namespace kovalt::test
