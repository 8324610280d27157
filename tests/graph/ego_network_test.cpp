#include "graph/ego_network.h"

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

TEST(EgoNetworkDefinition, OnlyOutgoingTiesAcceptANetworkThatIsNotSquare) {
    tsmat wide = matrix_of({{0, 1, 1}, {1, 0, 1}});
    ApplyEgoNetworkDefinition(wide, TieDirection::out);
    EXPECT_THROW(ApplyEgoNetworkDefinition(wide, TieDirection::either), Error);
    EXPECT_THROW(ApplyEgoNetworkDefinition(wide, TieDirection::in), Error);
}

}  // namespace
}  // namespace kovalt::test
