/*
 * Runs the overall density command on small datasets and checks the table it saves, which has one
 * row per matrix. The fixture turns a dataset name and optional form settings into a script, plays
 * it and returns the transcript; the tests then read the dataset named after the input with
 * "-density" added. The columns take one form for binary data and another for valued data.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class OverallDensity : public CommandTest {
protected:
    Transcript density_of(const std::string& name, const std::string& options = "") {
        return play(fmt::format("command newOverallDensity1Click\nset InputFn = {}\n{}\nok", name, options));
    }
};

TEST_F(OverallDensity, CountsTiesOfBinaryDataWithAndWithoutTheDiagonal) {
    // Three nodes, four ties, a loop at node 1 and one missing cell.
    write_dataset("trio", {{1, 1, 0}, {1, 0, NA}, {1, 1, 0}});
    density_of("trio");
    // Off the diagonal five cells are present and four of them are 1, so the density is 4 / 5. The
    // average degree divides the 4 ties by the 3 rows.
    tsmat table = read_dataset("trio-density");
    EXPECT_THAT(table.cdvn, ElementsAre("Density", "No. of Ties", "Avg Degree"));
    EXPECT_THAT(table.rdvn, ElementsAre("trio"));
    EXPECT_TRUE(has_cells(table, {{4 / 5., 4, 4 / 3.}}));

    density_of("trio", "set Diagonal = on");
    EXPECT_TRUE(has_cells(read_dataset("trio-density"), {{5 / 8., 5, 5 / 3.}}));

    write_dataset("wide", {{1, 0, 1}, {0, 1, 1}});  // every cell counts
    density_of("wide");
    EXPECT_TRUE(has_cells(read_dataset("wide-density"), {{4 / 6., 4, 2}}));
}

TEST_F(OverallDensity, AValuedMatrixMakesEveryRowValued) {
    write_stack("waves", {{{0, 1}, {1, 0}}, {{0, 2}, {4, 0}}}, {.matrices = {"Early", "Late"}});
    const Transcript t = density_of("waves");
    EXPECT_THAT(t.log(), HasSubstr("    1 Early 1 0 1 \n    2  Late 3 1 3 \n"));
    const tsmat table = read_dataset("waves-density");
    EXPECT_THAT(table.cdvn, ElementsAre("Avg Value", "Std Dev", "Avg Wtd Degree"));
    EXPECT_THAT(table.rdvn, ElementsAre("Early", "Late"));
    // Late holds 2 and 4: mean 3, deviation sqrt((1 + 1) / 2) = 1, and 6 / 2 rows = 3.
    EXPECT_TRUE(has_cells(table, {{1, 0, 1}, {3, 1, 3}}));
}

TEST_F(OverallDensity, ANetworkWithoutCountedCellsIsMissingAndAnAbsentOneSavesNothing) {
    // The only cell lies on the diagonal, which is left out unless asked for, so nothing remains
    // to average.
    write_dataset("alone", {{1}});
    density_of("alone");
    EXPECT_TRUE(has_cells(read_dataset("alone-density"), {{NA, NA, NA}}));

    EXPECT_THAT(density_of("absent").messages, ElementsAre(HasSubstr("absent")));
    EXPECT_FALSE(HeaderFileExists("absent-density"));
}

}  // namespace
}  // namespace kovalt::test
