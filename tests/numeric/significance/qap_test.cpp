/*
 * Compares permutation tests of matrix correlation, and the cross products beneath them, with slow
 * versions that visit each cell. The QAP tests seed the global RandSeed, run the code, then seed
 * it again and replay the same shuffles to count the tails by hand. The cross product tests
 * relabel sparse and dense matrices and ask for the same sum to the last bit wherever the order of
 * additions can be kept. Network values, origins, diagonals and missing cells are varied because
 * each can lead to a different way of summing.
 */
#include "numeric/significance/qap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>

#include "base/random.h"
#include "core/shuffle.h"
#include "core/submatrix.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/significance/permuted_dyads.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

class Qap : public testing::Test {
    // RandSeed is global, so a seed set in one test would carry over into the next.
    void TearDown() override { RandSeed = 0; }
};

/// The product-moment correlation from sums that are exact for whole numbers.
double exact_correlation(const tsmat& a, const tsmat& b, const tivec& p, bool sym) {
    // For 0/1 networks these sums are whole numbers and exact, so equal correlations come out
    // equal here and ties can be recognised.
    long double n = 0, x = 0, y = 0, xx = 0, yy = 0, xy = 0;
    for (int i = 1; i <= a.nr(); ++i) {
        for (int j = 1; j <= (sym ? i : a.nr()); ++j) {
            // b is read at the relabelled positions, so the pairs lost to its missing cells can
            // differ from one permutation to the next.
            if (i == j || a.isna(i, j) || b.isna(p[i], p[j])) continue;
            const long double u = a(i, j), v = b(p[i], p[j]);
            n += 1, x += u, y += v, xx += u * u, yy += v * v, xy += u * v;
        }
    }
    const long double spread = (n * xx - x * x) * (n * yy - y * y);
    // The spread is 0 when either side is constant over the pairs, and also when no pair is left.
    // There is no correlation then.
    return spread > 0 ? static_cast<double>((n * xy - x * y) / std::sqrt(spread)) : NA;
}

// Replays the run from its seed. This works only if the tested code shuffles in the same way, goes
// on from the previous permutation instead of the identity, and draws nothing in between.
void expect_brute_force_tails(const tqapcorr& result, const tsmat& a, const tsmat& b, bool sym, std::uint32_t seed) {
    RandSeed = seed;
    tivec p = one2n(a.nr());
    const double observed = exact_correlation(a, b, p, sym);
    // The observed arrangement counts as one of the permutations and lies in both tails.
    double ge = 1, le = 1, counted = 1;
    for (int k = 0; k < result.nperm; ++k) {
        randomlypermute(p);
        const double r = exact_correlation(a, b, p, sym);
        if (r == NA) continue;
        // A value within 1e-14 of the observed one is a tie and counts in both tails.
        counted += 1, ge += r > observed - 1e-14, le += r < observed + 1e-14;
    }
    EXPECT_NEAR(result.corr, observed, 1e-12);
    EXPECT_EQ(result.pgreat, ge / counted);
    EXPECT_EQ(result.pless, le / counted);
    // With t ties among the permutations the two tails add up to 1 + (1 + t) / counted, so this
    // asks for at least two ties.
    EXPECT_GT(result.pgreat + result.pless, 1 + 2 / counted) << "the case has no ties";
}

TEST_F(Qap, TiesCountInBothTailsWhateverTheRounding) {
    // Small dense networks, and sparse ones that are relabelled at the cost of their ties.
    for (const auto& [ties, n, density] : {std::tuple{Ties::directed, 11, 0.3},
                                           {Ties::undirected, 11, 0.3},
                                           {Ties::directed, 60, 0.04},
                                           {Ties::undirected, 60, 0.04}}) {
        const bool sym = ties == Ties::undirected;
        const tsmat a = random_network(n, density, ties, 1);
        const tsmat b = random_network(n, density * 4 / 3, ties, 2);
        tsmat rescaled = b;
        // A positive factor and a shift leave the correlation as it is, but the float cells now
        // round. The tails must still be those of the whole numbers in b.
        for (float& x : rescaled.cells()) x = 1000.1f + 0.7f * x;
        for (const auto run : {runpermutations, runcorrpermutations}) {
            // The earlier run and its replay have used up random numbers, so the seed is set anew
            // before each run.
            RandSeed = 7;
            expect_brute_force_tails(run(a, rescaled, 500, {.sym = sym}), a, b, sym, 7);
        }
        RandSeed = 7;
        // Without groups the restricted test shuffles freely and must give the same tails. It is
        // not told about symmetry, which makes no difference as both halves of a symmetric matrix
        // are alike.
        expect_brute_force_tails(restricted_qap(a, b, {}, 500), a, b, sym, 7);
    }
}

