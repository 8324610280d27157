/*
 * Plays the Bernoulli1Click dialog from scripts and checks the dataset g, the log and the messages
 * it leaves. For the seeded test, by_definition repeats the draws with the same generator, so the
 * cells agree only if the command makes the same number of draws in the same order. The other
 * tests use probabilities of 0 and 1, whose graphs can be written down by hand, or input that must
 * be refused.
 */
#include "driver/command_test.h"
#include "numeric/random/generators.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Bernoulli : public CommandTest {
protected:
    // The options come after the defaults, so a later `set NoNodes = 2` replaces the 3. The text
    // in `afterwards` is played once ok has been pressed.
    Transcript generate(const std::string& options, const std::string& afterwards = "") {
        return play(
            fmt::format("command Bernoulli1Click\nset NoNodes = 3\nset RandSeed = 42\nset OutputFn = g\n{}\nok\n{}",
                        options, afterwards));
    }
};

/// Two graphs of three nodes and four trials, after `skipped` draws from seed 42.
std::vector<Rows> by_definition(int skipped, const std::function<float(const std::vector<float>&, int, int)>& p) {
    // The seed 42 of the form corresponds to a Seed of -42 here.
    Seed seed(-42);
    std::vector<float> first_draws(skipped);
    // The random probabilities are drawn once, before any trial, and both graphs share them: 3
    // draws for rows or columns, 9 for cells.
    for (float& u : first_draws) u = ShuffledSystemRandom(seed);
    std::vector<Rows> graphs(2, Rows(3, {0, 0, 0}));
    for (Rows& graph : graphs) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // A diagonal cell makes no draw at all, so it does not shift the stream for the
                // cells after it. Each hit adds 1, which gives counts from 0 to 4.
                for (int t = 0; t < 4 && i != j; ++t) graph[i][j] += ShuffledSystemRandom(seed) <= p(first_draws, i, j);
            }
        }
    }
    return graphs;
}

TEST_F(Bernoulli, ASeedFixesEveryDraw) {
    const std::pair<std::string, std::vector<Rows>> cases[] = {
        {"Matrix", by_definition(0, [](auto&, int, int) { return 0.5f; })},
        {"Row", by_definition(3, [](auto& u, int i, int) { return u[i]; })},
        {"Column", by_definition(3, [](auto& u, int, int j) { return u[j]; })},
        {"Cell", by_definition(9, [](auto& u, int i, int j) { return u[3 * i + j]; })},
    };
    for (const auto& [kind, expected] : cases) {
        generate("set NoGraphs = 2\nset NoTrials = 4\nset WhatProbs = " + kind);
        EXPECT_EQ(read_stack("g"), expected) << kind;
    }
    EXPECT_EQ(stored_type("g"), datatype::smallintdt);
}

TEST_F(Bernoulli, ProbabilitiesFromADatasetWhereMissingIsZero) {
    // Probabilities of 0 and 1 make the result independent of the seed. The fourth column lies
    // outside the three nodes and plays no part in the cells.
    write_dataset("p", {{1, NA, 0, 1}, {0, 1, 1, 1}, {1, 0, NA, 1}});
    const std::string log = generate("set SelfLoops = Yes\nset WhatProbs = Cell\nset CellProbFn = p").log();
    EXPECT_TRUE(has_cells(read_dataset("g"), {{1, 0, 0}, {0, 1, 1}, {1, 0, 0}}));
    EXPECT_THAT(log, HasSubstr("Matrix total: 4\n\nBernoulli random graph saved as dataset g\n"));

    EXPECT_THAT(generate("set WhatProbs = Row\nset RowColProbFn = p\nset WhichRowCol = 2").log(),
                HasSubstr("Row probabilities:                      p Column 2\n"));
    // Column 2 of p is NA, 1, 0, so only row 2 fills. Its diagonal cell is 1 because SelfLoops =
    // Yes stays set from the run before.
    EXPECT_TRUE(has_cells(read_dataset("g"), {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}));
    generate("set WhatProbs = Column\nset RowColProbFn = p\nset RowCol = Row\nset SelfLoops = No");
    // The cells follow row 1 of p (1, NA, 0), so the choice of 2 from the run before does not
    // apply here. Column 1 fills except on the diagonal.
    EXPECT_TRUE(has_cells(read_dataset("g"), {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
}

TEST_F(Bernoulli, LargeCountsDoNotWrap) {
    // 40000 is above 32767, the largest signed 16-bit value, and a probability of 1 makes each
    // trial a hit.
    generate("set NoNodes = 2\nset NoTrials = 40000\nset ProbTie = 1");
    EXPECT_TRUE(has_cells(read_dataset("g"), {{0, 40000}, {40000, 0}}));
}

TEST_F(Bernoulli, SeedZeroGivesNoFalseTiesOnAGeneratorNeverStarted) {
    reset_generators();
    // A draw counts when it is at or below the probability, so a draw of exactly 0 would make a
    // tie even at probability 0.
    EXPECT_THAT(generate("set NoNodes = 51\nset RandSeed = 0\nset ProbTie = 0").log(), Not(HasSubstr("Matrix total")));
    EXPECT_TRUE(has_cells(read_dataset("g"), Rows(51, std::vector<double>(51))));
}

TEST_F(Bernoulli, BadInputBringsTheDialogBack) {
    write_dataset("short", {{1, 1, 1}});
    const std::pair<std::string, std::string> cases[] = {
        {"set ProbTie =", "ERROR: Prob of tie not set"},
        {"set ProbTie = NA", "ERROR: Prob of tie not set"},
        {"set NoNodes = 0", "at least 1"},
        {"set WhatProbs = zip", "Unknown kind"},
        {"set WhatProbs = Cell\nset CellProbFn = short", "for 1 nodes, but 3"},
        {"set WhatProbs = Row\nset RowColProbFn = short", "for 1 nodes, but 3"},
    };
    // ElementsAre allows one message only, so the `get NoNodes` after the refused ok must not
    // raise another.
    for (const auto& [options, message] : cases)
        EXPECT_THAT(generate(options, "get NoNodes").messages, ElementsAre(HasSubstr(message))) << options;
    EXPECT_EQ(generate("set NoGraphs = x").text, "[message] Not a valid integer: x\n");
    // This covers each refused run above, since they all name g as output.
    EXPECT_FALSE(HeaderFileExists("g"));
}

}  // namespace
}  // namespace kovalt::test
