/*
 * Checks the random starts and the search that tries several of them and keeps the best. Both are
 * compared with a replay of the same generator, so the number of draws counts as much as their
 * values. In the search a flat fit leaves the outcome to a scripted polish, which hands out the
 * scores in turn and marks each start with its number.
 */
#include "numeric/partition_search/multi_start.h"

#include <optional>
#include <vector>

#include "base/random.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAreArray;

using RandomStarts = Sandbox;

TEST_F(RandomStarts, DrawTheSystemStreamFromTheGeneratorGiven) {
    for (const RandomStart kind : {RandomStart::each_node, RandomStart::uniform, RandomStart::scattered}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SystemGenerator own(77);
        const tivec drawn = random_start(kind, 6, 3, own);

        RandSeed = 77;
        tivec expected(6, 1);
        if (kind == RandomStart::scattered) {
            // Each class after the first gets one node, drawn from 0 to 5 and raised by 1. A later
            // class may land on the node of an earlier one and replace it.
            for (int c = 2; c <= 3; ++c) expected[SystemRandom(6) + 1] = c;
        } else {
            for (int& block : expected) {
                block =
                    kind == RandomStart::each_node ? SystemRandom(3) + 1 : static_cast<int>(SystemRandomReal() * 3) + 1;
            }
        }
        EXPECT_THAT(std::vector<int>(drawn.begin(), drawn.end()), ElementsAreArray(expected.begin(), expected.end()));
        EXPECT_EQ(own.state(), RandSeed);
    }

    SystemGenerator generator(5);
    const SeriesSeed series(generator, -1);
    EXPECT_EQ(generator.state(), 0xFFFFFFFFu);
    series.next_start();
    // Each new start adds 31 to the state, which wraps at 32 bits: 0xFFFFFFFF + 31 gives 30.
    EXPECT_EQ(generator.state(), 30u);
}

/// Always 0, so that the tabu search leaves every start to the scripted polish.
struct FlatFit {
    float operator()(const tivec&, int&) const { return 0; }
};

TEST(MultiStartSearch, KeepsTheFirstStrictlyBetterStartAndStopsWhenEnough) {
    struct Case {
        Better better;
        std::optional<float> enough;
        float initial;
        std::vector<float> scores;
        float best;
        /// The start that is kept; 0 for the partition given.
        int kept;
    };
    // In the first case starts 3 and 4 both score 3, and the earlier is kept. In the third, start
    // 2 reaches the 3 that is enough, so the scores of 1 are never used. In the last, the
    // partition given is already good enough.
    for (const Case& c : {Case{Better::lower, std::nullopt, 4, {5, 3, 3, 4}, 3, 3},
                          Case{Better::higher, std::nullopt, 5, {1, 7, 7}, 7, 3},
                          Case{Better::lower, 3, 10, {3, 1, 1}, 3, 2}, Case{Better::lower, 0, 0, {1, 2}, 0, 0}}) {
        SCOPED_TRACE(c.initial);
        const int starts = static_cast<int>(c.scores.size());
        SystemGenerator generator;
        const SeriesSeed seed(generator, 11);
        const MultiStartPlan plan{
            .first = 2, .last = starts + 1, .tabu = {.k = 2, .iterations = 1}, .better = c.better, .enough = c.enough};
        tivec best(4, 1);
        std::vector<int> reported;
        FlatFit fit;
        const float found = multi_start_search(
            best, c.initial, seed, plan, fit,
            [&](tivec& start, float) {
                // The report follows the polish, so the count of reports is the index of the
                // current start. Its number goes into node 1, where best[1] later shows which
                // start was kept.
                start[1] = plan.first + static_cast<int>(reported.size());
                return c.scores[reported.size()];
            },
            [&](int number, float) { reported.push_back(number); });

        EXPECT_EQ(found, c.best);
        EXPECT_EQ(best[1], c.kept == 0 ? 1 : c.kept);
        // Each start made moves the series on, then draws a class for each node.
        SystemGenerator replayed(11);
        for (std::size_t s = 0; s < reported.size(); ++s) {
            EXPECT_EQ(reported[s], plan.first + static_cast<int>(s));
            replayed.seed(replayed.state() + 31);
            for (int node = 1; node <= 4; ++node) replayed.advance();
        }
        EXPECT_EQ(generator.state(), replayed.state());
        if (!c.enough) {
            EXPECT_EQ(std::ssize(reported), starts);
        }
    }
}

}  // namespace
}  // namespace kovalt::test
