#include "numeric/blocks/core_periphery.h"

#include <random>

#include "numeric/blocks/two_mode_fitness.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

std::vector<int> split_values(const tivec& v) { return {v.begin(), v.end()}; }

/// Each measure by its definition, pair by pair.
double by_definition(CoreFitness fitness, const tsmat& x, const std::vector<bool>& core, double d) {
    const int n = x.nr();
    const bool with_d = !is_missing(d);
    long long cc = 0, pp = 0, mixed = 0, counted = 0, matches = 0;
    double cc_sum = 0, other_sum = 0, sxy = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            const double v = x(i, j);
            if (core[i] && core[j]) {
                ++cc, cc_sum += v, sxy += v, ++counted, matches += v > 1e-7;
            } else {
                other_sum += v;
                if (core[i] || core[j]) {
                    ++mixed;
                    if (with_d) sxy += d * v, ++counted, matches += v == d;
                } else {
                    ++pp, ++counted, matches += v < 1e-7;
                }
            }
        }
    }
    const long long others = pp + mixed;
    switch (fitness) {
        case CoreFitness::hamming: return cc < 3 || pp < 3 ? 0 : double(matches) / double(counted);
        case CoreFitness::sxy: return others == 0 ? -10000 : sxy;
        case CoreFitness::density:
            if (cc <= 2 || others <= 2) return 0;
            return other_sum == 0 ? cc_sum / cc * others + 1 : cc_sum / cc - other_sum / others + 1;
        case CoreFitness::empty_periphery: return others == 0 ? 0 : other_sum == 0 ? others : 1 - other_sum / others;
        case CoreFitness::negative: {
            double q = double(others) * cc_sum;
            if (q < 1e-7) q = 1e-4;
            return other_sum * cc / q;
        }
        case CoreFitness::correlation: break;
    }
    return 0;
}

TEST(CorePeriphery, EveryFlipKeepsEachMeasureAsDefined) {
    std::mt19937 random(3);
    tsmat x = random_network(12, 0.4, Ties::directed, 21);
    for (float& cell : x.cells()) cell *= static_cast<float>(random() % 3);
    for (const double d : {missing, 0.0, 2.0}) {
        for (const CoreFitness fitness : {CoreFitness::hamming, CoreFitness::sxy, CoreFitness::density,
                                          CoreFitness::empty_periphery, CoreFitness::negative}) {
            CorePeripherySplit split(x, d, fitness);
            std::vector<bool> core(13);
            for (int step = 0; step < 30; ++step) {
                const int node = static_cast<int>(random() % 12) + 1;
                split.flip(node);
                core[node] = !core[node];
                ASSERT_NEAR(split.fitness(), by_definition(fitness, x, core, d), 1e-9)
                    << int(fitness) << " " << d << " " << step;
            }
        }
    }
}

TEST(CorePeriphery, StartAndSearchFindTheCore) {
    // Four who all tie to each other, and four who tie only to the first of them.
    std::vector<std::pair<int, int>> ties{{5, 1}, {6, 1}, {7, 1}, {8, 1}};
    for (int i = 1; i <= 4; ++i) {
        for (int j = i + 1; j <= 4; ++j) ties.emplace_back(i, j);
    }
    const tsmat x = network(8, ties);
    for (const CoreFitness fitness : {CoreFitness::correlation, CoreFitness::density}) {
        CorePeripherySplit split(x, missing, fitness);
        CoreStart(split, x);
        (void)CoreLocalSearch(split, 10);
        EXPECT_THAT(split_values(split.classes()), ElementsAre(1, 1, 1, 1, 2, 2, 2, 2));
    }
    // Without a tie every score is 1 and the perfect correlation is out of reach; no search pass changes that.
    const tsmat none(5, 5);
    CorePeripherySplit empty(none, missing, CoreFitness::correlation);
    CoreStart(empty, none);
    EXPECT_EQ(CoreLocalSearch(empty, 0), 0);
}

TEST(TwoModeFitness, CorrelatesWithTheImageOrGivesNothing) {
    // Rows 1-3 with columns 1-3, rows 4-6 with columns 4-6.
    tsmat x(6, 6);
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) x(i, j) = (i <= 3) == (j <= 3);
    }
    const std::vector<int> halves{1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2};
    EXPECT_NEAR(TwoModeFitness(x, TwoModeIdeal::factions)(halves), 1, 1e-12);
    // Core/periphery leaves the mixed blocks out: the ideal 1 and 0 meet cells of 1 and 1, a constant.
    EXPECT_EQ(TwoModeFitness(x, TwoModeIdeal::core_periphery)(halves), 0);
    // Fewer than three rows on one side.
    const std::vector<int> lopsided{1, 1, 2, 2, 2, 2, 1, 1, 1, 2, 2, 2};
    EXPECT_EQ(TwoModeFitness(x, TwoModeIdeal::factions)(lopsided), 0);
    // An undefined correlation is no fitness, not the largest one.
    EXPECT_EQ(TwoModeFitness(tsmat(6, 6, 1), TwoModeIdeal::factions)(halves), 0);
}

TEST(TwoModeFitness, MarginalSplitCountsEveryCell) {
    // Row 1 has its only weight on the diagonal; it leads once that counts.
    const tsmat x = matrix_of({{5, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 2}});
    EXPECT_THAT(split_values(marginal_split(x)), ElementsAre(1, 2, 2, 1, 1, 2, 2));
}

}  // namespace
}  // namespace kovalt::test
