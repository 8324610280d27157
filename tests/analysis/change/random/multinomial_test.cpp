/*
 * Plays the Multinomial1Click dialog and checks the counts, storage type, report and messages. A
 * fixed number of cases is spread over the open cells, and multinomial_by_definition places each
 * case by walking those cells and drawing once per cell until one takes it. The command must visit
 * the cells in the same order and use the same draws for the stacks to be equal.
 */
#include "driver/command_test.h"
#include "numeric/random/generators.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Multinomial : public CommandTest {
protected:
    // The options are played after the defaults, so `set NoTrials = 40000` wins over the 6.
    Transcript generate(const std::string& options, const std::string& afterwards = "") {
        return play(
            fmt::format("command Multinomial1Click\nset NoNodes = 3\nset NoTrials = 6\nset RandSeed = 42\nset OutputFn "
                        "= m\n{}\nok\n{}",
                        options, afterwards));
    }
};

/// Two graphs of six cases over the cells that p leaves open, each case placed by its sequential conditional draws.
std::vector<Rows> multinomial_by_definition(const std::function<float(int, int)>& p, bool loops) {
    Seed seed(-42);
    std::vector<Rows> graphs(2, Rows(3, {0, 0, 0}));
    for (Rows& graph : graphs) {
        for (int c = 0; c < 6; ++c) {
            // The share of probability not yet passed over: after cells p1 and p2 it is 1 - p1 -
            // p2. With six cells of 1/6 each, the conditional chances q run 1/6, 1/5, 1/4, 1/3,
            // 1/2 and about 1.
            double left = 1;
            bool placed = false;
            for (int i = 0; i < 3 && !placed; ++i) {
                for (int j = 0; j < 3 && !placed; ++j) {
                    // A closed cell takes neither a draw nor any probability.
                    if (i == j && !loops) continue;
                    const double q = p(i, j) / left;
                    // A hit ends both loops, so the number of draws a case uses depends on where
                    // it lands. One draw too many would shift the cases that follow.
                    placed = ShuffledSystemRandom(seed) <= q;
                    graph[i][j] += placed;
                    left *= 1 - q;
                }
            }
        }
    }
    return graphs;
}

TEST_F(Multinomial, ASeedFixesEveryCase) {
    write_dataset("probs", {{1, 1, 2}, {0, 1, NA}, {1, 0, 1}});
    // Row 1 of probs is 1, 1, 2, which scales to these shares of its sum 4.
    const float quarter[] = {0.25f, 0.25f, 0.5f};
    struct Case {
        std::string options;
        std::function<float(int, int)> p;
        bool loops;
    };
    // A row or column share is split evenly over the open cells of that line: by 2 without the
    // diagonal, by 3 with it. Row*Column multiplies the two shares, so cell (1,3) gets 0.25 * 0.5
    // = 0.125. The last case sets SelfLoops = No itself because the cases before it turn loops on.
    const Case cases[] = {
        {"set WhatProbs = Matrix", [](int, int) { return static_cast<float>(1.0 / 6); }, false},
        {"set WhatProbs = Row\nset RowProbFn = probs\nset RowCol1 = Row", [&](int i, int) { return quarter[i] / 2; },
         false},
        {"set WhatProbs = Column\nset ColProbFn = probs\nset RowCol2 = Row\nset SelfLoops = Yes",
         [&](int, int j) { return quarter[j] / 3; }, true},
        {"set WhatProbs = Row*Column\nset RowProbFn = probs\nset RowCol1 = Row\nset ColProbFn = probs\nset RowCol2 = "
         "Row\n"
         "set SelfLoops = Yes",
         [&](int i, int j) { return static_cast<float>(double{quarter[i]} * quarter[j]); }, true},
        // Missing counts as 0, so the cells off the diagonal sum to 4.
        {"set WhatProbs = Cell\nset CellFn = probs\nset SelfLoops = No",
         [](int i, int j) { return i == 0 ? (j == 1 ? 0.25f : 0.5f) : (i == 2 && j == 0 ? 0.25f : 0.0f); }, false},
    };
    for (const Case& c : cases) {
        generate("set NoGraphs = 2\n" + c.options);
        EXPECT_EQ(read_stack("m"), multinomial_by_definition(c.p, c.loops)) << c.options;
    }
    EXPECT_EQ(stored_type("m"), datatype::smallintdt);
}

TEST_F(Multinomial, TheReportAndItsDefaults) {
    const Transcript t = play(
        "command Multinomial1Click\nget NoTrials\nset NoNodes = 4\nset OutputFn = m\nok\n"
        "command Multinomial1Click\nget NoTrials\ncancel");
    EXPECT_THAT(t.text, HasSubstr("[value] 90\n"));
    // Four nodes leave 12 cells off the diagonal, and 1/12 is 0.08333.
    EXPECT_THAT(t.log(), HasSubstr("Probability of a tie occurring in any particular cell: 0.08333\n"));
    EXPECT_THAT(t.log(), HasSubstr("Multinomial random graph saved as dataset m\n"));
    EXPECT_EQ(read_stack("m")[0].size(), 4u);
}

TEST_F(Multinomial, LargeCountsDoNotWrap) {
    generate("set NoNodes = 2\nset NoTrials = 40000");
    const Rows counts = read_stack("m")[0];
    // Only two cells are open, so the split is random but the sum must be all 40000 cases.
    EXPECT_EQ(counts[0][1] + counts[1][0], 40000);
    // The stacks of 6 cases above are stored as smallintdt; this many cases need the wider type.
    EXPECT_EQ(stored_type("m"), datatype::integerdt);
}

// One node without self loops has no open cell to place a case in, and all-zero probabilities
// cannot be scaled to a sum of 1.
TEST_F(Multinomial, BadInputBringsTheDialogBack) {
    write_dataset("zeros", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    const std::pair<std::string, std::string> cases[] = {
        {"set NoNodes = 1", "one node"},
        {"set WhatProbs = Row\nset RowProbFn = zeros", "row probabilities do not sum"},
        {"set WhatProbs = Column\nset ColProbFn = zeros", "column probabilities do not sum"},
        {"set WhatProbs = Cell\nset CellFn = zeros", "cell probabilities do not sum"},
        {"set WhatProbs = zip", "Unknown kind"},
    };
    for (const auto& [options, message] : cases)
        EXPECT_THAT(generate(options, "get NoNodes").messages, ElementsAre(HasSubstr(message))) << options;
    EXPECT_FALSE(HeaderFileExists("m"));
}

}  // namespace
}  // namespace kovalt::test