TEST_F(Qap, UndefinedCorrelationsCountNowhere) {
    const tsmat a = matrix_of({{0, 1, NA, 0}, {0, 0, NA, NA}, {NA, 1, 0, NA}, {NA, 0, NA, 0}});
    const tsmat b = matrix_of({{0, 1, 0, 0}, {0, 0, NA, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}});
    RandSeed = 3;
    const tqapcorr result = runcorrpermutations(a, b, 300);
    // Makes sure that the case does produce undefined correlations before the tails are compared.
    EXPECT_GT(result.permuted.nmiss, 0);
    expect_brute_force_tails(result, a, b, false, 3);
}

TEST_F(Qap, TheLowerHalfOfAnAsymmetricMatrixChangesItsVariance) {
    const tsmat a = random_network(7, 0.5, Ties::directed, 3);
    const tsmat b = random_network(7, 0.5, Ties::directed, 4);
    RandSeed = 5;
    // Relabelling brings cells of the upper half into the lower one: if nodes 1 and 2 change
    // places, cell (2, 1) reads b(1, 2). The mean and variance of b therefore have to be taken
    // afresh for each permutation.
    expect_brute_force_tails(runcorrpermutations(a, b, 300, {.sym = true}), a, b, true, 5);
}

TEST_F(Qap, DegenerateInputs) {
    const tsmat a = random_network(5, 0.5, Ties::directed, 1);
    const trqapcorr constant = restricted_qap(a, tsmat(5, 5, 2), {}, 100);
    EXPECT_EQ(constant.nperm, 0);
    // A constant matrix has no correlation, so no permutation is run. The 20 is the number of
    // ordered pairs, 5 * 4.
    EXPECT_TRUE(has_cells(SaveToMatrix(constant), {{NA, 1, NA, NA, 20, NA}}));
    EXPECT_EQ(runcorrpermutations(tsmat(), tsmat(), 10).corr, NA);
    EXPECT_THROW(runpermutations(a, tsmat(4, 4), 10), Error);
    // The grouping must have one entry per node; two entries for five nodes are refused.
    EXPECT_THROW(restricted_qap(a, a, {1, 2}, 10), Error);
}

TEST_F(Qap, SingletonGroupsLeaveOnlyTheIdentity) {
    const tsmat a = random_network(4, 0.5, Ties::directed, 1);
    TextSink out;
    // The four group values differ, the missing one forming a group of its own, so no node can
    // move. All 20 permutations repeat the correlation of a with itself, which is 1 with no
    // spread.
    const trqapcorr result = RestrictedQapCorrelation(out, a, a, {1, 2, 0.5, missing_as<float>}, 20);
    EXPECT_TRUE(has_cells(SaveToMatrix(result), {{1, 1, 1, 0, 12, 0}}));
    EXPECT_THAT(out.text(), testing::HasSubstr("QAP results for x * y (20 permutations)"));
}

// The draws of seed 1 are 0.031, 0.861, 0.203 for nodes 1, 3, 5, then 0.273, 0.672 for nodes 2, 4.
TEST_F(Qap, GroupsAreShuffledInOrderOfAppearance) {
    RandSeed = 1;
    tivec p = one2n(5);
    // Nodes 1, 3 and 5 share the group that appears first and take the first three draws, after
    // which 3 and 5 have changed places. Nodes 2 and 4 stay. Taking the groups in another order
    // would hand them other draws.
    GroupedShuffle({9, 2, 9, 2, 9})(p);
    EXPECT_EQ(p, (tivec{1, 2, 5, 4, 3}));
}

