#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Transpose = CommandTest;

TEST_F(Transpose, ExchangesRowsAndColumnsOfEveryMatrixEvenOverItsInput) {
    write_stack("visits", {{{1, 2, NA}, {4, 5, 6}}, {{0, 0, 1}, {1, 0, 0}}},
                {{"Ida", "Jon"}, {"Gym", "Bar", "Zoo"}, {"May", "June"}});
    const Transcript t = play(R"(
        command Transpose1Click
        set InputFn = visits
        get Output
        set Output = visits
        ok)");

    EXPECT_THAT(t.values, ElementsAre("visits-Transp"));
    EXPECT_THAT(t.log(), HasSubstr("Transposed matrix saved as dataset visits\n"));
    EXPECT_EQ(read_stack("visits"), (std::vector<Rows>{{{1, 4}, {2, 5}, {NA, 6}}, {{0, 1}, {0, 0}, {1, 0}}}));
    const tsmat result = read_dataset("visits");
    EXPECT_THAT(result.rdvn, ElementsAre("Gym", "Bar", "Zoo"));
    EXPECT_THAT(result.cdvn, ElementsAre("Ida", "Jon"));
    EXPECT_THAT(result.mdvn, ElementsAre("May", "June"));
}

TEST_F(Transpose, SaysWhenTheInputIsNotThere) {
    EXPECT_EQ(play("command ranspose1Click\nset InputFn = gone\nok").text, "[message] Dataset gone not found.\n");
}

}  // namespace
}  // namespace kovalt::test
