#include "numeric/partition_search/tabu_partition.h"

#include <random>

#include "numeric/clustering/modularity_fit.h"
#include "support/matrices.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<int> values_of(const tivec& v) { return {v.begin(), v.end()}; }

/// Counts the nodes away from their class in a goal, and remembers every partition it was shown.
struct DistanceToGoal {
    std::vector<int> goal;
    std::vector<std::vector<int>> seen;
    int stop_after = 0;

    float operator()(const tivec& partition, int& stop) {
        seen.push_back(values_of(partition));
        if (stop_after > 0 && std::ssize(seen) >= stop_after) stop = 9;
        int away = 0;
        for (int i = 1; i <= partition.n(); ++i) away += partition[i] != goal[i - 1];
        return static_cast<float>(away);
    }
};

using TabuSearch = Sandbox;

TEST_F(TabuSearch, FindsTheGoalAndKeepsTheBestPartitionReached) {
    DistanceToGoal fit{{2, 1, 3, 3, 1, 2}};
    tivec partition{1, 1, 1, 2, 2, 3};
    const TabuOutcome outcome = TabuPartition(partition, {.k = 3, .iterations = 5, .tenure = 3}, fit);
    EXPECT_EQ(outcome.best_fit, 0);
    EXPECT_EQ(outcome.stop, 0);
    EXPECT_THAT(values_of(partition), ElementsAreArray(fit.goal));
}

TEST_F(TabuSearch, AmongEqualMovesTheLastWins) {
    // Every move is as good as any other: the last node whose class can spare it goes to the last other class. The
    // start fits no better than the partition after that one move, which is kept.
    int calls = 0;
    auto flat = [&](const tivec&, int&) { return ++calls, 1.0f; };
    tivec partition{1, 1, 2, 2};
    const TabuOutcome outcome = TabuPartition(partition, {.k = 2, .iterations = 1}, flat);
    EXPECT_THAT(values_of(partition), ElementsAre(1, 1, 2, 1));
    EXPECT_EQ(outcome.best_fit, 1);
    // The start and its table of four moves; the move, which sets a best and so starts another cycle, and the three
    // moves of the nodes in class 1; the move back, and four moves.
    EXPECT_EQ(calls, 1 + 4 + 1 + 3 + 1 + 4);
}

TEST_F(TabuSearch, NeverEndsWorseThanItsStart) {
    // From the goal every move is one node away, and the tenure forbids the move back for as long as the search goes
    // on, so the start is the only partition at the goal.
    DistanceToGoal fit{{1, 1, 2, 2, 2}};
    tivec partition{1, 1, 2, 2, 2};
    const TabuOutcome outcome = TabuPartition(partition, {.k = 2, .iterations = 1, .tenure = 5}, fit);
    EXPECT_EQ(outcome.best_fit, 0);
    EXPECT_THAT(values_of(partition), ElementsAreArray(fit.goal));
    EXPECT_GT(fit.seen.size(), 1u + 5);  // it searched: the start, its table, and at least one move

    // The start of a search is the one with its empty classes filled: here node 1 alone in class 2, one node from the
    // goal, while every move puts another node there.
    DistanceToGoal one_class{{1, 1, 1, 1}};
    tivec lopsided{1, 1, 1, 1};
    EXPECT_EQ(TabuPartition(lopsided, {.k = 2, .iterations = 2}, one_class).best_fit, 1);
    EXPECT_THAT(values_of(lopsided), ElementsAre(2, 1, 1, 1));
}

TEST_F(TabuSearch, FillsEmptyClassesFromClassesThatCanSpareANode) {
    DistanceToGoal fit{{1, 1, 1, 1, 1}};
    tivec partition{1, 1, 2, 2, 2};
    (void)TabuPartition(partition, {.k = 4, .iterations = 1}, fit);
    // Class 3 takes node 1, which leaves class 1 with one member, so class 4 takes node 3. The first moves priced
    // are those of node 1, now alone in class 3: none; then node 2, alone too; then node 3, alone; then node 4.
    EXPECT_THAT(fit.seen.at(0), ElementsAre(1, 1, 2, 2, 2));
    EXPECT_THAT(fit.seen.at(1), ElementsAre(3, 1, 4, 1, 2));
}

TEST_F(TabuSearch, EndsBeforeSearchingWhereThereIsNothingToSearch) {
    DistanceToGoal fit{{1, 2, 2}};
    tivec partition{1, 1, 1};
    TabuOutcome outcome = TabuPartition(partition, {.k = 1}, fit);
    EXPECT_EQ(outcome.best_fit, 2);
    EXPECT_EQ(fit.seen.size(), 1u);

    outcome = TabuPartition(partition, {.k = 2, .target = 3}, fit);
    EXPECT_EQ(outcome.best_fit, 2);
    EXPECT_THAT(values_of(partition), ElementsAre(1, 1, 1));

    tivec invalid{1, 3, 2};
    fit.seen.clear();
    outcome = TabuPartition(invalid, {.k = 2}, fit);
    EXPECT_TRUE(is_missing(outcome.best_fit));
    EXPECT_TRUE(fit.seen.empty());
    EXPECT_THAT(values_of(invalid), ElementsAre(1, 3, 2));
    EXPECT_THAT(seen.messages, ElementsAre(invalid_tabu_start));
}