/// Every cell's term, zeros included, in the four partial sums of a row that the dense loop keeps.
double dense_cross_product(const tdmat& a, const tdmat& b, const tivec& p, bool sym) {
    double sum = 0;
    for (int i = 1; i <= a.nr(); ++i) {
        const int length = sym ? i : a.nr();
        std::array<double, 4> lanes{};
        // Whole blocks of four are dealt to the lanes in turn and what is left over goes to the
        // first. With a length of 10, columns 1 to 8 fill the lanes twice, and 9 and 10 are added
        // to lane 0.
        for (int j = 1; j <= length; ++j) lanes[j <= length / 4 * 4 ? (j - 1) % 4 : 0] += a(i, j) * b(p[i], p[j]);
        // Floating-point sums depend on the order of additions, so the lanes must be joined in
        // just this way for a comparison to the bit.
        sum += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }
    return sum;
}

// A sparse second matrix is summed over its ties alone; the sums must stay those of every cell, to the bit.
TEST(PermutedCrossProduct, OverTheTiesOfASparseMatrixTheSumsAreThoseOfEveryCell) {
    // Enough ties to a row, with values whose products round, that the order of the additions shows.
    const int n = 150;
    tsmat a(n, n), b = random_network(n, 0.1, Ties::directed, 5);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            a(i, j) = static_cast<float>(std::sin(i * 7.0 + j * 3.1) * 10);
            b(i, j) *= static_cast<float>(1 + std::cos(i * 1.3 + j * 0.7) / 3);
        }
    }
    b(3, 4) = 2.5f;
    // A value on the diagonal makes the sums with and without the diagonal differ.
    b(9, 9) = 4;
    a(2, 5) = NA;
    for (const bool sym : {false, true}) {
        for (const Diagonal diagonal : {Diagonal::excluded, Diagonal::included}) {
            const DyadChoice choice{.sym = sym, .diagonal = diagonal};
            const PermutedCrossProduct product(a, b, choice, 0.75);
            tdmat x = converted<double>(a), y = converted<double>(b);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    // A cell that takes no part contributes 0 itself, not 0 less the origin. Only
                    // the first matrix is measured from 0.75.
                    x(i, j) = is_missing(x(i, j)) || (i == j && diagonal == Diagonal::excluded) ? 0 : x(i, j) - 0.75;
                    if (i == j && diagonal == Diagonal::excluded) y(i, j) = 0;
                }
            }
            for (unsigned seed = 1; seed <= 4; ++seed) {
                tivec p = one2n(n);
                std::mt19937 random(seed);
                std::shuffle(p.begin(), p.end(), random);
                EXPECT_EQ(product(p), dense_cross_product(x, y, p, sym)) << sym << seed;
            }
        }
    }
}

/// Each cell measured from its origin, 0 where it takes no part.
tdmat deviations(const tsmat& m, DyadChoice choice, double origin) {
    tdmat d(m.nr(), m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            // With hasna off, a missing cell's code is measured like an ordinary number.
            const bool excluded = (choice.hasna && m.isna(i, j)) || (choice.diagonal == Diagonal::excluded && i == j);
            d(i, j) = excluded ? 0 : m(i, j) - origin;
        }
    }
    return d;
}

/// The cells that depart from the value that most cells hold: a prediction's are listed around its intercept.
StoredCells listed_around_most(const tsmat& m) {
    std::map<float, int> counts;
    for (const float cell : m.cells()) ++counts[cell];
    // The map is ordered by value, so if two values are equally frequent the smaller one becomes
    // the background.
    const auto most = std::ranges::max_element(counts, {}, [](const auto& count) { return count.second; });
    StoredCells listed{.ends = {0}, .background = most->first};
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (m(i, j) == listed.background) continue;
            listed.columns.push_back(j);
            listed.values.push_back(m(i, j));
        }
        // The cells of row i lie from ends[i - 1] up to, but not including, ends[i]. Two listed
        // cells in row 1 and none in row 2 give 0, 2, 2. Rows without cells need their entry too.
        listed.ends.push_back(listed.columns.size());
    }
    return listed;
}

/// A matrix of m's shape without cells, which its listed cells describe.
tsmat shape_of(const tsmat& m) {
    tsmat shape;
    shape.setdim(m.nr(), m.nc(), 1);
    return shape;
}

