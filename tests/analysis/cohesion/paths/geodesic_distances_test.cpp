/*
 * Checks the lengths of shortest paths, the values that stand in where no path exists, and the
 * mean and spread that the log reports. Each test writes a network, plays the command with its
 * choices, and reads the saved distances or the log. Failures must leave no output dataset.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class GeodesicDistancesCommand : public CommandTest {
protected:
    // Without choices the script holds an empty line there and the command runs on its defaults.
    Transcript run(const std::string& choices = {}) {
        return play("command GeodesicDistances1Click\nset InputFn = net\n" + choices + "\nok");
    }
};

TEST_F(GeodesicDistancesCommand, EachStandInForAMissingPath) {
    // 1 -> 2 -> 3 and node 4 apart; the missing cell 3 -> 4 is no tie. Three distances (1, 2, 1), so L = 2, and nine
    // pairs without a path.
    write_dataset("net", {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, NA}, {0, 0, 0, 0}});
    struct Case {
        std::string transformation, group, undefined;
        double one_to_three, three_to_one;
        std::string mean;
    };
    const std::vector<Case> cases{
        {"No transformation", "Undefined", "Missing values", 2, NA, "1.333333"},
        {"No transformation", "Undefined", "N (number of nodes)", 2, 4, "3.333333"},
        {"No transformation", "Undefined", "Largest distance + 1", 2, 3, "2.583333"},
        {"Reciprocal distances", "rUndefined", "Missing value", 0.5, NA, "0.8333333"},
        {"Reciprocal distances", "rUndefined", "1/N", 0.5, 0.25, "0.3958333"},
        {"Reciprocal distances", "rUndefined", "1/(Largest_distance+1)", 0.5, 1.0 / 3, "0.4583333"},
        {"Reciprocal distances", "rUndefined", "Zero", 0.5, 0, "0.2083333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undefined);
        const Transcript t =
            run("set TransformationOptions = " + c.transformation + "\nset " + c.group + " = " + c.undefined);
        const tsmat d = read_dataset("net-geo");
        EXPECT_TRUE(has_cells(matrix_of({{d(1, 3), d(3, 1), d(4, 4)}}), {{c.one_to_three, c.three_to_one, 0}}));
        EXPECT_THAT(t.log(), HasSubstr("Average: " + c.mean + "\n"));
        EXPECT_THAT(t.log(), HasSubstr("Undefined distances:"));
    }
}

TEST_F(GeodesicDistancesCommand, TheSpreadIsThePopulationDeviation) {
    // Distances 1, 2, 1 about their mean 4/3: variance 2/9 with the divisor 3, so a deviation of 0.4714045.
    write_dataset("net", {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
    EXPECT_THAT(run("set TransformationOptions = No transformation\nset Undefined = Missing values").log(),
                HasSubstr("Std Dev: 0.4714045\n"));
}

TEST_F(GeodesicDistancesCommand, WithoutTiesLargestPlusOneStaysMissing) {
    // The first relation has no distance to take a largest from, so nothing can be added to; the
    // second shows that the run goes on to the next relation. The blank label makes the log fall
    // back on the matrix number.
    write_stack("net", {{{0, 0}, {0, 0}}, {{0, 1}, {1, 0}}}, {.matrices = {"", "Kin"}});
    const Transcript t = run("set TransformationOptions = No transformation\nset Undefined = Largest distance + 1");
    const std::vector<Rows> saved = read_stack("net-geo");
    EXPECT_EQ(saved, (std::vector<Rows>{{{0, NA}, {NA, 0}}, {{0, 1}, {1, 0}}}));
    EXPECT_THAT(t.log(), HasSubstr("Matrix: 1\n"));
    EXPECT_THAT(t.log(), HasSubstr("\nKin\n"));
}

TEST_F(GeodesicDistancesCommand, FailuresSaveNothing) {
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(run().log(), HasSubstr("ERROR: Matrix is not square."));
    EXPECT_FALSE(HeaderFileExists("net-geo"));
    write_dataset("net", network(4, {{1, 2}}));
    // Overwrites the data of a valid square dataset after its header was written, so that the
    // failure comes from reading the cells and not from the shape.
    write_bytes("net.##d", "short");
    EXPECT_THAT(run().messages, ElementsAre(HasSubstr("net")));
    EXPECT_FALSE(HeaderFileExists("net-geo"));
}

}  // namespace
}  // namespace kovalt::test
