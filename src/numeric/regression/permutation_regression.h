#pragma once

#include <span>

#include "numeric/regression/linear_regression.h"

// Least squares over cases collected one at a time, with a permutation test of each coefficient. These classes share
// their name with the case regression of the node-level tests, and so live in a namespace of their own.

namespace kovalt::ols {

/// Every solver gives the same least-squares fit here; the choice is kept for callers that name one.
enum class TRegSolveMethod { regSolveLQR, regSolveSVD, regSolveLU };

/// Collects cases, drops those with a missing value, and fits by the math pack's MulLinRegress. Vectors and matrices
/// are indexed from 1: with the constant in the model, b[1] is the constant and the predictors follow in column order.
class tregression {
public:
    explicit tregression(TRegSolveMethod meth = TRegSolveMethod::regSolveLQR) : method(meth) {}

    /// Room for nr cases of nc predictors. Needed before the first addcase, and again after a calc that dropped cases.
    void setcapacities(int nr, int nc);
    /// Forgets the cases; the sizes and contents of `a` and `y` stay.
    void clear() {
        caseid = 0;
        ncase = 0;
    }
    /// A case whose response is yval and whose predictors are x[firstx..lastx] (x from 1), stored in design columns
    /// firsta onward. False, with the case dropped, if a value is missing.
    bool addcase(double yval, std::span<const float> x, int firstx, int lastx, int firsta);
    /// Starts a case and stores its value in design column j.
    void addx(int j, double xval);
    /// Column j of every case becomes 1.
    void addconst(int j);

    /// Fits the accepted cases, with the fitted values, residuals, standard errors, t statistics and model statistics
    /// or only the coefficients. A coefficient without a standard error gets the t statistic 1E38. O(n p^2).
    void calc(bool withstats);

    /// Takes reg's results and cases: y, b, yhat, resid, bse, t, a, ata, regstat, ncase, caseid, nvar and method;
    /// not mtxconst or w.
    void partialcopy(const tregression& reg);

    TVec y, b, yhat, w, resid, bse, t;
    /// A row for each case and a column for each predictor; never a constant column.
    TMtx a;
    /// The inverse cross-product matrix of the fitted design, the constant's column included.
    TMtx ata;
    TRegStats regstat;
    /// The last accepted case, from 1; 0 for none.
    int caseid = 0;
    int ncase = 0;
    int nvar = 0;
    TRegSolveMethod method;
    bool mtxconst = false;

protected:
    ConstantTerm constant() const { return mtxconst ? ConstantTerm::added : ConstantTerm::none; }
    /// The t statistics of a fit.
    static TVec t_statistics(const MulLinFit& fit);
};

/// A regression whose coefficients are also tested by permuting the response.
class typermregression : public tregression {
public:
    typermregression() : tregression(TRegSolveMethod::regSolveLQR) {}

    /// After calc(true) on the observed data: for each coefficient, the share of the maxit arrangements of the response
    /// (the observed one and maxit - 1 permutations) whose t statistic is at least as extreme as the observed one, in
    /// its direction (downwards for a negative t). Each permutation takes its seed from the system generator. The
    /// design is decomposed once and each refit costs O(n p); the observed results stay in place.
    void getsignificance();

    /// Not read by the test.
    int seed = 0;
    int maxit = 5000;
    TVec sig;
};

}  // namespace kovalt::ols