// Two sparse networks cost their ties, also when they are listed beforehand: from 0 the sum is every cell's to the bit;
// measured from other origins (the means, or around a prediction's intercept) it is taken apart around each matrix's
// background.
TEST(PermutedCrossProduct, OverTheTiesOfTwoSparseNetworksTheSumsAreThoseOfEveryCell) {
    const int n = 120;
    tsmat a = random_network(n, 0.05, Ties::directed, 11), b = random_network(n, 0.06, Ties::undirected, 12);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // The value depends on i + j alone, so the mirrored cell gets the same one and b stays
            // symmetric however often a pair is visited.
            if (b(i, j) != 0) b(i, j) = b(j, i) = static_cast<float>(1 + (i + j) % 5 / 3.0);
        }
    }
    tsmat gappy_a = a, gappy_b = b;
    gappy_a(4, 9) = gappy_a(30, 2) = NA;
    gappy_b(7, 1) = gappy_b(1, 7) = NA;
    tsmat shifted_b = b;  // a prediction: an intercept everywhere, more on the ties
    // Cells without a tie all become 0.25, the background around which the ties are listed.
    for (float& cell : shifted_b.cells()) cell = 0.25f + 1.5f * cell;
    tsmat dense_a(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) dense_a(i, j) = static_cast<float>(std::sin(i * 0.9 + j * 2.3));
    }
    struct Case {
        const tsmat *a, *b;
        double origin_a, origin_b;
    };
    // The 0/1 network second, whose departures from 0 are all 1.
    const std::array cases{Case{&a, &b, 0, 0},
                           Case{&gappy_a, &gappy_b, 0, 0},
                           Case{&a, &b, 0.05, 0.06},
                           Case{&gappy_a, &gappy_b, 1, 0},
                           Case{&a, &shifted_b, 0.05, 0.3},
                           Case{&b, &a, 0, 0},
                           Case{&gappy_b, &a, 0.5, 0},
                           Case{&a, &shifted_b, 0.05, 0},
                           Case{&dense_a, &shifted_b, 0, 0}};
    for (const auto& [x, y, origin_x, origin_y] : cases) {
        for (const bool sym : {false, true}) {
            for (const Diagonal diagonal : {Diagonal::excluded, Diagonal::included}) {
                const DyadChoice choice{.sym = sym, .diagonal = diagonal};
                // Worked out from the whole matrices; the two variants with lists below must agree
                // with it.
                const PermutedCrossProduct product(*x, *y, choice, origin_x, origin_y);
                const std::optional<StoredCells> x_cells = StoredCells::of(*x), y_cells = listed_around_most(*y);
                // Passes on a pointer into the optional, or null where no list was made. The
                // optionals stay alive for the whole block.
                const auto at = [](const auto& cells) { return cells ? &*cells : nullptr; };
                const PermutedCrossProduct listed(*x, *y, choice, origin_x, origin_y, at(x_cells), at(y_cells));
                // Described by its list alone, the second matrix is set out where every cell is needed.
                const PermutedCrossProduct listed_only(*x, shape_of(*y), choice, origin_x, origin_y, at(x_cells),
                                                       at(y_cells));
                const tdmat dx = deviations(*x, choice, origin_x), dy = deviations(*y, choice, origin_y);
                for (unsigned seed = 1; seed <= 3; ++seed) {
                    tivec p = one2n(n);
                    std::mt19937 random(seed);
                    std::shuffle(p.begin(), p.end(), random);
                    const double dense = dense_cross_product(dx, dy, p, sym);
                    EXPECT_EQ(listed(p), product(p)) << sym << seed;
                    EXPECT_EQ(listed_only(p), product(p)) << sym << seed;
                    if (origin_x == 0 && origin_y == 0) {
                        // From 0 a cell without a tie adds nothing, so leaving it out changes no
                        // bit of the sum.
                        EXPECT_EQ(product(p), dense) << sym << seed;
                    } else {
                        // Measured from other origins the sum is put together from several parts,
                        // so it rounds differently. The allowance is 1e-12 per cell, 1.44e-8 for
                        // 120 nodes.
                        EXPECT_NEAR(product(p), dense, 1e-12 * n * n) << sym << seed;
                    }
                }
            }
        }
    }
}

