#include "graph/random_walk_betweenness.h"

#include <algorithm>
#include <vector>

#include "base/single_range.h"
#include "numeric/linear/math_pack.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// The laplacian's inverse without its last node, bordered by zeros.
tdmat reduced_laplacian_inverse(const tsmat& a) {
    const int n = a.nr();
    tdmat laplacian(n - 1, n - 1);
    for (int i = 1; i < n; ++i) {
        double degree = 0;
        for (int j = 1; j <= n; ++j) {
            if (j == i) continue;
            degree += a(i, j);
            if (j < n) laplacian(i, j) = -a(i, j);
        }
        laplacian(i, i) = degree;
    }
    const tdmat inverse = Inv(laplacian);
    tdmat t(n, n);
    for (int i = 1; i < n; ++i) std::ranges::copy(inverse.row(i), t.row(i).begin());
    return t;
}

/// The sum over ordered pairs of |x(s) - x(t)|, from the sorted values: each counts with the values below it and
/// against those above.
double ordered_pair_spread(std::vector<double>& x) {
    std::ranges::sort(x);
    const double m = static_cast<double>(x.size());
    double sum = 0;
    for (std::size_t k = 0; k < x.size(); ++k) sum += x[k] * (2.0 * static_cast<double>(k) + 1 - m);
    return 2 * sum;
}

}  // namespace

tsvec RandomWalkBetweenness(const tsmat& a) {
    const int n = a.nr();
    tsvec scores(n);
    if (n < 2) {
        scores.fill(missing_as<float>);
        return scores;
    }
    const tdmat t = reduced_laplacian_inverse(a);
    std::vector<double> differences;
    differences.reserve(n - 1);
    for (int i = 1; i <= n; ++i) {
        checkpoint(i - 1, n);
        // The current that node i passes on to each neighbour l, over every pair of sources and targets other than i.
        double flow = 0;
        for (int l = 1; l <= n; ++l) {
            if (l == i || a(i, l) == 0) continue;
            differences.clear();
            for (int s = 1; s <= n; ++s) {
                // In single precision where a single holds them: ties of 1E-40 give potentials of 1E40.
                if (s != i) differences.push_back(single_rounded(t(i, s) - t(l, s)));
            }
            flow += a(i, l) * 0.5 * ordered_pair_spread(differences);
        }
        // The pairs of which i is an end count 1 each.
        scores[i] = static_cast<float>((flow + 2.0 * (n - 1)) / (static_cast<double>(n) * (n - 1)));
    }
    return scores;
}

}  // namespace kovalt
