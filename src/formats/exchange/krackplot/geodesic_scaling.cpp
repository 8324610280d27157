/*
 * Lays out a network in the plane from its geodesic distances. The distances give a start by
 * triangulation, and a gradient descent then improves it, keeping the configuration of lowest
 * stress. Matrices and start points count nodes from 1, while the descent's coordinate and
 * gradient arrays count from 0, so node i stands at i - 1 there.
 */
#include "formats/exchange/krackplot/geodesic_scaling.h"

#include <cmath>
#include <vector>

#include "graph/distances.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

using GeodesicMatrix = DenseMatrix<int>;

struct Point {
    double x = 0;
    double y = 0;
};

// Point 0 is unused. For three mutually tied nodes, p = 1 and q = 2 lie at x = 0 and 1; node 3 has
// detour 1 + 1 - 1 = 1, so x = 1 - 1/2 = 0.5 and y = sqrt(0.75). The final shift by half the span
// puts p and q at -0.5 and 0.5.
std::vector<Point> start_configuration(const GeodesicMatrix& d) {
    const int n = d.nr();
    std::vector<Point> points(n + 1);
    if (n < 2) return points;
    int p = 1, q = 2;
    double farthest = -1e37;
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            if (d(i, j) > farthest) farthest = d(i, j), p = i, q = j;
        }
    }
    const double span = d(p, q);
    points[q] = {span, 0};
    if (n >= 3) {
        int a = 1;
        double detour = -1e37;
        for (int i = 1; i <= n; ++i) {
            if (i == p || i == q) continue;
            const double c = d(i, p) + d(i, q) - span;
            if (c > detour) detour = c, a = i;
        }
        const double pa = d(p, a);
        points[a].x = pa - detour / 2;
        points[a].y = std::sqrt(std::abs(pa * pa - points[a].x * points[a].x));
        for (int i = 1; i <= n; ++i) {
            if (i == p || i == q || i == a) continue;
            const double pi = d(p, i), qi = d(q, i), ai = d(a, i);
            Point& point = points[i];
            point.x = (pi * pi - qi * qi + span * span) / (2 * span);
            point.y = std::sqrt(std::abs(pi * pi - point.x * point.x));
            const double dx = point.x - points[a].x;
            // The right side is the squared distance from a to the foot of this point on the x
            // axis. A node farther from a than that belongs on the other side of the axis.
            if (ai * ai > dx * dx + points[a].y * points[a].y) point.y = -point.y;
        }
    }
    for (Point& point : points) point.x -= span / 2;
    return points;
}

/// Coordinates are kept in single precision between steps; sums run in double.
struct Configuration {
    std::vector<float> x, y;

    explicit Configuration(const std::vector<Point>& points) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            x.push_back(static_cast<float>(points[i].x));
            y.push_back(static_cast<float>(points[i].y));
        }
    }
};

void descend(const GeodesicMatrix& d, Configuration& best_configuration) {
    const int n = d.nr();
    constexpr double step = 0.1, tolerance = 0.001, tiny = 1e-7;
    const int steps = n <= 50 ? 50 : 25;
    std::vector<double> gx(n), gy(n);
    Configuration trial = best_configuration;
    // The gradients start at zero, so the first trial is the start itself, and this huge value
    // makes it the first best.
    double best = 1e37;
    for (int iteration = 1;; ++iteration) {
        for (int i = 0; i < n; ++i) {
            trial.x[i] = static_cast<float>(best_configuration.x[i] + step * gx[i]);
            trial.y[i] = static_cast<float>(best_configuration.y[i] + step * gy[i]);
        }
        std::ranges::fill(gx, 0.0);
        std::ranges::fill(gy, 0.0);
        double sum_t = 0, sum_misfit = 0;
        for (int i = 0; i < n; ++i) {
            checkpoint();
            const std::span<const int> to = d.row(i + 1);
            const double xi = trial.x[i], yi = trial.y[i];
            for (int j = i + 1; j < n; ++j) {
                const double delta = to[j];
                const double dx = trial.x[j] - xi, dy = trial.y[j] - yi;
                double t = std::abs(dx) + std::abs(dy);
                sum_t += t;
                sum_misfit += (t - delta) * (t - delta);
                // Coinciding nodes have no direction to part in, and the ratio below would divide
                // by zero. They are pushed apart along the diagonal as if 0.001 away: with delta
                // 2, e is 1.999.
                if (t < tiny && delta > 0) {
                    const double e = (delta / 0.001 - 1) * 0.001;
                    gx[i] -= e, gy[i] -= e;
                    gx[j] += e, gy[j] += e;
                } else {
                    // Only pairs with a target distance of zero or less get here with so small a
                    // t; the substitute keeps the division finite.
                    if (t < tiny) t = 0.01;
                    // Positive when the pair is too close, which drives both nodes apart, and
                    // negative when it is too far. With delta 2 and t 1 along x the ratio is 1, so
                    // a step of 0.1 moves each node by 0.1 and t becomes 1.2.
                    const double ratio = delta / t - 1;
                    gx[i] -= ratio * dx, gy[i] -= ratio * dy;
                    gx[j] += ratio * dx, gy[j] += ratio * dy;
                }
            }
        }
        const double stress = std::sqrt(sum_misfit / sum_t);
        const double change = stress - best;
        if (change < 0) {
            best_configuration = trial;
            best = stress;
        }
        if (iteration >= steps || std::abs(change) < tolerance) return;
    }
}

}  // namespace

tsmat MdsCoordinatesFromNetwork(const tsmat& network) {
    const int n = network.nr();
    GeodesicMatrix d;
    {
        const Waiting waiting("Calculating ...", Gauge::hidden);
        d = getdistances(Graph(network).symmetrized()).d;
    }
    Configuration configuration(start_configuration(d));
    // Two nodes already lie exactly their distance apart, so there is nothing to improve.
    if (n >= 3) descend(d, configuration);
    tsmat coordinates(n, 2);
    for (int i = 1; i <= n; ++i) coordinates(i, 1) = configuration.x[i - 1], coordinates(i, 2) = configuration.y[i - 1];
    return coordinates;
}

}  // namespace kovalt
