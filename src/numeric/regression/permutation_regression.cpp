/*
 * Gathers cases row by row into a design and a response, fits them by least squares, and judges
 * each coefficient by refitting shuffled responses. caseid is the shared cursor: the adding
 * methods advance it, and calc takes it as the number of cases. getsignificance compares refits
 * with the t, nvar, a and y that calc(true) leaves behind, so it has to come last.
 */
#include "numeric/regression/permutation_regression.h"

#include "numeric/significance/permutation_test.h"

namespace kovalt::ols {
namespace {

// Cannot be mistaken for a real t: t_statistics divides only when se exceeds 1e-12 of the
// coefficient, so a computed t stays below 1e12 in size.
constexpr double missing_t = 1e38;

}  // namespace

void tregression::setcapacities(int nr, int nc) {
    a = TMtx(nr, nc);
    y = TVec(nr);
}

bool tregression::addcase(double yval, std::span<const float> x, int firstx, int lastx, int firsta) {
    // Written as a negation so that NaN, for which every comparison is false, is rejected along
    // with values from 1e37 up.
    if (!(yval < 1e37)) return false;
    if (caseid >= y.n()) throw Error("The regression has room for no more cases.");
    // Checked in full before caseid moves, so a rejected case leaves no partly filled row.
    for (int i = firstx; i <= lastx; ++i) {
        if (!(x[i - 1] < 1e37)) return false;
    }
    ++caseid;
    y[caseid] = yval;
    // firsta counts design columns from 0: with firstx 3, lastx 4 and firsta 0, x[2] and x[3] land
    // in columns 1 and 2 of a.
    for (int i = firstx; i <= lastx; ++i) a.fput(caseid, firsta + (i - firstx) + 1, x[i - 1]);
    return true;
}

void tregression::addx(int j, double xval) {
    ++caseid;
    a.fput(caseid, j + 1, xval);
}

void tregression::addconst(int j) {
    for (int i = 1; i <= a.nr(); ++i) a.fput(i, j + 1, 1);
}

TVec tregression::t_statistics(const MulLinFit& fit) {
    TVec statistics(fit.b.n());
    // A standard error that is only the rounding of a perfect fit counts as none.
    for (int j = 1; j <= fit.b.n(); ++j) {
        const double se = fit.bse[j];
        statistics[j] = se > 1e-12 * std::abs(fit.b[j]) && se > 0 && se < 1e37 ? fit.b[j] / se : missing_t;
    }
    return statistics;
}

void tregression::calc(bool withstats) {
    ncase = caseid;
    // The fit takes every row of a as a case, so rows reserved but not filled must go first.
    if (ncase != a.nr()) {
        TMtx kept(ncase, a.nc());
        for (int i = 1; i <= ncase; ++i) std::ranges::copy(a.row(i), kept.row(i).begin());
        a = std::move(kept);
        TVec responses(ncase);
        for (int i = 1; i <= ncase; ++i) responses[i] = y[i];
        y = std::move(responses);
    }
    const MulLinRegress regression(a, constant());
    if (withstats) {
        MulLinFit fit = regression.RegressTest(y);
        b = std::move(fit.b);
        bse = std::move(fit.bse);
        yhat = std::move(fit.yhat);
        resid = std::move(fit.resid);
        regstat = fit.regstat;
        ata = regression.ata();
        t = t_statistics({.b = b, .bse = bse});
    } else {
        // Here bse, t, yhat and resid keep whatever an earlier fit left in them.
        b = regression.coefficients(y);
    }
    nvar = b.n();
}

void tregression::partialcopy(const tregression& reg) {
    y = reg.y;
    b = reg.b;
    yhat = reg.yhat;
    resid = reg.resid;
    bse = reg.bse;
    t = reg.t;
    a = reg.a;
    ata = reg.ata;
    regstat = reg.regstat;
    ncase = reg.ncase;
    caseid = reg.caseid;
    nvar = reg.nvar;
    method = reg.method;
}

void typermregression::getsignificance() {
    const MulLinRegress regression(a, constant());
    TVec positions(y.n());
    for (int i = 1; i <= y.n(); ++i) positions[i] = i;
    // Each arrangement is drawn afresh from the observed order, as PermuteVec would draw one of y itself.
    const auto shuffle = [&](tivec& p) {
        // Shuffling positions instead of y leaves the observed response untouched for the next
        // draw.
        const TVec drawn = PermuteVec(positions, 0);
        for (int i = 1; i <= p.n(); ++i) p[i] = static_cast<int>(drawn[i]);
    };
    std::vector<int> counts(static_cast<std::size_t>(nvar), 0);
    TVec permuted(y.n());
    for_each_permutation(y.n(), {.count = std::max(maxit - 1, 0)}, shuffle, [&](const tivec& p) {
        for (int i = 1; i <= y.n(); ++i) permuted[i] = y[p[i]];
        const TVec refit = t_statistics(regression.RegressTest(permuted));
        for (int j = 1; j <= nvar; ++j) {
            // Ties count as extreme: for an observed t of -2.1, a refit of -2.1 or lower adds one.
            if (t[j] < 0 ? refit[j] <= t[j] : refit[j] >= t[j]) ++counts[j - 1];
        }
    });
    // The observed arrangement is one of the maxit, so no significance is 0.
    sig = TVec(nvar, missing);
    if (maxit < 1) return;
    // With maxit 5000 and 49 refits as extreme, this gives 50 / 5000 = 0.01.
    for (int j = 1; j <= nvar; ++j) sig[j] = (counts[j - 1] + 1) / static_cast<double>(maxit);
}

}  // namespace kovalt::ols
