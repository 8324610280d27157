/*
 * Turns uniform draws into deviates of other distributions, and computes the log gamma and
 * incomplete beta values behind some of them and behind the z probability. The gamma, Poisson and
 * binomial deviates choose a method by the size of their parameters: small cases count or multiply
 * uniforms, larger ones reject candidates from a Cauchy curve. Rejection uses a varying number of
 * uniforms, so one call shifts what later calls on the same generator receive. The spare normal
 * deviate is the only state kept here.
 */
#include "numeric/random/distributions.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/user.h"

namespace kovalt {
namespace {

/// The second deviate of NormalDeviate's last pair, which its next call returns.
std::optional<double> spare;

// A uniform draw can be exactly 0, whose logarithm is infinite, so such a draw is replaced by the
// next one.
double nonzero_uniform(Seed& seed) {
    for (;;) {
        if (const double u = uniform_deviate(seed); u != 0) return u;
    }
}

struct Point {
    double x;
    double y;

    double squared_radius() const { return x * x + y * y; }
};

/// Uniform on the square from -1 to 1.
Point point_in_square(Seed& seed) {
    const double x = 2 * uniform_deviate(seed) - 1;
    return {x, 2 * uniform_deviate(seed) - 1};
}

/// A count below `limit` by rejection from a Cauchy curve of the given centre and scale, raised by `height`.
template <class LogProbability>
double count_by_rejection(double centre, double scale, double height, double limit, LogProbability log_probability,
                          Seed& seed) {
    constexpr double pi = 3.141592654;  // Ten digits, as the streams require.
    for (;;) {
        const double angle = pi * uniform_deviate(seed);
        // The tangent of a uniform angle is a Cauchy deviate.
        const double y = std::sin(angle) / std::cos(angle);
        const double x = scale * y + centre;
        // Checked before truncation, since -0.5 would truncate to a valid 0. With a limit of n + 1
        // = 31, x = 30.9 still gives the count 30.
        if (x < 0 || x >= limit) continue;
        const double count = std::trunc(x);
        // The factor 1 + y * y cancels the Cauchy density, leaving the wanted probability relative
        // to the raised curve.
        if (uniform_deviate(seed) <= height * (1 + y * y) * std::exp(log_probability(count))) return count;
    }
}

// The order must be above 1, because the acceptance test divides by the mode.
double gamma_by_rejection(int order, Seed& seed) {
    const double mode = order - 1;
    const double scale = std::sqrt(2 * mode + 1);
    for (;;) {
        const Point point = point_in_square(seed);
        if (point.squared_radius() > 1) continue;
        // Inside the unit circle the ratio of the coordinates is the tangent of a uniform angle,
        // so no sine or cosine is needed.
        const double y = point.y / point.x;
        const double x = scale * y + mode;
        if (x <= 0) continue;
        if ((1 + y * y) * std::exp(mode * std::log(x / mode) - scale * y) >= uniform_deviate(seed)) return x;
    }
}

/// For p up to a half.
double rarer_outcomes(double p, int n, Seed& seed) {
    // Below 25 trials each one is drawn. With more trials but a mean below 1 the count is drawn as
    // a Poisson count capped at n: for n = 30 and p = 0.02 the threshold is exp(-0.6) = 0.549, so
    // a first draw of 0.5 gives 0. Otherwise it comes from rejection.
    const double mean = n * p;
    if (n < 25) {
        int count = 0;
        for (int trial = 0; trial < n; ++trial) count += p > uniform_deviate(seed);
        return count;
    }
    if (mean < 1) {
        // Up to n + 1 draws: the stream after the deviate depends on that count.
        const double threshold = std::exp(-mean);
        double product = 1;
        for (int count = 0; count <= n; ++count) {
            product *= uniform_deviate(seed);
            if (product < threshold) return count;
        }
        return n;
    }
    const double log_arrangements = LogGamma(n + 1.0);
    const auto log_probability = [&](double k) {
        return log_arrangements - LogGamma(k + 1) - LogGamma(n - k + 1) + k * std::log(p) + (n - k) * std::log(1 - p);
    };
    const double scale = std::sqrt(2 * mean * (1 - p));
    return count_by_rejection(mean, scale, 1.2 * scale, n + 1.0, log_probability, seed);
}

}  // namespace

double LogGamma(double x) {
    double z = x - 1;
    const double shifted = z + 5.5;
    // Must be computed before the loop, which advances z: the series divides by x, x + 1 and so on
    // up to x + 5.
    const double leading = (z + 0.5) * std::log(shifted) - shifted;
    double series = 1;
    for (const double c : {76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003, -0.00000536382}) {
        series += c / ++z;
    }
    return leading + std::log(2.50662827465 * series);
}

double BetaContinuedFraction(double a, double b, double x) {
    struct Convergent {
        double numerator;
        double denominator;
    };
    const auto following = [](Convergent last, double term, Convergent before) {
        return Convergent{last.numerator + term * before.numerator, last.denominator + term * before.denominator};
    };
    Convergent before{1, 1};
    Convergent last{1, 1 - (a + b) * x / (a + 1)};
    for (int m = 1; m <= 100; ++m) {
        const double middle = a + 2 * m;
        const Convergent even = following(last, m * (b - m) * x / ((middle - 1) * middle), before);
        const Convergent odd = following(even, -(a + m) * (a + b + m) * x / (middle * (middle + 1)), last);
        const double former = last.numerator;
        // Both convergents are divided by the same number, which leaves the recurrence intact,
        // keeps the terms from overflowing and makes last.numerator the value of the fraction
        // itself.
        before = {even.numerator / odd.denominator, even.denominator / odd.denominator};
        last = {odd.numerator / odd.denominator, 1};
        if (std::abs(last.numerator - former) < 3e-7 * std::abs(last.numerator)) return last.numerator;
    }
    ErrorMessage("Error in BETACF - a or b too big, or itmax too small");
    return last.numerator;
}

double TwoTailedZProbability(double z) {
    if (std::isnan(z)) return z;
    constexpr double a = 500;
    constexpr double b = 0.5;
    const double x = 2 * a / (z * z + 2 * a);
    // An infinite z gives x = 0 and a z of 0 gives x = 1; there the probability equals x, and one
    // of the logarithms below would be infinite.
    if (x == 0 || x == 1) return x;
    const double front = std::exp(LogGamma(a + b) - LogGamma(a) - LogGamma(b) + a * std::log(x) + b * std::log(1 - x));
    // The fraction converges fast only below this bound, so above it the mirrored form is used.
    // For z = 2, x = 1000 / 1004 = 0.9960 lies below 501 / 502.5 = 0.9970; for z = 1, x = 0.9990
    // lies above it.
    if (x < (a + 1) / (a + b + 2)) return front * BetaContinuedFraction(a, b, x) / a;
    return 1 - front * BetaContinuedFraction(b, a, 1 - x) / b;
}

double ExponentialDeviate(Seed& seed) { return -std::log(nonzero_uniform(seed)); }

void forget_saved_deviate() { spare.reset(); }

double NormalDeviate(Seed& seed) {
    // The exchange empties the spare before the seed is looked at, so a restart also discards a
    // deviate of the old stream.
    if (const auto saved = std::exchange(spare, std::nullopt); saved && !seed.restarts()) return *saved;
    for (;;) {
        const Point point = point_in_square(seed);
        const double r = point.squared_radius();
        // Points outside the circle are not uniform in angle, and r = 0 would divide by zero.
        if (r >= 1 || r == 0) continue;
        const double factor = std::sqrt(-2 * std::log(r) / r);
        spare = point.x * factor;
        return point.y * factor;
    }
}

double GammaDeviate(int order, Seed& seed) {
    if (order < 1) {
        ErrorMessage("Error in routine GAMDEV");
        return 0;
    }
    if (order >= 6) return gamma_by_rejection(order, seed);
    double product = 1;
    for (int event = 0; event < order; ++event) product *= nonzero_uniform(seed);
    // The sum of exponential waiting times is minus the logarithm of the product: draws of 0.5,
    // 0.4 and 0.5 give -ln 0.1 = 2.303 for order 3.
    return -std::log(product);
}

double PoissonDeviate(double mean, Seed& seed) {
    if (!(mean < HUGE_VAL)) return mean;  // no count could be accepted for an infinite mean or not-a-number
    if (mean < 12) {
        const double threshold = std::exp(-mean);
        int count = 0;
        // For a mean of 2 the threshold is 0.135; draws of 0.6, 0.5 and 0.3 give products 0.6, 0.3
        // and 0.09, hence a count of 2.
        for (double product = uniform_deviate(seed); product > threshold; ++count) product *= uniform_deviate(seed);
        return count;
    }
    const double log_mean = std::log(mean);
    // Probabilities are taken relative to the one at the mean, so a fixed height of 0.9 serves
    // here, whereas the binomial case scales its height with the curve's width.
    const double at_mean = mean * log_mean - LogGamma(mean + 1);
    const auto log_relative_probability = [&](double k) { return k * log_mean - LogGamma(k + 1) - at_mean; };
    return count_by_rejection(mean, std::sqrt(2 * mean), 0.9, HUGE_VAL, log_relative_probability, seed);
}

double BinomialDeviate(double p, int n, Seed& seed) {
    if (std::isnan(p)) return p;
    // Above a half the failures are drawn instead: for p = 0.8 and n = 10, 3 failures at 0.2
    // return 7.
    return p <= 0.5 ? rarer_outcomes(p, n, seed) : n - rarer_outcomes(1 - p, n, seed);
}

}  // namespace kovalt
