#include <algorithm>
#include <random>

#include "numeric/significance/permuted_dyads.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

/// A matrix known by its listed cells off the diagonal and the value of all others.
struct Listed {
    StoredCells cells;
    float fill;

    /// The same matrix whole, its diagonal holding a value that must be passed over.
    tsmat whole(int n) const {
        tsmat m(n, n, fill);
        for (int i = 1; i <= n; ++i) {
            m(i, i) = 7;
            for (std::size_t k = cells.ends[i - 1]; k < cells.ends[i]; ++k) m(i, cells.columns[k]) = cells.values[k];
        }
        return m;
    }
};

/// The ties of a network, with values that round when summed; some equal the fill and one stands so close to it
/// that measured from a large origin it is no departure at all.
Listed listed_ties(int n, double density, Ties ties, unsigned seed, float fill) {
    const tsmat network = random_network(n, density, ties, seed);
    Listed listed{.fill = fill};
    listed.cells.ends.push_back(0);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (network(i, j) == 0 || i == j) continue;
            const float value = (i + j) % 9 == 0 ? fill : 1 + static_cast<float>(i * 7 % (j + 3)) / 3;
            listed.cells.columns.push_back(j);
            listed.cells.values.push_back(ties == Ties::undirected ? 1 + static_cast<float>(i * j % 5) / 3 : value);
        }
        listed.cells.ends.push_back(listed.cells.columns.size());
    }
    listed.cells.values.front() = fill + 1e-9f;
    return listed;
}

/// Measured as they stand, the diagonal left out.
constexpr DyadChoice as_listed{.hasna = false};

// The departures of listed cells around their fill give PermutedCrossProduct's sum over the whole matrices to the bit:
// around 0 and around other backgrounds (a prediction's intercept), from 0 and from other origins (the means), over
// every cell and over the lower half, with the second factor readied to be relabelled as it is there.
TEST(Departures, FromListedCellsGiveThePermutedCrossProductOfTheWholeMatrices) {
    const int n = 90;
    struct Case {
        const char* what;
        Ties a_ties, b_ties;
        float a_fill, b_fill;
        double a_origin, b_origin;
    };
    const Case cases[] = {
        {"networks", Ties::directed, Ties::directed, 0, 0, 0, 0},
        {"from their means", Ties::directed, Ties::directed, 0, 0, 0.07, 0.05},
        {"a network and a prediction", Ties::undirected, Ties::undirected, 0, 0.25f, 0.07, 0.31},
        {"a residual around a large origin", Ties::directed, Ties::undirected, -0.125f, 0, 4e8, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Listed a = listed_ties(n, 0.04, c.a_ties, 3, c.a_fill), b = listed_ties(n, 0.05, c.b_ties, 4, c.b_fill);
        const tsmat whole_a = a.whole(n), whole_b = b.whole(n);
        for (const bool sym : {false, true}) {
            const auto a_departures = departures_around(a.cells, a.fill, as_listed, c.a_origin, sym);
            auto b_departures = departures_around(b.cells, b.fill, as_listed, c.b_origin, false);
            ASSERT_TRUE(a_departures && b_departures);
            prepare_to_relabel(*b_departures);
            const DepartureCrossProduct listed(*a_departures, *b_departures, sym);
            const PermutedCrossProduct product(whole_a, whole_b, {.sym = sym}, c.a_origin, c.b_origin);
            ASSERT_TRUE(product.costs_ties());
            tivec p = one2n(n);
            std::mt19937 random(sym ? 8 : 9);
            for (int trial = 0; trial < 4; ++trial) {
                EXPECT_EQ(listed(p), product(p)) << sym << trial;
                std::ranges::shuffle(p, random);
            }
        }
    }
}

TEST(Departures, BeyondOneCellInEightNothingIsListed) {
    const int n = 40;
    const Listed sparse = listed_ties(n, 0.1, Ties::directed, 5, 0), dense = listed_ties(n, 0.2, Ties::directed, 5, 0);
    EXPECT_TRUE(departures_around(sparse.cells, 0, as_listed, 0, false));
    EXPECT_FALSE(departures_around(dense.cells, 0, as_listed, 0, false));
    // Measured from an origin, the diagonal departs from the background as well.
    const StoredCells none{.ends = std::vector<std::size_t>(n + 1, 0)};
    EXPECT_EQ(departures_around(none, 0, as_listed, 0, false)->columns.size(), 0u);
    EXPECT_EQ(departures_around(none, 0, as_listed, 0.5, false)->columns.size(), static_cast<std::size_t>(n));
}

}  // namespace
}  // namespace kovalt::test