// Every field of the shared pass must be that of correlate_dyads, to the bit, whatever the choice of pairs; where a
// missing cell leaves pairs out, each pairing is worked out apart.
TEST(CorrelateWithEach, EachCorrelationIsThatOfItsOwnPass) {
    const int n = 40;
    tsmat a = random_network(n, 0.2, Ties::directed, 3), b = random_network(n, 0.1, Ties::undirected, 4), c(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            a(i, j) *= static_cast<float>(1 + std::sin(i * 0.3 + j) / 3);
            // The values lie between 99 and 101, so this matrix has no zeros and no sparse form
            // around 0.
            c(i, j) = static_cast<float>(100 + std::cos(i * 1.7 - j * 0.4));
        }
    }
    tsmat gappy = b;
    gappy(5, 2) = NA;
    const auto expect_same = [](const tcorrrec& x, const tcorrrec& y) {
        const auto fields = [](const tcorrrec& r) {
            // An array needs a single element type, hence the cast of nmiss. Comparing whole
            // arrays shows all ten fields at once on failure.
            return std::array{r.n, static_cast<double>(r.nmiss), r.mx, r.my, r.vx, r.vy, r.sx, r.sy, r.cov, r.corr};
        };
        EXPECT_EQ(fields(x), fields(y));
    };
    // The last two others described by their lists alone.
    const StoredCells c_cells = listed_around_most(c), gappy_cells = listed_around_most(gappy);
    const tsmat c_shape = shape_of(c), gappy_shape = shape_of(gappy);
    // Entries belong to the other matrices by position. The first is null because b is handed over
    // with its cells.
    const std::vector<const StoredCells*> listed{nullptr, &c_cells, &gappy_cells};
    for (const std::vector<const tsmat*>& others : {std::vector<const tsmat*>{&b},
                                                    {&b, &c},
                                                    {&c, &gappy},
                                                    {&b, &c, &a},
                                                    {&b, &c_shape},
                                                    {&b, &c_shape, &gappy_shape}}) {
        for (const bool sym : {false, true}) {
            for (const bool hasna : {false, true}) {
                for (const Diagonal diagonal : {Diagonal::excluded, Diagonal::included}) {
                    SCOPED_TRACE(testing::Message()
                                 << others.size() << sym << hasna << (diagonal == Diagonal::excluded));
                    const DyadChoice choice{.sym = sym, .hasna = hasna, .diagonal = diagonal};
                    // The last matrix tells whether this combination uses shapes without cells. If
                    // so the lists go along, otherwise none are given.
                    const bool shapes = !others.back()->hasval();
                    const std::vector<tcorrrec> each =
                        correlate_with_each(a, others, choice, shapes ? listed : std::vector<const StoredCells*>{});
                    ASSERT_EQ(each.size(), others.size());
                    for (std::size_t k = 0; k < others.size(); ++k) {
                        // A shape has no cells to correlate, so the expected value comes from the
                        // whole matrix it stands for.
                        const tsmat& other = others[k] == &c_shape ? c : others[k] == &gappy_shape ? gappy : *others[k];
                        // The identity leaves the labels as they are, which makes this the plain
                        // correlation of the two matrices.
                        expect_same(each[k], correlate_dyads(a, other, one2n(n), choice));
                    }
                }
            }
        }
    }
}

TEST(PermutationTest, EachStatisticHasItsOwnTally) {
    // Starting from 1, 2, 3, 4, the four rotations bring 2, 3, 4 and 1 to the front in turn, and
    // the last one is the observed arrangement again.
    const auto rotate = [](tivec& p) { std::rotate(p.begin(), p.begin() + 1, p.end()); };
    const auto statistics = [](const tivec& p) { return tdvec{double(p[2]), p[1] == 2 ? NA : 1 + 1e-9 * p[1], NA}; };
    const auto tallies = permutation_test(4, {.count = 4, .rule = {.single_precision = true}}, rotate, statistics);
    EXPECT_EQ(tallies[0].greater(), 2);
    // The first statistic is observed as 2 and then comes out as 3, 4, 1, 2. Two values are
    // greater; two are no greater and, with the observed one, make 3 of 5.
    EXPECT_EQ(tallies[0].pless(), 3.0 / 5);
    // The second statistic is undefined once. The three values left differ from the observed one
    // by a few 1e-9 at most, which single precision cannot tell apart near 1, so all three count
    // as ties.
    EXPECT_EQ(tallies[1].le(), 3);
    // The undefined value is left out of the divisor too: (1 + 3) / 4.
    EXPECT_EQ(tallies[1].pless(), 1);
    // A statistic that is undefined from the start has no tail at all.
    EXPECT_EQ(tallies[2].pgreat(), NA);
}

}  // namespace
}  // namespace kovalt::test
