// Commands that are dense by nature, with their defaults on the 2,000-node power-law network, each against the least
// its own method costs: its decomposition by the suite's kernel on the same matrix, timed alone, and each further
// step as a bare loop.

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/positions/scaling/metric_mds.h"
#include "commands.h"
#include "dataset/dataset.h"
#include "harness.h"
#include "networks.h"
#include "numeric/linear/svd.h"
#include "numeric/linear/symmetric_eigen.h"
#include "numeric/scaling/metric_scaling.h"

namespace kovalt::bench {
namespace {

tsmat saved_network() {
    const tnodelist network = power_law_network(2000);
    tsmat cells(network.nr(), network.nr());
    for (int ego = 1; ego <= network.nr(); ++ego) {
        for (const int alter : network.getalters(ego)) cells(ego, alter) = 1;
    }
    save_dataset("net", cells);
    return cells;
}

const Job svd("SVD, 2,000 nodes, power law", "plain read, the decomposition alone", 2, [] {
    const tsmat network = saved_network();
    const double ours = command_seconds("command SVD1Click\nset InputFn = net\nok", 1);
    return Measurement{ours, seconds(
                                 [&] {
                                     read_plainly("net.##d");
                                     keep(SingularValueDecompose(network));
                                 },
                                 1)};
});

/// The cells of a correspondence table, each less what its margins predict and over the root of that.
tsmat standardized_residuals(const tsmat& table) {
    const int n = table.nr();
    double total = 0;
    tdvec rows(n), columns(n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) total += table(i, j);
    }
    tsmat p(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            p(i, j) = static_cast<float>(table(i, j) / total);
            rows[i] += p(i, j);
            columns[j] += p(i, j);
        }
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const double expected = rows[i] * columns[j];
            p(i, j) = static_cast<float>((p(i, j) - expected) / std::sqrt(expected));
        }
    }
    return p;
}

const Job correspondence("Correspondence, 2,000 nodes, power law", "plain read, standardizing, the decomposition", 2,
                         [] {
                             const tsmat network = saved_network();
                             const double ours =
                                 command_seconds("command Correspondence1Click\nset InputFn = net\nok", 1);
                             return Measurement{ours,
                                                seconds(
                                                    [&] {
                                                        read_plainly("net.##d");
                                                        keep(SingularValueDecompose(standardized_residuals(network)));
                                                    },
                                                    1)};
                         });

/// The most by which any cell exceeds a detour through a third point: a pass over the triples.
double largest_excess(const tsmat& d) {
    const int n = d.nr();
    double excess = -std::numeric_limits<double>::infinity();
    std::vector<double> detour(n);
    for (int i = 0; i < n; ++i) {
        std::ranges::fill(detour, std::numeric_limits<double>::infinity());
        for (int via = 0; via < n; ++via) {
            if (via == i) continue;
            const std::span<const float> row = d.row(via + 1);
            const double first_leg = d(i + 1, via + 1), kept = detour[via];
            for (int j = 0; j < n; ++j) detour[j] = std::min(detour[j], first_leg + row[j]);
            detour[via] = kept;
        }
        for (int j = 0; j < n; ++j) {
            if (j != i) excess = std::max(excess, d(i + 1, j + 1) - detour[j]);
        }
    }
    return excess;
}

/// The scalar products about the centroid of points at these distances.
tsmat double_centred_squares(const tsmat& d) {
    const int n = d.nr();
    std::vector<double> row_sums(n), column_sums(n);
    double total = 0;
    tsmat b(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const double square = double{d(i, j)} * d(i, j);
            row_sums[i - 1] += square;
            column_sums[j - 1] += square;
            total += square;
        }
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const double square = double{d(i, j)} * d(i, j);
            b(i, j) = static_cast<float>(
                -0.5 * (square - row_sums[i - 1] / n - column_sums[j - 1] / n + total / (static_cast<double>(n) * n)));
        }
    }
    return b;
}

/// The stress of one point at a trial place: its distance to every other point against their dissimilarity.
double point_stress(const tsmat& d, const tsmat& configuration, int point, std::span<const double> at) {
    double misfit = 0, spread = 0;
    for (int i = 1; i <= d.nr(); ++i) {
        if (i == point) continue;
        const std::span<const float> other = configuration.row(i);
        double square = 0;
        for (std::size_t k = 0; k < at.size(); ++k) square += (at[k] - other[k]) * (at[k] - other[k]);
        const double distance = std::sqrt(square);
        misfit += (distance - d(point, i)) * (distance - d(point, i));
        spread += square;
    }
    return std::sqrt(misfit / spread);
}

// The defaults: similarities, Gower's principal coordinates as the start, the additive constant, two dimensions.
const Job metric_mds_row("Metric MDS, 2,000 nodes, power law", "triples, the decomposition, as many point stresses", 2,
                         [] {
                             tsmat d = saved_network();
                             const double ours = command_seconds("command Metric2Click\nset InputFn = net\nok", 1);
                             // The work of the minimisation depends on the data: the kernel counts it.
                             metric_mds_dissimilarities(d, true);
                             AddAdditiveConstant(d);
                             const MetricMds fit = metric_mds(d, classical_mds_start(d, 2, system_generator));
                             const tsmat start = fit.coordinates;
                             return Measurement{ours, seconds(
                                                          [&] {
                                                              read_plainly("net.##d");
                                                              keep(largest_excess(d));
                                                              keep(SymmetricEigenDecompose(double_centred_squares(d)));
                                                              const std::array<double, 2> at{0.5, -0.5};
                                                              double total = 0;
                                                              for (std::int64_t e = 0; e < fit.evaluations; ++e) {
                                                                  total += point_stress(
                                                                      d, start, static_cast<int>(e % d.nr()) + 1, at);
                                                              }
                                                              keep(total);
                                                          },
                                                          1)};
                         });

}  // namespace
}  // namespace kovalt::bench