TEST_F(TabuSearch, TheFitCanStopIt) {
    DistanceToGoal fit{{2, 1, 3, 3, 1, 2}, {}, 12};
    tivec partition{1, 1, 1, 2, 2, 3};
    EXPECT_EQ(TabuPartition(partition, {.k = 3, .iterations = 50}, fit).stop, 9);
    EXPECT_EQ(fit.seen.size(), 12u);  // the start, its table of ten moves, and the first move's fit
}

TEST_F(TabuSearch, ATenureForbidsTheMoveBack) {
    // Only a node of the class with two members can move. A flat fit moves node 3 to class 2 and then back, unless the
    // tenure forbids that; node 2 then goes in its place.
    const auto second_partitions = [](int tenure) {
        DistanceToGoal fit{{0, 0, 0}};
        tivec partition{1, 2, 1};
        (void)TabuPartition(partition, {.k = 2, .iterations = 2, .tenure = tenure}, fit);
        return fit.seen;
    };
    // Fits: the start, two moves priced, the first move, two priced, the second move.
    EXPECT_THAT(second_partitions(1).at(6), ElementsAre(1, 2, 1));
    EXPECT_THAT(second_partitions(2).at(6), ElementsAre(1, 1, 2));
}

/// 1 - Q from scratch for every partition, as a fit that cannot price moves.
struct PlainModularity {
    const tsmat& network;

    float operator()(const tivec& partition, int&) const {
        const double q = PartitionModularity(partition, network, 3, false);
        return static_cast<float>(1 - q);
    }
};

TEST_F(TabuSearch, ModularityPricesEachMoveAsItsFitWouldBe) {
    std::mt19937 random(11);
    std::bernoulli_distribution tie(0.25);
    tsmat a(30, 30);
    for (float& cell : a.cells()) cell = tie(random) ? 1.0f : 0.0f;
    a(4, 9) = static_cast<float>(missing);
    a(5, 6) = -2;

    tivec start(30);
    for (int i = 1; i <= 30; ++i) start[i] = 1 + i % 3;
    ModularityFit priced(a, 3, false);
    int stop = 0;
    (void)priced(start, stop);
    for (int i = 1; i <= 30; ++i) {
        for (int c = 1; c <= 3; ++c) {
            tivec moved = start;
            moved[i] = c;
            EXPECT_EQ(priced.move_fit(start, i, c, stop), PlainModularity{a}(moved, stop));
        }
    }

    tivec by_prices = start;
    tivec by_fits = start;
    PlainModularity plain{a};
    const TabuOptions options{.k = 3, .iterations = 8, .tenure = 4};
    const TabuOutcome fast = TabuPartition(by_prices, options, priced);
    const TabuOutcome slow = TabuPartition(by_fits, options, plain);
    EXPECT_EQ(fast.best_fit, slow.best_fit);
    EXPECT_THAT(values_of(by_prices), ElementsAreArray(values_of(by_fits)));
    EXPECT_LT(fast.best_fit, PlainModularity{a}(start, stop));
}

TEST_F(TabuSearch, ModularityFindsTwoCommunities) {
    const tsmat a =
        network(8, {{1, 2}, {2, 3}, {3, 4}, {1, 4}, {1, 3}, {5, 6}, {6, 7}, {7, 8}, {5, 8}, {6, 8}, {4, 5}});
    tivec partition{1, 2, 1, 2, 1, 2, 1, 2};
    ModularityFit fit(a, 2, false);
    const TabuOutcome outcome = TabuPartition(partition, {.k = 2, .iterations = 10, .tenure = 3}, fit);
    EXPECT_THAT(values_of(partition),
                testing::AnyOf(ElementsAre(1, 1, 1, 1, 2, 2, 2, 2), ElementsAre(2, 2, 2, 2, 1, 1, 1, 1)));
    EXPECT_FLOAT_EQ(static_cast<float>(ModularityFit::modularity(outcome.best_fit)),
                    static_cast<float>(PartitionModularity(partition, a, 2, false)));
    // Without a tie every partition fits alike.
    ModularityFit empty(tsmat(3, 3), 2, false);
    int stop = 0;
    EXPECT_EQ(empty(tivec{1, 2, 2}, stop), 1);
}

}  // namespace
}  // namespace kovalt::test
