/*
 * Checks that structural hole measures computed from stored cells equal those from the full
 * matrix. Random matrices mix ties, negative, missing and not-a-number cells, and every ego is
 * measured both ways under both models. The helpers compare two results field by field and name
 * the first alter that differs.
 */
#include "graph/ego_holes.h"

#include <cmath>
#include <random>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

// Not-a-number never equals itself, so two undefined measures need a case of their own to count as
// agreeing.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

testing::AssertionResult same_holes(const EgoHoles& a, const EgoHoles& b) {
    const bool measures = a.degree == b.degree && same(a.effectivesize, b.effectivesize) &&
                          same(a.efficiency, b.efficiency) && same(a.constraint, b.constraint) &&
                          same(a.hierarchy, b.hierarchy) && same(a.indirect, b.indirect);
    // The sizes must match before the loop below, which uses one index for both lists; alters must
    // therefore also come in the same order.
    if (!measures || a.alters.size() != b.alters.size()) return testing::AssertionFailure() << "measures differ";
    for (std::size_t k = 0; k < a.alters.size(); ++k) {
        const EgoHoles::Alter &x = a.alters[k], &y = b.alters[k];
        if (x.node != y.node || !same(x.redundancy, y.redundancy) || !same(x.constraint, y.constraint) ||
            !same(x.investment, y.investment))
            return testing::AssertionFailure() << "alter " << x.node << " differs";
    }
    return testing::AssertionSuccess();
}

TEST(HoleMeasures, StoredCellsMeasureAsTheDenseMatrix) {
    // A fixed seed gives the same matrices on each run, so a failure can be repeated.
    std::mt19937 random(5);
    // Pairs of 3 and -3 are neighbours without a tie; missing cells are none; the diagonal counts for nothing.
    const float values[] = {1, 3, -3, 0.25f, -1, missing, std::numeric_limits<float>::quiet_NaN()};
    for (const int n : {1, 2, 4, 9, 25}) {
        for (const int spread : {2, 5}) {
            tsmat z(n, n);
            // The list holds no 0, so the spread alone sets how full the matrix is: about half the
            // cells, or a fifth.
            for (float& cell : z.cells()) cell = random() % spread == 0 ? values[random() % 7] : 0;
            for (const HolesModel model : {HolesModel::whole_network, HolesModel::ego_network}) {
                // One object of each kind serves all egos, so anything left over from one ego
                // would show in the next.
                HoleMeasures dense(z, model), sparse(SparseRows(z), model);
                for (int ego = 1; ego <= n; ++ego) {
                    EXPECT_TRUE(same_holes(sparse.of(ego), dense.of(ego)))
                        << "ego " << ego << " of " << testing::PrintToString(rows_of(z));
                }
            }
        }
    }
}

}  // namespace
}  // namespace kovalt::test
