/*
 * Changes cells in place, either by comparing each with a cutoff or by pairing it with its mirror
 * image. The matrix templates are instantiated at the end for five cell types, and the tsmat3
 * overloads run the single-matrix versions level by level. dichotomize picks a loop built for its
 * comparison, runs it over the cells, and then settles a diagonal that has its own rule in a
 * second pass.
 */
#include "core/recode.h"

#include "base/branchless.h"
#include "core/cell_conversion.h"

namespace kovalt {
namespace {

// dichotomize returns before calling this for like_others and unchanged, so the default serves
// zero.
double diagonal_value(const Dichotomy& rule) {
    switch (rule.diagonal) {
        case DiagonalValue::missing: return missing;
        case DiagonalValue::then_value: return rule.then_value;
        case DiagonalValue::else_value: return rule.else_value;
        default: return 0;
    }
}

/// The comparison is a constant, so that the loop is vectorized.
template <Comparison comparison, class T>
void dichotomize_cells(DenseMatrix<T>& m, Diagonal diagonal, double cut, T then_cell, T else_cell) {
    for_each_cell(m, diagonal, [=, cutoff = cutoff_for<T>(cut)](T& cell) {
        // A missing cell is written back as itself instead of being skipped, which spares the loop
        // a branch for each cell.
        cell = blend(is_missing(cell), cell, satisfies(cell, comparison, cutoff) ? then_cell : else_cell);
    });
}

template <class T>
auto dichotomizer(Comparison comparison) {
    using enum Comparison;
    // The comparison is chosen here once for a whole matrix, not again at each cell.
    switch (comparison) {
        case greater: return dichotomize_cells<greater, T>;
        case greater_or_equal: return dichotomize_cells<greater_or_equal, T>;
        case equal: return dichotomize_cells<equal, T>;
        case less_or_equal: return dichotomize_cells<less_or_equal, T>;
        case less: return dichotomize_cells<less, T>;
        case not_equal: break;
    }
    return dichotomize_cells<not_equal, T>;
}

template <class T, class Combine>
void combine_mirrored_pairs(DenseMatrix<T>& m, MissingPartner missing_partner, Combine combine) {
    // combine sees only pairs with both cells present. If both are missing, no branch changes
    // them: they are set to missing again or left alone.
    for_each_mirrored_pair(m, [=](T& below, T& above) {
        if (!is_missing(below) && !is_missing(above)) {
            combine(below, above);
        } else if (missing_partner == MissingPartner::makes_both_missing) {
            below = above = missing_as<T>;
        } else if (!is_missing(below)) {
            above = below;
        } else if (!is_missing(above)) {
            below = above;
        }
    });
}

}  // namespace

void fill(tsmat3& m, double value, Diagonal diagonal) {
    for (tsmat& level : m.levels()) fill(level, value, diagonal);
}

std::int64_t replacena(tsmat3& m, double value, Diagonal diagonal) {
    std::int64_t replaced = 0;
    for (tsmat& level : m.levels()) replaced += replacena(level, value, diagonal);
    return replaced;
}

template <class T>
void recode(DenseMatrix<T>& m, Comparison comparison, double cut, double value, Diagonal diagonal) {
    const double cutoff = cutoff_for<T>(cut);
    for_each_cell(m, if_square(m, diagonal), [=, recoded = to_cell<T>(value)](T& cell) {
        const double x = as_real(cell);
        // Without this return, a missing cell would differ from any ordinary cut and be recoded
        // under not_equal.
        if (is_missing(x) && !is_missing(cut)) return;
        // The exact test for not_equal is made here; dichotomize sends that comparison through
        // satisfies like the others.
        if (comparison == Comparison::not_equal ? x != cutoff : satisfies(x, comparison, cutoff)) cell = recoded;
    });
}

template <class T>
void dichotomize(DenseMatrix<T>& m, const Dichotomy& rule) {
    // The diagonal is left out only if the matrix is square and the rule treats it apart. In any
    // other shape, cells (i, i) are compared like the rest.
    const Diagonal compared = if_square(m, diagonal_if(rule.diagonal == DiagonalValue::like_others));
    dichotomizer<T>(rule.comparison)(m, compared, rule.cutoff, to_cell<T>(rule.then_value),
                                     to_cell<T>(rule.else_value));
    // An included diagonal has already been given its values by the comparison, so a second pass
    // would overwrite them.
    if (compared == Diagonal::included || rule.diagonal == DiagonalValue::unchanged) return;
    for (int i = 1; i <= m.nr(); ++i) {
        if (!m.isna(i, i)) m(i, i) = to_cell<T>(diagonal_value(rule));
    }
}

void dichotomize(tsmat3& m, const Dichotomy& rule) {
    for (tsmat& level : m.levels()) dichotomize(level, rule);
}

template <class T>
void symmetrize(DenseMatrix<T>& m, symtype method, MissingPartner missing_partner) {
    if (!m.IsSquare()) return;
    const auto apply = [&](auto combine) { combine_mirrored_pairs(m, missing_partner, combine); };
    switch (method) {
        // Pairs with both cells present stay as they are, but the rule for a missing partner still
        // applies: by default, a missing cell takes its partner's value.
        case symtype::sy_none: return apply([](T&, T&) {});
        case symtype::sy_union: return apply([](T& a, T& b) { a = b = std::max(a, b); });
        case symtype::sy_inter: return apply([](T& a, T& b) { a = b = std::min(a, b); });
        // The sum leaves integer arithmetic before the division, so 3 and 4 give 3.5 to to_cell,
        // where integer division would give 3.
        case symtype::sy_avg: return apply([](T& a, T& b) { a = b = to_cell<T>((as_real(a) + b) / 2); });
        case symtype::sy_sum: return apply([](T& a, T& b) { a = b = to_cell<T>(as_real(a) + b); });
    }
}

// The header only declares these templates, so a further cell type needs its own line below, or
// calls with it will not link.
#define KOVALT_INSTANTIATE(T)                                                    \
    template void recode(DenseMatrix<T>&, Comparison, double, double, Diagonal); \
    template void dichotomize(DenseMatrix<T>&, const Dichotomy&);                \
    template void symmetrize(DenseMatrix<T>&, symtype, MissingPartner);
KOVALT_INSTANTIATE(std::uint8_t)
KOVALT_INSTANTIATE(std::int16_t)
KOVALT_INSTANTIATE(int)
KOVALT_INSTANTIATE(float)
KOVALT_INSTANTIATE(double)

}  // namespace kovalt
