/*
 * Rescales a matrix in place so that its rows, its columns, both or the whole of it meet a target
 * such as a sum of 1 or a mean of 0. A step runs in two passes: one gathers running sums over the
 * cells that take part, the next rewrites those cells from them. For rows and columns the sums are
 * kept between calls, so statistics() must run before scale() for the same direction. When both
 * dimensions are asked for, the two steps alternate until a check finds the targets met or the
 * iterations run out.
 */
#include "transform/normalize/normalize.h"

#include <cmath>
#include <vector>

namespace kovalt {
namespace {

// Running totals from which each statistic is worked out on demand; with no values added, each
// comes out as missing.
struct Summary {
    int n = 0;
    double sum = 0, squares = 0, maximum = -1e300;

    void add(double x) {
        ++n;
        sum += x;
        squares += x * x;
        maximum = std::max(maximum, x);
    }
    double mean() const { return n ? sum / n : missing; }
    double sd() const {
        if (n == 0) return missing;
        const double m = sum / n;
        // Divides by n, not n - 1: the values 1 and 3 give 10 / 2 - 4 = 1. Rounding can push the
        // difference just below 0, which the max keeps from the root.
        return std::sqrt(std::max(0.0, squares / n - m * m));
    }
    double norm() const { return n ? std::sqrt(squares) : missing; }
    double max() const { return n ? maximum : missing; }
    double total() const { return n ? sum : missing; }
};

class Normalizer {
public:
    Normalizer(tsmat& m, const NormalizeOptions& options) : m_(m), options_(options) {}

    bool takes_part(int i, int j) const {
        return !is_missing(m_(i, j)) && !(i == j && !options_.diagonal_valid && m_.IsSquare());
    }

    void whole() {
        Summary s;
        for (int i = 1; i <= m_.nr(); ++i) {
            for (int j = 1; j <= m_.nc(); ++j) {
                if (takes_part(i, j)) s.add(m_(i, j));
            }
        }
        for (int i = 1; i <= m_.nr(); ++i) {
            for (int j = 1; j <= m_.nc(); ++j) {
                if (takes_part(i, j)) m_(i, j) = whole_value(m_(i, j), s);
            }
        }
    }

    void correspondence() {
        // Totals are taken before any cell changes: a cell of 2 with row sum 4 and column sum 9
        // becomes 2 / 6. Where either sum is not positive the cell stays as it is.
        std::vector<double> r(m_.nr() + 1, 0), c(m_.nc() + 1, 0);
        for (int i = 1; i <= m_.nr(); ++i) {
            for (int j = 1; j <= m_.nc(); ++j) {
                if (!takes_part(i, j)) continue;
                r[i] += m_(i, j);
                c[j] += m_(i, j);
            }
        }
        for (int i = 1; i <= m_.nr(); ++i) {
            for (int j = 1; j <= m_.nc(); ++j) {
                if (takes_part(i, j) && r[i] > 0 && c[j] > 0)
                    m_(i, j) = static_cast<float>(m_(i, j) / std::sqrt(r[i] * c[j]));
            }
        }
    }

    /// The statistic of each row (or column), and whether all meet the target.
    bool statistics(bool rows, double target, double target_sd) {
        const int count = rows ? m_.nr() : m_.nc();
        stats_.assign(count + 1, Summary{});
        for (int i = 1; i <= m_.nr(); ++i) {
            for (int j = 1; j <= m_.nc(); ++j) {
                if (takes_part(i, j)) stats_[rows ? i : j].add(m_(i, j));
            }
        }
        bool converged = true;
        for (int k = 1; k <= count; ++k) {
            const double s = statistic(stats_[k]);
            // The 1e37 bounds pass over statistics that came out as missing, such as that of an
            // empty row, so they do not hold up convergence.
            if (s < 1e37 && target < 1e37 && std::abs(s - target) > options_.tolerance) converged = false;
            if (options_.method == NormalizeMethod::z_score) {
                const double d = stats_[k].sd();
                if (d < 1e37 && std::abs(d - target_sd) > options_.tolerance) converged = false;
            }
        }
        return converged;
    }

