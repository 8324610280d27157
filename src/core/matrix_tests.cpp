/*
 * Answers questions about a matrix through the tmat interface, so that dense matrices and node
 * lists share the code. The tests of cell values use one search that reads row by row for a cell
 * breaking the rule; the others compare cells or labels in pairs.
 */
#include "core/matrix_tests.h"

#include "core/vector_edits.h"

namespace kovalt {
namespace {

/// Whether a cell that is neither 0 nor missing satisfies the predicate.
template <class Predicate>
bool any_nonzero_cell(const tmat& m, Diagonal diagonal, Predicate holds) {
    std::vector<double> row(m.nc());
    bool found = false;
    // A hit ends the search only after its row, since the inner loop has no early exit.
    for (int i = 1; i <= m.nr() && !found; ++i) {
        m.getrow(i, row);
        for_each_in_line(std::span(row), i, if_square(m, diagonal), [&](double x) {
            if (x != 0 && !is_missing(x) && holds(x)) found = true;
        });
    }
    return found;
}

}  // namespace

bool IsSymmetric(const tsmat3& m) {
    return m.IsSquare() && std::ranges::all_of(m.levels(), [](const tsmat& level) { return IsSymmetric(level); });
}

bool IsSymmetric(const tmat& m) {
    if (!m.IsSquare()) return false;
    for (int i = 2; i <= m.nr(); ++i) {
        for (int j = 1; j < i; ++j) {
            if (NotNearlyEqual(m.fget(i, j), m.fget(j, i))) return false;
        }
    }
    return true;
}

bool IsValued(const tmat& m, Diagonal diagonal) {
    // The search skips exact zeros only, so values within tolerance of 0 are ruled out here.
    return any_nonzero_cell(m, diagonal, [](double x) { return NotNearlyEqual(x, 0) && NotNearlyEqual(x, 1); });
}

bool IsValued(const tsmat3& m, Diagonal diagonal) {
    return std::ranges::any_of(m.levels(), [&](const tsmat& level) { return IsValued(level, diagonal); });
}

bool isintegervalued(const tmat& m, Diagonal diagonal, double slack) {
    return !any_nonzero_cell(m, diagonal, [&](double x) { return std::abs(x - std::trunc(x)) > slack; });
}

bool Is1mode(const tmat& m) {
    if (!m.IsSquare()) return false;
    for (int i = 1; i <= m.nr(); ++i) {
        if (m.rdvn.labelget(i) != m.cdvn.labelget(i)) return false;
    }
    return true;
}

int getmodes(const tmat& m) {
    // An equivalence can hold for none, one or all three pairs but not for exactly two, so -1
    // marks labels that contradict each other.
    const int pairs = int{sameness(m.cdvn, m.rdvn)} + int{sameness(m.cdvn, m.mdvn)} + int{sameness(m.rdvn, m.mdvn)};
    return pairs == 1 ? 2 : pairs == 2 ? -1 : 1;
}

bool isautomorphism(const tmat& m, const tivec& p) {
    const int n = m.calcn();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // With p = (2, 1), cell (2, 1) is compared with cell (1, 2).
            if (NotNearlyEqual(m.fget(p.at(i), p.at(j)), m.fget(i, j))) return false;
        }
    }
    return true;
}

}  // namespace kovalt
