/*
 * Summarises a matrix by the mean and spread of its present cells, and builds bootstrap resamples
 * of networks. BootstrapNodeSample draws the nodes, and BootstrapResample then fills each
 * network's resample from that one sample, which keeps the networks paired cell by cell. Both draw
 * through RandomIntBetween, so the order of calls decides which numbers each gets.
 */
#include "analysis/groups/bootstrap/density_bootstrap.h"

#include "base/values.h"
#include "numeric/random/generators.h"

namespace kovalt {

DensityAndVariance DensityAndTieVariance(const tsmat& m) {
    const bool square = m.IsSquare();
    double count = 0, sum = 0;
    const auto each = [&](auto&& visit) {
        for (int i = 1; i <= m.nr(); ++i) {
            for (int j = 1; j <= m.nc(); ++j) {
                if ((square && i == j) || is_missing(m(i, j))) continue;
                visit(double{m(i, j)});
            }
        }
    };
    each([&](double x) {
        ++count;
        sum += x;
    });
    if (count == 0) return {missing, missing};
    const double mean = sum / count;
    double centred = 0;
    each([&](double x) { centred += (x - mean) * (x - mean); });
    return {mean, count > 2 ? centred / (count - 1) : 0};
}

tivec BootstrapNodeSample(int n) {
    tivec sample(n);
    for (int& node : sample) node = RandomIntBetween(1, n);
    return sample;
}

void BootstrapResample(std::span<const tsmat* const> networks, std::span<tsmat* const> resamples, const tivec& sample,
                       RedrawnPair redrawn) {
    const int n = sample.n();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const int a = sample[i], b = sample[j];
            if (a != b) {
                for (std::size_t k = 0; k < networks.size(); ++k) (*resamples[k])(i, j) = (*networks[k])(a, b);
                continue;
            }
            // Equal nodes have no tie to copy, so a random pair stands in. With sample {3, 3} the
            // cells (1,2) and (2,1) each draw, and the later pair overwrites both; dropping a draw
            // would shift all later ones.
            const int x = RandomIntBetween(1, n);
            int y = RandomIntBetween(1, n);
            while (y == x) y = RandomIntBetween(1, n);
            for (std::size_t k = 0; k < networks.size(); ++k) {
                (*resamples[k])(i, j) = (*networks[k])(x, y);
                (*resamples[k])(j, i) = redrawn == RedrawnPair::mirrored ? (*networks[k])(y, x) : (*networks[k])(x, y);
            }
        }
    }
}

}  // namespace kovalt
