#include "numeric/scaling/svd_scores.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(AlignScoreSigns, RowsAndColumnsAreNeverMirroredAgainstEachOther) {
    struct Case {
        Rows u, v, u_after, v_after;
    };
    const Case cases[] = {
        // Either first column negative throughout turns both.
        {{{-1, 2}, {-3, 1}, {-1, 0}}, {{1, 1}, {-1, 2}}, {{1, -2}, {3, -1}, {1, 0}}, {{-1, -1}, {1, -2}}},
        {{{1, 0}, {2, 1}, {1, 1}}, {{-1, 1}, {-2, 0}}, {{-1, 0}, {-2, -1}, {-1, -1}}, {{1, -1}, {2, 0}}},
        // As many rows, agreeing in magnitude but not in sign: the columns turn.
        {{{0.5}, {0.5}}, {{0.5}, {-0.5}}, {{0.5}, {0.5}}, {{-0.5}, {0.5}}},
        {{{0.5}, {0.5}}, {{0.5}, {0.5}}, {{0.5}, {0.5}}, {{0.5}, {0.5}}},
    };
    for (const Case& c : cases) {
        tsmat u = matrix_of(c.u), v = matrix_of(c.v);
        align_score_signs(u, v);
        EXPECT_TRUE(has_cells(u, c.u_after));
        EXPECT_TRUE(has_cells(v, c.v_after));
    }
}

TEST(Reconstruct, EachRankFitsFromTheObservedCellsOnly) {
    // A = 2 e1 f1' + 1 e2 f2' with unit vectors, and one missing cell.
    const tsmat u = matrix_of({{1, 0}, {0, 1}}), v = matrix_of({{1, 0}, {0, 1}});
    const tevec w(std::vector<double>{2, 1});
    const tsmat a = matrix_of({{2, 0}, {0, NA}});
    const Reconstruction r = reconstruct(a, u, v, w, 2, 3);
    EXPECT_TRUE(has_cells(r.rebuilt, {{2, 0}, {0, 1}}));
    ASSERT_EQ(r.fits.size(), 2u);
    EXPECT_NEAR(r.fits[0].percent, 200 / 3., 1e-9);
    EXPECT_NEAR(r.fits[1].percent, 100, 1e-9);
    // The three observed cells are rebuilt exactly by the first factor already.
    EXPECT_NEAR(r.fits[0].r_squared, 1, 1e-12);
    EXPECT_NEAR(r.fits[0].chi_square, 0, 1e-12);
}

}  // namespace
}  // namespace kovalt::test
