/*
 * Plays the Sociometric1Click dialog, which gives each node a set number of outgoing ties to
 * random others, and compares the saved stack with sociometric_by_definition. That function
 * repeats the draws from the same seed, including the rejected ones, so the order of outdegrees,
 * graphs, rows and retries must all agree. Where the seed comes from the clock, only the row
 * totals can be checked.
 */
#include "driver/command_test.h"
#include "numeric/random/generators.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Sociometric : public CommandTest {
protected:
    Transcript generate(const std::string& options, const std::string& afterwards = "") {
        return play(fmt::format("command Sociometric1Click\nset RandSeed = 7\nset OutputFn = soc\n{}\nok\n{}", options,
                                afterwards));
    }
};

/// The graphs by the definition: draws from seed 7, outdegrees drawn first when none are given.
std::vector<Rows> sociometric_by_definition(int n, std::vector<int> degrees, int graphs, bool loops) {
    Seed seed(-7);
    // The most ties a row can hold; without self loops the node itself is left out.
    const int most = loops ? n : n - 1;
    if (degrees.empty()) {
        // Scaling by most + 1 and cutting off the fraction gives whole numbers from 0 to most, so
        // 0 to 6 for six nodes with loops.
        for (int i = 0; i < n; ++i)
            degrees.push_back(static_cast<int>(double{SeededSubtractiveRandom(seed)} * (most + 1)));
    }
    std::vector<Rows> stack(graphs, Rows(n, std::vector<double>(n)));
    for (Rows& graph : stack) {
        for (int i = 0; i < n; ++i) {
            // A short list of outdegrees is reused from its start, and one above `most` is cut
            // down to it; without that cap the retries would never end on a full row.
            for (int ties = 0; ties < std::min(degrees[i % degrees.size()], most);) {
                const int j = static_cast<int>(double{SeededSubtractiveRandom(seed)} * n);
                // A draw of exactly 1 would point past the last node. That, a repeated tie and a
                // barred loop each cost a draw but do not count as a tie.
                if (j == n || graph[i][j] == 1 || (i == j && !loops)) continue;
                graph[i][j] = 1;
                ++ties;
            }
        }
    }
    return stack;
}

TEST_F(Sociometric, ASeedFixesOutdegreesAndGraphs) {
    const std::string log = generate("set NoNodes = 7\nset NoGraphs = 2\nset NoChoices = 1 2 3").log();
    EXPECT_EQ(read_stack("soc"), sociometric_by_definition(7, {1, 2, 3, 1, 2, 3, 1}, 2, false));
    EXPECT_THAT(log, HasSubstr("  NODE  OUTDEGREE\n ====== =========\n      1         1\n      2         2\n"));
    EXPECT_EQ(stored_type("soc"), datatype::bytedt);

    generate("set NoNodes = 6\nset NoGraphs = 1\nset NoChoices = NONE\nset SelfLoops = Yes");
    EXPECT_EQ(read_stack("soc"), sociometric_by_definition(6, {}, 1, true));
    // Twelve choices among ten nodes are cut to 9, so each node is tied to all the others.
    generate("set NoNodes = 10\nset NoChoices = 12\nset SelfLoops = No");
    EXPECT_EQ(read_stack("soc"), sociometric_by_definition(10, {12}, 1, false));
    // NoNodes is still 10 from the run before. With loops allowed the cap is 10, which fills the
    // matrix whatever the draws are.
    generate("set NoChoices = 12\nset SelfLoops = Yes");
    EXPECT_TRUE(has_cells(read_dataset("soc"), Rows(10, std::vector<double>(10, 1))));
}

TEST_F(Sociometric, DatasetValuesAreOutdegreesAsStored) {
    write_dataset("wanted", {{2, 0, NA, -1, 3}});
    generate("set NoNodes = 5\nset NoChoices = wanted ROW 1");
    // The missing value and the -1 both count as an outdegree of 0.
    EXPECT_EQ(read_stack("soc"), sociometric_by_definition(5, {2, 0, 0, 0, 3}, 1, false));
}

TEST_F(Sociometric, AGeneratorNeverStartedIsStartedByTheClock) {
    reset_generators();
    generate("set NoNodes = 4\nset NoChoices = 2\nset RandSeed = 0");
    const Rows graph = read_stack("soc")[0];
    // The clock makes the graph unpredictable, so the test counts two ties in each row instead of
    // comparing cells.
    for (const auto& row : graph) EXPECT_EQ(std::count(row.begin(), row.end(), 1.0), 2);
}

TEST_F(Sociometric, BadInputBringsTheDialogBack) {
    const std::pair<std::string, std::string> cases[] = {
        {"set NoChoices =", "ERROR: No of choices not entered."},
        {"set NoChoices = 2 TO x", "ERROR: No of choices not entered."},
        {"set NoChoices = 2\nset NoNodes = 0", "at least 1"},
        {"set NoNodes = 3\nset NoChoices = nothere ROW 1", "NOTHERE not found"},
    };
    for (const auto& [options, message] : cases)
        EXPECT_THAT(generate(options, "get NoNodes").messages, ElementsAre(HasSubstr(message))) << options;
    EXPECT_FALSE(HeaderFileExists("soc"));
}

}  // namespace
}  // namespace kovalt::test
