/*
 * Replaces the diagonals of saved matrices through Diagonal1Click and checks both outputs: the
 * changed matrices in "new" and the values they replaced in "old". The helper fixes those two
 * names, so each run's results take the place of the last run's and have to be read before the
 * next call.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DiagonalOld : public CommandTest {
protected:
    // The afterwards lines follow ok, so they can query a dialog that a refused run has left open.
    Transcript diagonal(const std::string& input, const std::string& values, const std::string& afterwards = "") {
        return play(
            fmt::format("command Diagonal1Click\nset InputFn = {}\nset NewVal = {}\nset OutputM = old\n"
                        "set OutputD = new\nok\n{}",
                        input, values, afterwards));
    }
};

TEST_F(DiagonalOld, NewValuesRepeatAndOldOnesAreKeptPerMatrix) {
    write_stack("net", {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {1, 2, 3}}}, {.rows = {"a", "b"}});
    // Each pair holds the typed values and the two diagonal cells expected in the second matrix. A
    // single value repeats, a third one is left over because a 2 by 3 matrix has two diagonal
    // cells, and ALL gives 1.
    const std::pair<std::string, std::vector<double>> cases[] = {
        {"0", {0, 0}}, {"7 8 9", {7, 8}}, {"ALL", {1, 2}}, {"NA", {NA, NA}}};
    for (const auto& [values, cells] : cases) {
        const Transcript t = diagonal("net", values);
        EXPECT_THAT(t.messages, ElementsAre()) << values;
        const std::vector<Rows> changed = read_stack("new");
        EXPECT_EQ(changed[1], (Rows{{cells[0], 8, 9}, {1, cells[1], 3}})) << values;
    }
    // After four runs these are still the input's own diagonals, so the command leaves "net"
    // itself unchanged.
    EXPECT_EQ(read_stack("old"), (std::vector<Rows>{{{1}, {5}}, {{7}, {2}}}));
    const tsmat old = read_dataset("old");
    EXPECT_EQ(old.title, "Diagonal values from net");
    EXPECT_EQ(texts_of(old.rdvn), (Texts{"a", "b"}));

    write_dataset("five", Rows(5, std::vector<double>(5, 9)));
    const Transcript t = diagonal("five", "1 2");
    EXPECT_THAT(t.log(), HasSubstr("Old diagonal values saved as dataset old"));
    const tsmat five = read_dataset("new");
    // Two values go round five cells, ending on the first again.
    EXPECT_EQ((std::vector<double>{five(1, 1), five(2, 2), five(3, 3), five(4, 4), five(5, 5)}),
              (std::vector<double>{1, 2, 1, 2, 1}));
}

TEST_F(DiagonalOld, ADatasetLineGivesTheValuesAndNoneBringsTheDialogBack) {
    write_dataset("net", Rows{{1, 2}, {3, 4}});
    write_dataset("vals", Rows{{5, 6}});
    diagonal("net", "vals row 1");
    EXPECT_EQ(read_stack("new"), (std::vector<Rows>{{{5, 2}, {3, 6}}}));

    const Transcript t = diagonal("net", "NONE", "get NewVal");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: No diagonal value was given."));
    EXPECT_THAT(t.values, ElementsAre("NONE"));
}

}  // namespace
}  // namespace kovalt::test
