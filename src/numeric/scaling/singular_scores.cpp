/*
 * Turns a table into row and column scores by singular value decomposition. Both routes fill the
 * missing cells of a copy with the mean, decompose the copy and pass the factors to `take_factors`
 * with the untouched table, so that fit is measured on observed cells only. The correspondence
 * route first divides by the total and standardizes by the row and column masses; the same masses
 * later undo that in the rebuilt matrix and rescale the scores.
 */
#include "numeric/scaling/singular_scores.h"

#include <algorithm>
#include <cmath>

#include "numeric/linear/singular_vectors.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Sorts the factors, keeps as many as are wanted and the rank allows, rebuilds the observed cells from them on
/// request, lets `settle_values` change the values once the matrix is rebuilt, and takes the scores, which `scale`
/// rescales by the values before their signs are aligned.
template <class SettleValues, class Scale>
SingularScores take_factors(Svd svd, const tsmat& observed, int wanted, bool rebuild, const Standardized& standardized,
                            SettleValues settle_values, Scale scale) {
    SortSvdFactors(svd);
    SingularScores result;
    Factors& factors = result.factors;
    const int count = std::min(wanted, svd.rank);
    if (count <= 0) {
        result.svd = std::move(svd);
        return result;
    }
    factors.count = count;
    // Rebuilding needs the values and vectors as they were decomposed, so it comes before the
    // values are settled, the scores scaled and the signs aligned.
    if (rebuild) {
        double values_total = 0;
        // The sum runs over the whole rank, not the factors kept: with values 3, 2 and 1 and two
        // factors kept, the second fit reads 100 * 5 / 6 = 83.3 percent.
        for (int l = 1; l <= svd.rank; ++l) values_total += svd.w[l];
        const Waiting waiting("Calculating ...");
        Reconstruction reconstruction = reconstruct(observed, svd.u, svd.v, svd.w, count, values_total, standardized);
        factors.rebuilt = std::move(reconstruction.rebuilt);
        result.fits = std::move(reconstruction.fits);
    }
    // The reported values and the scaling below both read svd.w after this call, so a changed
    // value reaches the scores too.
    settle_values(svd.w, count);
    factors.values = tsmat(count, 1);
    for (int l = 1; l <= count; ++l) factors.values(l, 1) = static_cast<float>(svd.w[l]);
    factors.rows = first_columns(svd.u, count, count);
    factors.columns = first_columns(svd.v, count, count);
    scale(factors.rows, factors.columns, svd.w);
    align_score_signs(factors.rows, factors.columns);
    result.svd = std::move(svd);
    return result;
}

/// Missing cells take the mean of the present ones, which is returned.
double fill_missing_with_mean(tsmat& m, const CellSummary& cells) {
    const double mean = cells.present > 0 ? cells.total / cells.present : 0;
    if (cells.present == m.nr() * m.nc()) return mean;
    for (float& cell : m.cells()) {
        if (is_missing(cell)) cell = static_cast<float>(mean);
    }
    return mean;
}

// A score of 0.5 on a factor of value 4 becomes 2 as coordinates and 1 as loadings.
void scale_by_values(tsmat& scores, const tevec& w, SvdScaling scaling) {
    if (scaling == SvdScaling::axes) return;
    for (int l = 1; l <= scores.nc(); ++l) {
        const double factor = scaling == SvdScaling::coordinates ? w[l] : std::sqrt(w[l]);
        for (int i = 1; i <= scores.nr(); ++i) scores(i, l) = static_cast<float>(scores(i, l) * factor);
    }
}

/// A score of a row or column whose mass has the root `mass_root`, on a factor of value s.
double scaled(double score, double mass_root, double s, CorrespondenceScaling scaling) {
    if (scaling == CorrespondenceScaling::axes) return score;
    // Keeps the divisions below finite. A mass raised to 0.001 has a root near 0.03 and passes.
    if (mass_root <= 1e-7) return 0;
    // With s = 0.25, a score of 0.4 and a mass root of 0.5, coordinates give 0.2, weighted optimal
    // scores 0.4 and optimal scores 0.8.
    switch (scaling) {
        case CorrespondenceScaling::coordinates:
        case CorrespondenceScaling::cgs: return s * score / mass_root;
        case CorrespondenceScaling::weighted_optimal: return std::sqrt(s) * score / mass_root;
        default: return score / mass_root;
    }
}

}  // namespace

// `width` must be at least the smaller of `count` and the columns of m, because the copy writes
// that far.
tsmat first_columns(const tsmat& m, int count, int width) {
    tsmat kept(m.nr(), width);
    for (int i = 1; i <= m.nr(); ++i) {
        for (int l = 1; l <= std::min(count, m.nc()); ++l) kept(i, l) = m(i, l);
    }
    kept.rdvn = m.rdvn;
    kept.title = m.title;
    return kept;
}

