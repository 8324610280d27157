#include "graph/ego_network.h"

#include <array>
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(EgoNetworkDefinition, PairsTakeTheirLargerOrSmallerCellAndAMissingOneNeverWins) {
    // Pairs: 1-2 one-way, 1-3 reciprocated unequally, 2-3 a tie opposite a missing cell; the diagonal is left alone.
    const tsmat z = matrix_of({{5, 2, 3}, {0, 0, NA}, {1, 4, NA}});
    const auto defined = [&](TieDirection definition) {
        tsmat m = z;
        ApplyEgoNetworkDefinition(m, definition);
        return rows_of(m);
    };
    using enum TieDirection;
    EXPECT_EQ(defined(either), (Rows{{5, 2, 3}, {2, 0, 4}, {3, 4, NA}}));
    EXPECT_EQ(defined(both), (Rows{{5, 0, 1}, {0, 0, NA}, {1, NA, NA}}));
    EXPECT_EQ(defined(in), (Rows{{5, 0, 1}, {2, 0, 4}, {3, NA, NA}}));
    EXPECT_EQ(defined(out), rows_of(z));
    tsmat reciprocated = z;
    ApplyEgoNetworkDefinition(reciprocated, both);
    EXPECT_THAT(alters_of(reciprocated, 1), ElementsAre(3));
    EXPECT_THAT(alters_of(z, 3), ElementsAre(1, 2));
}

// A network larger than the tiles it is walked in: every pair, on either side of a tile's edge, is defined.
TEST(EgoNetworkDefinition, EveryPairOfALargeNetwork) {
    tsmat z(70, 70);
    for (int i = 1; i <= 70; ++i) {
        for (int j = 1; j <= 70; ++j) z(i, j) = static_cast<float>((i * 7 + j * 13) % 5 == 0 ? NA : (i * 3 + j) % 4);
    }
    tsmat transposed = z, larger = z;
    ApplyEgoNetworkDefinition(transposed, TieDirection::in);
    ApplyEgoNetworkDefinition(larger, TieDirection::either);
    for (int i = 1; i <= 70; ++i) {
        for (int j = 1; j <= 70; ++j) {
            EXPECT_EQ(transposed(i, j), z(j, i)) << i << " " << j;
            const float a = z(i, j), b = z(j, i);
            EXPECT_EQ(larger(i, j), i == j          ? a
                                    : is_missing(a) ? b
                                    : is_missing(b) ? a
                                                    : std::max(a, b))
                << i << " " << j;
        }
    }
}

// The sparse definition against the dense one, on pairs where the order of the two cells shows: two missing values
// of their own, not-a-number, zeros of both signs and negative cells.
TEST(EgoNetworkDefinition, SparseCellsAreThoseOfTheDenseDefinition) {
    // Every ordered pair of kinds of cell, one pair of nodes each; the diagonal holds each kind too.
    const std::array<float, 8> kinds{0, 2, -3, -0.0f, std::numeric_limits<float>::quiet_NaN(), 1e38f, 3e38f, 0.5f};
    const int n = 12;
    tsmat z(n, n);
    int pair = 0;
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j, ++pair) {
            z(i, j) = kinds[pair % 8];
            z(j, i) = kinds[pair / 8 % 8];
        }
    }
    for (int i = 1; i <= n; ++i) z(i, i) = kinds[i % 8];
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    using enum TieDirection;
    for (const TieDirection direction : {out, in, either, both}) {
        for (const MissingCells missing : {MissingCells::kept, MissingCells::zero}) {
            tsmat dense = z;
            if (missing == MissingCells::zero) {
                for (float& cell : dense.cells()) cell = is_missing(cell) ? 0 : cell;
            }
            ApplyEgoNetworkDefinition(dense, direction);
            const SparseRows sparse = ego_network_cells(z, direction, missing);
            for (int i = 1; i <= n; ++i) {
                for (const float cell : sparse.values(i)) EXPECT_NE(cell, 0) << i;
                for (int j = 1; j <= n; ++j) {
                    ASSERT_TRUE(same(sparse.cell(i, j), dense(i, j) == 0 ? 0 : dense(i, j)))
                        << static_cast<int>(direction) << " " << static_cast<int>(missing) << " " << i << " " << j;
                }
            }
        }
    }
    EXPECT_THROW((void)ego_network_cells(matrix_of({{0, 1, 1}, {1, 0, 1}}), both), Error);
    EXPECT_EQ(ego_network_cells(matrix_of({{0, 1, 1}, {1, 0, 1}}), out).count(), 4u);
}

TEST(EgoNetworkDefinition, OnlyOutgoingTiesAcceptANetworkThatIsNotSquare) {
    tsmat wide = matrix_of({{0, 1, 1}, {1, 0, 1}});
    ApplyEgoNetworkDefinition(wide, TieDirection::out);
    EXPECT_THROW(ApplyEgoNetworkDefinition(wide, TieDirection::either), Error);
    EXPECT_THROW(ApplyEgoNetworkDefinition(wide, TieDirection::in), Error);
}

}  // namespace
}  // namespace kovalt::test
