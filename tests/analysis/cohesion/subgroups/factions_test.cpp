/*
 * Checks the badness of fit that the faction search minimizes, then the command that runs the
 * search. Fits are first compared with hand counts, then the price of moving one node is compared
 * with a full count of the moved partition. The command tests fix the random seed, so the search
 * takes the same course on each run.
 */
#include "analysis/cohesion/subgroups/factions.h"

#include <cmath>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

const std::vector<std::pair<int, int>> triangles_and_bridge{{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}, {3, 4}};

TEST(FactionFitFunction, HandCountedFitsOfTheTwoTriangles) {
    // 14 ordered ties, 12 of them within the triangles; 12 ordered pairs share a faction, 30 in all.
    const tsmat m = network(6, triangles_and_bridge);
    const tivec triangles(std::vector<int>{1, 1, 1, 2, 2, 2});
    struct Case {
        FactionFit measure;
        double badness;
    };
    // Hamming counts the two ordered ties of 3-4 that cross; entailment divides them by all 14.
    // For modularity each triangle holds 6 of 14 ties and half of all tie ends, hence 6/14 - 0.25
    // twice. For phi the numerator is 12 * 16 - 0 * 2 = 192 over the root of the four margins.
    for (const Case& c : {Case{FactionFit::hamming, 2}, Case{FactionFit::entailment, 2.0 / 14},
                          Case{FactionFit::modularity, 1 - 2 * (6.0 / 14 - 0.25)},
                          Case{FactionFit::phi, 1 - 192 / std::sqrt(12.0 * 18 * 14 * 16)}}) {
        SCOPED_TRACE(static_cast<int>(c.measure));
        FactionFitFunction fit(m, 2, c.measure);
        int stop = 0;
        EXPECT_NEAR(fit(triangles, stop), c.badness, 1e-6);
    }
    // A lone node has no pairs to place correctly or not.
    EXPECT_EQ(FactionFitFunction(network(1, {}), 1, FactionFit::hamming).shown(0), missing);
}

TEST(FactionFitFunction, APriceIsTheFitOfTheMovedPartition) {
    tsmat m = random_network(15, 0.3, Ties::directed, 9);
    // A missing cell, a negative value and a self-tie are included so that the update for a move
    // must treat them as the full count does.
    m(2, 5) = static_cast<float>(NA);
    m(7, 3) = -2;
    m(4, 4) = 1;
    for (const FactionFit measure :
         {FactionFit::hamming, FactionFit::phi, FactionFit::modularity, FactionFit::entailment}) {
        FactionFitFunction fit(m, 3, measure);
        tivec partition(15);
        for (int node = 1; node <= 15; ++node) partition[node] = node % 3 + 1;
        int stop = 0;
        // The full count has to come first: move_fit prices a move from the counts kept for this
        // partition.
        fit(partition, stop);
        for (int node = 1; node <= 15; ++node) {
            for (int to = 1; to <= 3; ++to) {
                if (to == partition[node]) continue;
                const float price = fit.move_fit(partition, node, to, stop);
                tivec moved = partition;
                moved[node] = to;
                FactionFitFunction fresh(m, 3, measure);
                // The floats must be equal, not just near, so the updated counts have to match
                // those of a fresh object.
                ASSERT_EQ(price, fresh(moved, stop)) << static_cast<int>(measure) << " " << node << " " << to;
            }
        }
        // Made moves keep the counts in step.
        const int from = partition[1];
        partition[1] = from % 3 + 1;
        // The partition already holds the new faction here, so the old one is passed along; node 1
        // goes from 2 to 3.
        fit.moved(partition, 1, from);
        FactionFitFunction fresh(m, 3, measure);
        tivec again = partition;
        again[2] = again[2] % 3 + 1;
        EXPECT_EQ(fit.move_fit(partition, 2, again[2], stop), fresh(again, stop));
    }
}

class FactionsCommand : public CommandTest {
protected:
    Transcript run(const std::string& choices) {
        return play("command Optimization5Click\nset InputFn = net\nset RandomSeed = 7\n" + choices + "\nok");
    }
};

TEST_F(FactionsCommand, FindsTheTrianglesAndSavesThem) {
    write_dataset("net", network(6, triangles_and_bridge), {.rows = {"a", "b", "c", "d", "e", "f"}});
    const Transcript t = run("set NoFactions = 2");
    // 28 of the 30 ordered pairs are placed correctly, as only 3-4 crosses: 28 / 30 = 0.933.
    EXPECT_THAT(t.log(), HasSubstr("Final proportion correct: 0.933"));
    EXPECT_THAT(t.log(), HasSubstr("...Badness of fit: 2.000"));
    const tsmat partition = read_dataset("FactionsPart");
    // Which triangle is called faction 1 is left open, so only equal and unequal labels are
    // checked.
    EXPECT_EQ(partition(1, 1), partition(3, 1));
    EXPECT_EQ(partition(4, 1), partition(6, 1));
    EXPECT_NE(partition(1, 1), partition(4, 1));
    EXPECT_EQ(read_dataset("FactionsSets").title, "Factions");
}

TEST_F(FactionsCommand, OneFactionHoldsEveryNodeAndModularityNeedsTies) {
    write_dataset("net", network(4, {{1, 2}}));
    const Transcript one = run("set NoFactions = 1");
    EXPECT_EQ(rows_of(read_dataset("FactionsPart")), (Rows{{1}, {1}, {1}, {1}}));
    EXPECT_THAT(one.log(), HasSubstr("    1:  1 2 3 4"));

    write_dataset("net", network(4, {}));
    // A different output name is used because the first run has already stored its results.
    const Transcript none = run("set NoFactions = 2\nset pMeasure = Modularity\nset OutputFn = other");
    EXPECT_THAT(none.log(), HasSubstr("No ties in network"));
    EXPECT_FALSE(HeaderFileExists("other"));
}

}  // namespace
}  // namespace kovalt::test
