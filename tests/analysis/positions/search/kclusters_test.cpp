/*
 * Runs a clustering command on six nodes that form two clear trios and checks the log, the saved
 * cluster numbers and the refusals. The fixture writes the dataset alike, and run puts a test's
 * options between that default input and the final ok. Tests that need other data either write
 * over alike or name another dataset in the options. Cluster numbers carry no fixed meaning, so
 * nodes are compared with one another.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Two trios, alike within and unlike between.
const Rows trios = {{0, 9, 8, 1, 0, 1}, {9, 0, 7, 0, 1, 0}, {8, 7, 0, 1, 0, 1},
                    {1, 0, 1, 0, 6, 9}, {0, 1, 0, 6, 0, 8}, {1, 0, 1, 9, 8, 0}};

class KClusters : public CommandTest {
protected:
    KClusters() { write_dataset("alike", trios, {{"Ann", "Bea", "Cal", "Dan", "Eve", "Fay"}}); }

    // Options may name another InputFn, which overrides alike, or hold an extra ok so that one
    // script makes two attempts.
    Transcript run(std::string_view options = "") {
        return play(fmt::format("command Optimization1Click\nset InputFn = alike\n{}\nok", options));
    }
};

TEST_F(KClusters, FindsTheTriosFromEachStart) {
    const Transcript t = run();
    EXPECT_THAT(t.log(), HasSubstr("Method:                                 correlation\n"));
    EXPECT_THAT(t.log(), HasSubstr("Type of data:                           Similarities/Strengths/Cohesion\n"));
    const std::string& log = t.log();
    const auto first = log.find("Starting fit: ");
    ASSERT_NE(first, std::string::npos);
    // A second start must be logged before the final fit. The capital F matters: a search for
    // "Fit: " does not match inside "Starting fit: ". If there were no second start, find would
    // return the largest possible position and the check would fail.
    EXPECT_LT(log.find("Starting fit: ", first + 1), log.find("Fit: "));
    EXPECT_THAT(log, HasSubstr("(smaller values indicate better fit."));
    EXPECT_THAT(log, HasSubstr("Clusters:\n\n"));
    EXPECT_THAT(log, HasSubstr("Partition saved as dataset ClusterID\n"));

    const tsmat saved = read_dataset("ClusterID");
    EXPECT_EQ(saved(1, 1), saved(2, 1));
    EXPECT_EQ(saved(2, 1), saved(3, 1));
    EXPECT_EQ(saved(4, 1), saved(5, 1));
    EXPECT_EQ(saved(5, 1), saved(6, 1));
    EXPECT_NE(saved(1, 1), saved(4, 1));
    EXPECT_THAT(saved.cdvn, ElementsAre("ClusterID"));
    EXPECT_THAT(saved.rdvn, ElementsAre("Ann", "Bea", "Cal", "Dan", "Eve", "Fay"));
}

TEST_F(KClusters, EachMatrixHasItsSectionAndColumn) {
    Rows distances = trios;
    for (auto& row : distances) {
        // Turns similarities into distances: a strong tie of 9 becomes 1 and a weak one of 0
        // becomes 10, so the same trios remain the best answer. The diagonal becomes 10 as well.
        for (double& cell : row) cell = 10 - cell;
    }
    // Overwrites the fixture's dataset, so run picks up the two distance matrices without a change
    // of name.
    write_stack("alike", {distances, distances}, {.matrices = {"Spring", "Fall"}});
    const Transcript t = run("set Raw = Distances/Dissimilarities/Costs\nset Correlation = dens\nset Output = Seasons");
    EXPECT_THAT(t.log(), HasSubstr("Method:                                 density\n"));
    EXPECT_THAT(t.log(), HasSubstr("\n" + std::string(60, '*') + "\n\nMatrix: Fall\n"));
    const tsmat saved = read_dataset("Seasons");
    EXPECT_THAT(saved.cdvn, ElementsAre("Spring", "Fall"));
    // Both matrices are equal, so both columns must separate the trios, though their numbering may
    // differ.
    for (const int season : {1, 2}) {
        EXPECT_EQ(saved(1, season), saved(3, season));
        EXPECT_NE(saved(1, season), saved(6, season));
    }
}

TEST_F(KClusters, CriteriaAreReadByTheirFirstLetters) {
    // Capitals do not matter and one letter can be enough. An entry of fit selects
    // pseudocorrelation, although that name does not begin with it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"fit", "pseudocorrelation"}, {"Pseudo", "pseudocorrelation"}, {"COR", "correlation"}, {"d", "density"}};
    for (const auto& [typed, method] : cases) {
        const Transcript t = run(fmt::format("set Correlation = {}\nset RandomStarts = 1", typed));
        EXPECT_THAT(t.log(), HasSubstr(fmt::format("Method:                                 {}\n", method))) << typed;
    }
}

TEST_F(KClusters, UnsuitableChoicesBringTheDialogBack) {
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    write_dataset("lone", {{0}});
    // In each script the first ok is refused and the corrected value then runs, leaving one
    // message and one log. Seven clusters fail because there are six nodes to fill them.
    const std::pair<Transcript, std::string> cases[] = {
        {run("set Correlation = xyz\nok\nset Correlation = Density"), "ERROR: xyz is not a known fit criterion."},
        {run("set NoClusters = 7\nok\nset NoClusters = 2"),
         "ERROR: The number of blocks must lie between 1 and 6, the number of nodes."},
        {run("set InputFn = wide\nok\nset InputFn = alike"), "ERROR: File wide does not contain a square matrix."},
        {run("set InputFn = lone\nok\nset InputFn = alike"), "ERROR: Clustering needs at least two nodes."},
    };
    for (const auto& [t, message] : cases) {
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_EQ(t.logs.size(), 1);
    }
}

TEST_F(KClusters, AboveTheDisplayLimitTheMatrixIsNotPrinted) {
    // 251 nodes lie above the display limit. The border of a printed matrix must be absent while
    // the density table still appears; one start and one iteration are enough to show this.
    Rows big(251, std::vector<double>(251, 1));
    write_dataset("big", big);
    const Transcript t = run("set InputFn = big\nset RandomStarts = 1\nset MaxIterations = 1\nset Correlation = d");
    EXPECT_THAT(t.log(), Not(HasSubstr("-----+")));
    EXPECT_THAT(t.log(), HasSubstr("Density Table"));
}

}  // namespace
}  // namespace kovalt::test