    void scale(bool rows, double target, double target_sd) {
        for (int i = 1; i <= m_.nr(); ++i) {
            for (int j = 1; j <= m_.nc(); ++j) {
                if (!takes_part(i, j)) continue;
                const Summary& s = stats_[rows ? i : j];
                m_(i, j) = scaled(m_(i, j), s, target, target_sd);
            }
        }
    }

private:
    double statistic(const Summary& s) const {
        switch (options_.method) {
            case NormalizeMethod::marginal:
            case NormalizeMethod::correspondence: return s.total();
            case NormalizeMethod::mean:
            case NormalizeMethod::z_score: return s.mean();
            case NormalizeMethod::sd: return s.sd();
            case NormalizeMethod::euclidean: return s.norm();
            case NormalizeMethod::maximum: return s.max();
            case NormalizeMethod::sqrt_marginal: return s.n ? std::sqrt(s.sum) : missing;
        }
        return missing;
    }

    // Where the statistic is a divisor, a row 1, 3 with a target sum of 1 becomes 0.25, 0.75. A
    // divisor that is not positive gives missing, and such a cell takes no part in later passes.
    float scaled(float x, const Summary& summary, double t, double u) const {
        const double s = statistic(summary);
        switch (options_.method) {
            case NormalizeMethod::mean: return static_cast<float>(x + t - s);
            case NormalizeMethod::z_score: {
                const double d = summary.sd();
                return d <= 0 ? missing : static_cast<float>((x + t - summary.mean()) * u / d);
            }
            default: return s <= 0 ? missing : static_cast<float>(x * t / s);
        }
    }

    float whole_value(float x, const Summary& s) const {
        switch (options_.method) {
            case NormalizeMethod::marginal: return s.sum == 0 ? missing : static_cast<float>(x * 1.0 / s.sum);
            case NormalizeMethod::mean: return static_cast<float>(x - s.mean());
            case NormalizeMethod::sd: return s.sd() <= 0 ? missing : static_cast<float>(x / s.sd());
            case NormalizeMethod::z_score: return s.sd() <= 0 ? missing : static_cast<float>((x - s.mean()) / s.sd());
            case NormalizeMethod::euclidean: return s.norm() <= 0 ? missing : static_cast<float>(x / s.norm());
            case NormalizeMethod::maximum: return s.max() == 0 ? missing : static_cast<float>(x / s.max());
            default: return x;
        }
    }

    tsmat& m_;
    const NormalizeOptions& options_;
    std::vector<Summary> stats_;
};

}  // namespace

bool normalize(tsmat& m, const NormalizeOptions& options) {
    if (m.IsSquare() && !options.diagonal_valid) {
        for (int i = 1; i <= m.nr(); ++i) m(i, i) = missing;
    }
    Normalizer normalizer(m, options);
    if (options.dimension == NormalizeDimension::matrix) {
        normalizer.whole();
        return true;
    }
    // The divisor uses both margins at once, so rows, columns and both give the same result.
    if (options.method == NormalizeMethod::correspondence) {
        normalizer.correspondence();
        return true;
    }
    const double row_target =
        options.method == NormalizeMethod::mean || options.method == NormalizeMethod::z_score ? 0 : 1;
    // Rows that sum to 1 make a grand total of nr, which the nc columns must share: 3 rows and 6
    // columns give 0.5 each. The factor 1.0 prevents integer division.
    const double column_target =
        options.method == NormalizeMethod::marginal && options.dimension == NormalizeDimension::both
            ? 1.0 * m.nr() / m.nc()
            : row_target;
    constexpr double target_sd = 1;
    switch (options.dimension) {
        case NormalizeDimension::rows:
            // Called for the sums it stores; whether the target is met does not matter in a single
            // pass.
            normalizer.statistics(true, row_target, target_sd);
            normalizer.scale(true, row_target, target_sd);
            return true;
        case NormalizeDimension::columns:
            normalizer.statistics(false, column_target, target_sd);
            normalizer.scale(false, column_target, target_sd);
            return true;
        default: break;
    }
    normalizer.statistics(false, column_target, target_sd);
    normalizer.scale(false, column_target, target_sd);
    for (int iteration = 1; iteration <= options.max_iterations; ++iteration) {
        // The columns were scaled just before, so only the rows need checking here. With no
        // iterations allowed, the first column step is all that is done and the result is false.
        if (normalizer.statistics(true, row_target, target_sd)) return true;
        normalizer.scale(true, row_target, target_sd);
        if (normalizer.statistics(false, column_target, target_sd)) return true;
        normalizer.scale(false, column_target, target_sd);
    }
    return false;
}

}  // namespace kovalt
