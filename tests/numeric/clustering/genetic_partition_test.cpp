#include "numeric/clustering/genetic_partition.h"

#include "base/random.h"
#include "numeric/random/generators.h"
#include "platform/error.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;

/// The share of genes that agree with a goal, remembering every chromosome it was shown.
struct AgreementWithGoal {
    std::vector<int> goal;
    std::vector<std::vector<int>> seen;

    double operator()(std::span<const int> genes) {
        seen.emplace_back(genes.begin(), genes.end());
        int agree = 0;
        for (std::size_t g = 0; g < genes.size(); ++g) agree += genes[g] == goal[g];
        return double(agree) / double(genes.size());
    }
};

class GeneticSearch : public Sandbox {
protected:
    GeneticSearch() {
        reset_generators();
        RandSeed = 77;
    }
};

TEST_F(GeneticSearch, BreedsTheGoalAndStopsAtTheTarget) {
    AgreementWithGoal fitness{{1, 2, 2, 1, 2, 1, 1, 2, 2, 1, 2}};
    tivec partition(11, 1);
    const double best = GeneticPartitionSearch(partition, {.rows = 5, .columns = 6, .population = 40}, fitness);
    EXPECT_EQ(best, 1);
    EXPECT_THAT(std::vector<int>(partition.begin(), partition.end()), ElementsAreArray(fitness.goal));
    // The target ends the search with the generation that reached it: far fewer than 250.
    EXPECT_EQ(fitness.seen.size() % 40, 0);
    EXPECT_LT(fitness.seen.size(), 40 * 250);
}

TEST_F(GeneticSearch, TheStartIsEvaluatedLikeEveryMember) {
    // The start is far better than anything a small population breeds from random members in one generation, so it
    // must be what the search returns.
    const std::vector<int> start{1, 1, 1, 2, 2, 2, 1, 1};
    std::vector<std::vector<int>> seen;
    auto fitness = [&](std::span<const int> genes) {
        seen.emplace_back(genes.begin(), genes.end());
        return std::ranges::equal(genes, start) ? 0.9 : 0.1;
    };
    tivec partition(start);
    const double best = GeneticPartitionSearch(
        partition, {.rows = 4, .columns = 4, .generations = 1, .population = 2, .target = 2}, fitness);
    EXPECT_EQ(best, 0.9);
    EXPECT_THAT(std::vector<int>(partition.begin(), partition.end()), ElementsAreArray(start));
    EXPECT_THAT(seen.front(), ElementsAreArray(start));
}

TEST_F(GeneticSearch, CountsMembersAndGenerations) {
    // An odd population of 5 breeds 6; the first generation and three more are evaluated in full.
    AgreementWithGoal fitness{std::vector<int>(6, 3)};
    tivec partition(6, 1);
    (void)GeneticPartitionSearch(partition, {.rows = 3, .columns = 3, .generations = 3, .population = 5}, fitness);
    EXPECT_EQ(fitness.seen.size(), 6 * 4);
    for (const auto& genes : fitness.seen) EXPECT_THAT(genes, Each(testing::AllOf(testing::Ge(1), testing::Le(2))));
}

TEST_F(GeneticSearch, WithoutFitnessEveryGenerationCopiesTheStart) {
    // Every selection falls on member 1; without mutation its children are itself.
    std::vector<std::vector<int>> seen;
    auto nothing = [&](std::span<const int> genes) { return seen.emplace_back(genes.begin(), genes.end()), 0.0; };
    tivec partition{2, 1, 2, 1, 1};
    const double best = GeneticPartitionSearch(
        partition, {.rows = 2, .columns = 3, .generations = 4, .population = 6, .mutation_rate = 0}, nothing);
    EXPECT_EQ(best, 0);
    EXPECT_THAT(std::vector<int>(partition.begin(), partition.end()), ElementsAre(2, 1, 2, 1, 1));
    for (std::size_t j = 6; j < seen.size(); ++j) EXPECT_THAT(seen[j], ElementsAre(2, 1, 2, 1, 1));
}

TEST_F(GeneticSearch, RefusesAChromosomeOfTheWrongLength) {
    tivec partition(3, 1);
    auto any = [](std::span<const int>) { return 0.0; };
    EXPECT_THROW((void)GeneticPartitionSearch(partition, {.rows = 2, .columns = 2}, any), Error);
}

}  // namespace
}  // namespace kovalt::test