SingularScores singular_scores(const tsmat& a, const SvdOptions& options) {
    tsmat filled = a;
    (void)fill_missing_with_mean(filled, summarize_cells(a));
    return take_factors(
        SingularValueDecompose(std::move(filled)), a, options.factors, options.rebuild, {}, [](tevec&, int) {},
        [scaling = options.scaling](tsmat& rows, tsmat& columns, const tevec& w) {
            scale_by_values(rows, w, scaling);
            scale_by_values(columns, w, scaling);
        });
}

CellSummary summarize_cells(const tsmat& m) {
    CellSummary s;
    for (const float cell : m.cells()) {
        if (is_missing(cell)) continue;
        s.least = s.present == 0 ? cell : std::min(s.least, cell);
        s.largest = s.present == 0 ? cell : std::max(s.largest, cell);
        s.total += cell;
        ++s.present;
    }
    return s;
}

CorrespondenceScores correspondence_scores(const tsmat& a, const CellSummary& cells,
                                           const CorrespondenceOptions& options) {
    // A negative total gives negative masses, whose roots are not numbers.
    if (cells.total < 1e-7) throw Error("The cells of a correspondence table must have a positive total.");
    tsmat p = a;
    const double mean = fill_missing_with_mean(p, cells);
    double total = cells.total;
    // The filled cells must be in the total, or the shares would not sum to 1: present cells 1, 2
    // and 3 of a 2 by 2 table have mean 2, so the total is 8.
    for (int filled = cells.present; filled < a.nr() * a.nc(); ++filled) total += mean;

    CorrespondenceScores result;
    const bool trivial = options.keep_trivial;
    Standardized standardized{total, tdvec(p.nr()), tdvec(p.nc()), trivial};
    // These are references, so settling a mass below also changes what the rebuilding and the
    // scaling of scores use.
    tdvec& r = standardized.row_masses;
    tdvec& c = standardized.column_masses;
    for (int i = 1; i <= p.nr(); ++i) {
        for (int j = 1; j <= p.nc(); ++j) {
            p(i, j) = static_cast<float>(p(i, j) / total);
            r[i] += p(i, j);
            c[j] += p(i, j);
        }
    }
    // An empty row or column would lead to 0 / 0 when standardized. Its mass is replaced only
    // after the sums are complete, and its position is kept for the caller.
    const auto settle_mass = [](double& mass, std::vector<int>& light, int position) {
        if (std::abs(mass) >= 1e-7) return;
        light.push_back(position);
        mass = 0.001;
    };
    for (int i = 1; i <= p.nr(); ++i) settle_mass(r[i], result.light_rows, i);
    for (int j = 1; j <= p.nc(); ++j) settle_mass(c[j], result.light_columns, j);
    for (int i = 1; i <= p.nr(); ++i) {
        for (int j = 1; j <= p.nc(); ++j) {
            // A share of 0.3 with masses 0.5 and 0.4 has expected share 0.2; it becomes 0.1 /
            // 0.447 = 0.224, or 0.3 / 0.447 = 0.671 with the trivial factor kept.
            const double expected = r[i] * c[j];
            if (trivial) {
                p(i, j) = static_cast<float>(p(i, j) / std::sqrt(expected));
            } else if (r[i] > 1e-7 && c[j] > 1e-7) {
                p(i, j) = static_cast<float>((p(i, j) - expected) / std::sqrt(expected));
            }
        }
    }

    const CorrespondenceScaling scaling = options.scaling;
    result.scores = take_factors(
        SingularValueDecompose(std::move(p)), a, options.factors, options.rebuild, standardized,
        [scaling](tevec& w, int count) {
            if (scaling != CorrespondenceScaling::cgs) return;
            // A value of 0.28 becomes sqrt(0.64) = 0.8. Values past `count` stay as decomposed.
            for (int l = 1; l <= count; ++l) w[l] = std::sqrt((w[l] + 1) / 2);
        },
        [&](tsmat& rows, tsmat& columns, const tevec& w) {
            for (int l = 1; l <= rows.nc(); ++l) {
                for (int i = 1; i <= rows.nr(); ++i) {
                    rows(i, l) = static_cast<float>(scaled(rows(i, l), std::sqrt(r[i]), w[l], scaling));
                }
                for (int j = 1; j <= columns.nr(); ++j) {
                    columns(j, l) = static_cast<float>(scaled(columns(j, l), std::sqrt(c[j]), w[l], scaling));
                }
            }
        });
    return result;
}

}  // namespace kovalt
