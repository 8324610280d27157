/*
 * Gathers running sums case by case and turns them into finished statistics on request. Each
 * accumulator pairs a moments object, for means and deviations, with a record of plain sums;
 * calc() copies that record and completes the copy, so the running sums stay usable. The paired
 * accumulators share set_moments for means, variances and correlation.
 */
#include "base/statistics.h"

#include <algorithm>
#include <cmath>

#include "base/arithmetic.h"

namespace kovalt {
namespace {

double root_or_zero(double x) { return x <= 0 ? 0 : std::sqrt(x); }
double ratio_if(bool defined, double numerator, double denominator) {
    return defined ? numerator / denominator : missing;
}

void set_moments(tcorrrec& r, const CoMoments& moments, double least_variance) {
    // With no weight the record keeps its initial zeros and missing correlation, and nothing is
    // divided by 0.
    if (moments.x.weight == 0) return;
    r.mx = moments.x.mean;
    r.my = moments.y.mean;
    r.vx = moments.x.variance();
    r.vy = moments.y.variance();
    r.sx = root_or_zero(r.vx);
    r.sy = root_or_zero(r.vy);
    r.cov = moments.codeviation / moments.x.weight;
    // The threshold also keeps a product of zero deviations out of the denominator.
    r.corr = r.vx < least_variance || r.vy < least_variance ? missing : r.cov / (r.sx * r.sy);
}

}  // namespace

std::array<double, 19> tstatsrec::asArray() const {
    const auto real = [](std::int64_t count) { return static_cast<double>(count); };
    return {0,           min,   mean,   max,          tot,           sd,          variance, ssq, mcssq, nrm, n,
            real(nmiss), estsd, estvar, real(binary), real(numnegs), real(whole), sumwt,    0};
}

void tunivariate::addcase(double x, double reference) {
    addcase(x);
    // The first call has already counted x, as a case or as missing; this test only decides
    // whether it is compared too.
    if (!is_valid_case(x) || !is_valid_case(reference)) return;
    sums_.ge += x >= reference;
    sums_.le += x <= reference;
}

void tunivariate::addcasewt(double x, double wt) {
    if (!is_valid_case(x) || wt < 0) {
        ++sums_.nmiss;
        return;
    }
    moments_.add(x, wt);
    sums_.n += 1;
    sums_.tot += x;
    sums_.ssq += x * x;
    sums_.min = std::min(sums_.min, x);
    sums_.max = std::max(sums_.max, x);
    sums_.numnegs += x < 0;
    sums_.binary = sums_.binary && (x == 0 || x == 1);
    // Relies on binary being updated just before: while every value is 0 or 1 the whole-number
    // test can be skipped, and a first 0.5 clears binary and so is tested here.
    sums_.whole = sums_.whole && (sums_.binary || IsWholeNumber(x));
}

void tunivariate::addcases(double x, std::int64_t count) {
    if (count <= 0) return;
    if (!is_valid_case(x)) {
        sums_.nmiss += count;
        return;
    }
    const auto cases = static_cast<double>(count);
    moments_.merge(x, cases);
    sums_.n += cases;
    sums_.tot += x * cases;
    sums_.ssq += x * x * cases;
    sums_.min = std::min(sums_.min, x);
    sums_.max = std::max(sums_.max, x);
    if (x < 0) sums_.numnegs += count;
    sums_.binary = sums_.binary && (x == 0 || x == 1);
    sums_.whole = sums_.whole && (sums_.binary || IsWholeNumber(x));
}

tstatsrec tunivariate::calc() const {
    // A fresh record, because sums_ still holds its starting values, such as a maximum of -1e37,
    // which must not pass for results.
    if (sums_.n == 0) return {.nmiss = sums_.nmiss};
    tstatsrec r = sums_;
    r.nrm = std::sqrt(r.ssq);
    r.sumwt = moments_.weight;
    r.mean = moments_.mean;
    r.mcssq = moments_.mcssq;
    r.variance = r.estvar = 0;
    // Cases that all weigh 0 leave the variances and shares at 0.
    if (r.sumwt > 0) {
        r.pge = static_cast<double>(r.ge) / r.sumwt;
        r.ple = static_cast<double>(r.le) / r.sumwt;
        r.variance = moments_.variance();
        // The divisor scales n - 1 by the average weight. For 1, 2 and 3 with weight 1, mcssq is 2
        // and the divisor 2 * 3 / 3 = 2, which gives 1.
        if (r.n > 1) r.estvar = r.mcssq / ((r.n - 1) * r.sumwt / r.n);
    }
    r.sd = root_or_zero(r.variance);
    r.estsd = root_or_zero(r.estvar);
    return r;
}

tcorrrec tcorr::results(double least_variance) const {
    tcorrrec r{.n = moments_.x.weight, .nmiss = nmiss_};
    set_moments(r, moments_, least_variance);
    if (r.n < 1) r.corr = missing;
    return r;
}

void tbivariate::addcasewt(double x, double y, double wt) {
    bistatsrec& s = sums_;
    if (!is_valid_case(x) || !is_valid_case(y) || wt < 0) {
        ++s.nmiss;
        return;
    }
    moments_.add(x, y, wt);
    // Counts pairs, not weight; set_moments leaves n alone, so the count survives into the result.
    s.n += 1;
    s.sumx += x;
    s.sumy += y;
    s.ssqx += x * x;
    s.ssqy += y * y;
    s.sxy += x * y;
    s.euc += (x - y) * (x - y);
    s.absdiff += wt * std::abs(x - y);
    s.minsum += wt * std::min(x, y);
    s.maxsum += wt * std::max(x, y);
    if (x > 0 && y > 0) s.intersection += wt;
    if (x > 0 || y > 0) s.either += wt;
    if (x > 0) s.nperceived += wt;
    if (y > 0) s.ntrue += wt;
    // Equal values would add 0 to both sums, and y > 0 keeps the divisions defined. The pair x =
    // 3, y = 2 adds 1 / 2 to chisq and 3 ln 1.5 to gsq, which calc() doubles.
    if (y > 0 && x != y) {
        s.chisq += (x - y) * (x - y) / y;
        if (x > 0) s.gsq += x * std::log(x / y);
    }
}

bistatsrec tbivariate::calc() const {
    bistatsrec r = sums_;
    // Until here euc holds the sum of squared differences, as absdiff below holds a weighted sum
    // until it is divided.
    r.euc = r.n < 1 ? missing : std::sqrt(r.euc);
    if (r.n < 1) return r;
    set_moments(r, moments_, 1e-7);
    r.wtsum = moments_.x.weight;
    r.gsq *= 2;
    r.absdiff = ratio_if(r.wtsum > 0, r.absdiff, r.wtsum);
    r.identity = ratio_if(r.ssqx + r.ssqy >= 1e-7, 2 * r.sxy, r.ssqx + r.ssqy);
    r.jaccard = ratio_if(IsNonZero(r.either), r.intersection, r.either);
    r.minmax = ratio_if(IsNonZero(r.maxsum), r.minsum, r.maxsum);
    r.precision = ratio_if(r.nperceived > 0, r.intersection, r.nperceived);
    r.recall = ratio_if(r.ntrue > 0, r.intersection, r.ntrue);
    r.wtdprecision = ratio_if(r.sumx > 0, r.minsum, r.sumx);
    r.wtdrecall = ratio_if(r.sumy > 0, r.minsum, r.sumy);
    return r;
}

bistatsrec bestimator::calc() const {
    // The base function is not virtual, so a call through a tbivariate reference gets the base's
    // missing values instead of these.
    bistatsrec r = tbivariate::calc();
    if (r.n < 1) {
        r.euc = 0;
        r.corr = 1e37;
    }
    return r;
}

}  // namespace kovalt
