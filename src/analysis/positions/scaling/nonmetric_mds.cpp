/*
 * Prepares what non-metric scaling starts from: a list of pairs and a first configuration. The
 * list holds the means of the two cells of each pair, scaled and, in RankedProximities, sorted.
 * GowerStart works from the sizes of the proximities, while TorscaStart uses only the positions in
 * the list, so the list must be sorted before it gets there.
 */
#include "analysis/positions/scaling/nonmetric_mds.h"

#include <algorithm>
#include <cmath>

#include "numeric/linear/symmetric_eigen.h"
#include "numeric/scaling/metric_scaling.h"

namespace kovalt {

ProximityList BuildProximityList(tsmat& m, ProximityKind kind) {
    const int n = std::min(m.nr(), m.nc());
    ProximityList list;
    list.reserve(n * (n - 1) / 2);
    double largest = 0;
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            // A pair that lacks either cell is left out altogether, so the list may be shorter
            // than n(n - 1) / 2.
            if (m.isna(i, j) || m.isna(j, i)) continue;
            const float v = static_cast<float>((double{m(i, j)} + m(j, i)) / 2);
            m(i, j) = v;
            list.addtie(i, j, v);
            largest = std::max(largest, std::abs(double{v}));
        }
    }
    // Values that are all about zero are divided by 1, which leaves dissimilarities near 0 and
    // similarities near 1.
    if (largest < 1e-7) largest = 1;
    for (float& v : list.values) {
        // With a largest magnitude of 4, a mean of 3 becomes 0.75, or 0.25 for similarities.
        v = static_cast<float>(kind == ProximityKind::similarities ? 1 - v / largest : v / largest);
    }
    return list;
}

ProximityList RankedProximities(tsmat& m, ProximityKind kind) {
    ProximityList list = BuildProximityList(m, kind);
    // Sorted after the scaling, since reversing the similarities also turns their order round.
    ShellSortPairs(list, 1, list.size());
    return list;
}

namespace {

/// Dissimilarities from 0 to 1 over the cells off the diagonal, a missing one at the middle of the range.
void PrepareGowerDistances(tsmat& t, ProximityKind kind) {
    float a = 0, b = 0;
    bool any = false;
    for (int i = 1; i <= t.nr(); ++i) {
        for (int j = 1; j <= t.nc(); ++j) {
            if (i == j || t.isna(i, j)) continue;
            // The first present cell replaces the initial 0; otherwise data from 2 to 10 would get
            // 0 as its minimum.
            a = any ? std::max(a, t(i, j)) : t(i, j);
            b = any ? std::min(b, t(i, j)) : t(i, j);
            any = true;
        }
    }
    double range = double{a} - b;
    if (range < 1e-4) range = 1;
    const double middle = (double{a} + b) / 2;
    for (int i = 1; i <= t.nr(); ++i) {
        for (int j = 1; j <= t.nc(); ++j) {
            float& cell = t(i, j);
            if (i == j) {
                cell = 0;
                continue;
            }
            // For cells from 2 to 10 a missing one is read as 6 and becomes 0.5; a 4 becomes 0.25,
            // or 0.75 for similarities.
            const double x = is_missing(cell) ? middle : cell;
            cell = static_cast<float>(kind == ProximityKind::similarities ? 1 - (x - b) / range : (x - b) / range);
        }
    }
}

}  // namespace

tsmat GowerStart(tsmat t, ProximityKind kind, int p, SystemGenerator& generator) {
    PrepareGowerDistances(t, kind);
    AddAdditiveConstant(t);
    ClassicalScaling classic = TorgersonScaling(std::move(t));
    const int n = classic.coordinates.nr();
    // Counts from the front and stops at the first eigenvalue not above 1E-7, so it relies on
    // descending order: 3, 1, 0 gives 2.
    int positive = 0;
    while (positive < classic.eigenvalues.n() && classic.eigenvalues[positive + 1] > 1e-7) ++positive;
    for (int k = std::min(classic.count, positive) + 1; k <= positive; ++k) {
        for (int i = 1; i <= n; ++i) {
            classic.coordinates(i, k) =
                static_cast<float>(classic.coordinates(i, k) * std::sqrt(classic.eigenvalues[k]));
        }
    }
    tsmat x(n, p);
    // Points are the outer loop because the draws are taken row by row; swapping the loops would
    // give another start from the same seed.
    for (int i = 1; i <= n; ++i) {
        for (int l = 1; l <= p; ++l) {
            x(i, l) = l <= positive ? classic.coordinates(i, l) : static_cast<float>(generator.real());
        }
    }
    return x;
}

tsmat TorscaStart(const ProximityList& list, int n, int p) {
    tsmat b(n, n, 1);
    const int m = list.size();
    for (int k = 1; k <= m; ++k) {
        const int i = list.id[k], j = list.jd[k];
        // The weight grows with the position in the list: of 4 pairs the first gets 0.25 and the
        // last 1. Each pair's four changes cancel within their rows, so every row of b still sums
        // to n and the constant vector stays an eigenvector.
        const float w = static_cast<float>(k) / static_cast<float>(m);
        b(i, j) -= w;
        b(j, i) -= w;
        b(i, i) += w;
        b(j, j) += w;
    }
    const SymmetricEigen axes = SymmetricEigenDecompose(std::move(b));
    tsmat x(n, p);
    // Starts at 2 to pass over the constant vector, which separates no points. Eigenvalue p + 1 is
    // read, so p must be less than n. An axis without a positive eigenvalue gets evenly spaced
    // values instead, such as 0.012 for point 3 when j is 2.
    for (int j = 2; j <= p + 1; ++j) {
        const double value = axes.values[j];
        for (int i = 1; i <= n; ++i) {
            x(i, j - 1) = static_cast<float>(value > 0 ? axes.vectors(i, j) * std::sqrt(value) : i * j * 0.002);
        }
    }
    return x;
}

}  // namespace kovalt
