#pragma once

#include <array>
#include <cstdint>

#include "base/moments.h"
#include "base/values.h"

namespace kovalt {

// One-pass accumulators. calc() returns the results and changes nothing, so cases may follow it. Not-a-number is
// skipped with the missing values.

/// Neither missing nor not-a-number.
constexpr bool is_valid_case(double x) { return x < 1e37; }

/// Without a case, everything from min to estvar is missing.
struct tstatsrec {
    double min = missing;
    double max = missing;
    double mean = missing;
    /// The sum, the sum of squares and its root: never weighted.
    double tot = missing;
    double ssq = missing;
    double nrm = missing;
    /// The sum of squares about the mean.
    double mcssq = missing;
    /// Of the population.
    double sd = missing;
    double variance = missing;
    /// Of a sample; 0 for a single case.
    double estsd = missing;
    double estvar = missing;

    double n = 0;
    double sumwt = 0;
    std::int64_t nmiss = 0;
    std::int64_t numnegs = 0;
    /// The cases at or above, and at or below, their reference value; and their shares.
    std::int64_t ge = 0;
    std::int64_t le = 0;
    double pge = 0;
    double ple = 0;
    bool whole = true;
    bool binary = true;

    /// From element 1: min, mean, max, tot, sd, variance, ssq, mcssq, nrm, n, nmiss, estsd, estvar, binary, numnegs,
    /// whole, sumwt. The last is always 0.
    std::array<double, 19> asArray() const;
};

class tunivariate {
public:
    void clear() { *this = {}; }

    void addcase(double x) { addcasewt(x, 1); }
    /// Also counts the case against the reference, unless that is missing.
    void addcase(double x, double reference);
    /// A negative weight makes the case a missing one.
    void addcasewt(double x, double wt);
    /// Count cases of the value x in one step; the mean and the sums of squares about it agree with count calls of
    /// addcase up to rounding, the rest exactly.
    void addcases(double x, std::int64_t count);

    tstatsrec calc() const;

private:
    Moments moments_;
    tstatsrec sums_{.min = missing, .max = -1e37, .tot = 0, .ssq = 0};
};

using uestimator = tunivariate;

/// The statistics of a range of numbers.
template <class Range>
tstatsrec statistics_of(const Range& values) {
    tunivariate accumulator;
    for (const auto x : values) accumulator.addcase(x);
    return accumulator.calc();
}

/// Population moments of paired series. Without a case they are 0, and the correlation is missing.
struct tcorrrec {
    double n = 0;
    std::int64_t nmiss = 0;
    double mx = 0;
    double my = 0;
    double vx = 0;
    double vy = 0;
    double sx = 0;
    double sy = 0;
    double cov = 0;
    /// The product-moment correlation; missing when a series is as good as constant.
    double corr = missing;
};

/// The correlation alone, at a fraction of the cost of tbivariate. Its n is the sum of the weights.
class tcorr {
public:
    tcorr() = default;
    /// Pairs with these moments, none missing.
    explicit tcorr(const CoMoments& moments) : moments_(moments) {}

    void clear() { *this = {}; }

    /// Makes no test for missing values, nor do wtdaddcase and freqaddcase.
    void addcase(double x, double y) { moments_.add(x, y); }
    void wtdaddcase(double x, double y, double wt) { moments_.add(x, y, wt); }
    void freqaddcase(double x, double y, std::int64_t frequency) {
        if (frequency > 0) moments_.add(x, y, static_cast<double>(frequency));
    }

    /// Skips and counts a pair with a missing value.
    void addcasena(double x, double y) { add_or_skip(is_valid_case(x) && is_valid_case(y), x, y); }
    /// The same, except that not-a-number enters the moments.
    void addrcase(double x, double y) { add_or_skip(!is_missing(x) && !is_missing(y), x, y); }

    /// A variance below 1E-7 counts as none.
    tcorrrec calc() const { return results(1e-7); }
    /// A standard deviation below 1E-7 counts as none.
    tcorrrec rcalc() const { return results(1e-14); }

private:
    void add_or_skip(bool present, double x, double y) {
        if (present) {
            addcase(x, y);
        } else {
            ++nmiss_;
        }
    }
    tcorrrec results(double least_variance) const;

    CoMoments moments_;
    std::int64_t nmiss_ = 0;
};

/// How two series agree; x is the perceived one and y the true one. A ratio without a denominator is missing.
struct bistatsrec : tcorrrec {
    double wtsum = 0;

    // Never weighted.
    double sumx = 0;
    double sumy = 0;
    double ssqx = 0;
    double ssqy = 0;
    double sxy = 0;
    /// The Euclidean distance.
    double euc = 0;
    /// 2 sxy / (ssqx + ssqy).
    double identity = 0;
    /// The chi-square and G-square statistics, with y as the expected values.
    double chisq = 0;
    double gsq = 0;

    /// The mean absolute difference.
    double absdiff = 0;
    /// The sums of the smaller and of the larger value of each pair, and their ratio.
    double minsum = 0;
    double maxsum = 0;
    double minmax = 0;
    /// The pairs in which both, either, x and y are positive.
    double intersection = 0;
    double either = 0;
    double nperceived = 0;
    double ntrue = 0;
    double jaccard = 0;
    double precision = 0;
    double recall = 0;
    double wtdprecision = 0;
    double wtdrecall = 0;
};

/// Its n counts the pairs, whatever their weights.
class tbivariate {
public:
    void clear() { *this = {}; }

    void addcase(double x, double y) { addcasewt(x, y, 1); }
    /// A negative weight makes the pair a missing one.
    void addcasewt(double x, double y, double wt);

    /// Without a pair, corr and euc are missing and the rest is 0.
    bistatsrec calc() const;

private:
    CoMoments moments_;
    bistatsrec sums_;
};

/// The older analyses' accumulator, to which series without a common case are at distance 0, with a correlation of
/// 1E37: missing, but not the usual code.
class bestimator : public tbivariate {
public:
    bistatsrec calc() const;
};

}  // namespace kovalt
