/*
 * Reduces least squares to a matrix that maps any response to its coefficients. The constructor
 * builds the design, decomposes it and derives that matrix and the inverse of the cross-products.
 * RegressTest then goes from coefficients to fitted values, residuals and statistics, and last to
 * the standard errors, which need the residual variance.
 */
#include "numeric/regression/linear_regression.h"

#include <Eigen/QR>
#include <libalglib/specialfunctions.h>

#include "core/vector_math.h"
#include "numeric/linear/eigen_views.h"
#include "numeric/linear/row_operations.h"

namespace kovalt {
namespace {

TMtx design_of(const TMtx& predictors, ConstantTerm constant) {
    const int leading = constant == ConstantTerm::added ? 1 : 0;
    // Every cell starts as 1, so the column that the copy below leaves alone is the constant.
    TMtx design(predictors.nr(), leading + predictors.nc(), 1);
    for (int i = 1; i <= design.nr(); ++i) std::ranges::copy(predictors.row(i), design.row(i).begin() + leading);
    return design;
}

// Takes y by value, because centring overwrites it.
double total_sum_of_squares(TVec y, ConstantTerm constant) {
    if (constant == ConstantTerm::added && !y.isempty()) {
        const double mean = getsum(y) / y.n();
        for (double& value : y) value -= mean;
    }
    return dot(y, y);
}

TRegStats model_statistics(const TVec& y, const TVec& residuals, int rank, ConstantTerm constant) {
    TRegStats s{.SSE = dot(residuals, residuals), .SST = total_sum_of_squares(y, constant)};
    s.SSR = s.SST - s.SSE;
    s.dfE = y.n() - rank;
    s.dfT = y.n() - 1;
    if (s.SST > 0) s.R2 = 1 - s.SSE / s.SST;
    if (s.dfE <= 0) return s;
    s.ResidualVar = s.SSE / s.dfE;
    if (!(s.SST > 0)) return s;
    // With SSE 2, SST 10, dfT 9 and dfE 8 this is 1 - 0.2 * 9 / 8 = 0.775, against an R2 of 0.8.
    s.AdjustedR2 = 1 - s.SSE / s.SST * s.dfT / s.dfE;
    const int slopes = rank - (constant == ConstantTerm::added ? 1 : 0);
    const double f = s.SSR / slopes / s.ResidualVar;
    // A design of only a constant has no slopes, and a perfect fit has a residual variance of 0.
    // The quotient is then meaningless or infinite, and F and its significance stay missing.
    if (slopes > 0 && std::isfinite(f)) {
        s.F = std::max(f, 0.0);
        s.FSignificance = alglib::fcdistribution(slopes, s.dfE, s.F);
    }
    return s;
}

}  // namespace

MulLinRegress::MulLinRegress(const TMtx& predictors, ConstantTerm constant)
    : constant_(constant), design_(design_of(predictors, constant)) {
    const int n = design_.nr(), p = design_.nc();
    // Rows beyond the rank stay 0, which is what gives a redundant predictor the coefficient 0.
    Eigen::MatrixXd solver = Eigen::MatrixXd::Zero(p, n);
    if (design_.hasval()) {
        // With columns of unit length, the rank does not depend on the predictors' units.
        const Eigen::VectorXd scales = eigen_view(design_).colwise().norm().transpose().unaryExpr(
            [](double length) { return length > 0 ? 1 / length : 0; });
        Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(eigen_view(design_) * scales.asDiagonal());
        rank_ = static_cast<int>(qr.setThreshold(1e-10).rank());
        const Eigen::MatrixXd q = qr.householderQ() * Eigen::MatrixXd::Identity(n, rank_);
        solver.topRows(rank_) =
            qr.matrixR().topLeftCorner(rank_, rank_).triangularView<Eigen::Upper>().solve(q.transpose());
        // Undoes the pivoting first and the scaling second, since the scales are in the design's
        // column order. The product is evaluated in full before it overwrites the matrix it reads.
        solver = scales.asDiagonal() * (qr.colsPermutation() * solver).eval();
    }
    solver_ = from_eigen(solver);
    // With S = R^-1 Q', S S' is R^-1 R^-T, the inverse of X'X when no column is redundant. A
    // redundant one has a row and a column of 0 here, hence its standard error of 0.
    ata_ = from_eigen(solver * solver.transpose());
}

TVec MulLinRegress::coefficients(const TVec& y) const {
    if (y.n() != design_.nr()) throw Error("The response and the predictors must have the same number of cases.");
    return row_dots(solver_, y);
}

MulLinFit MulLinRegress::RegressTest(const TVec& y) const {
    MulLinFit fit{.b = coefficients(y), .bse = TVec(design_.nc(), missing), .resid = y};
    fit.yhat = row_dots(design_, fit.b);
    // The residuals start as a copy of y, from which the fitted values are subtracted in place.
    add_multiple(fit.resid, -1, fit.yhat);
    fit.regstat = model_statistics(y, fit.resid, rank_, constant_);
    if (fit.regstat.dfE > 0) {
        for (int j = 1; j <= fit.b.n(); ++j) fit.bse[j] = std::sqrt(ata_(j, j) * fit.regstat.ResidualVar);
    }
    return fit;
}

}  // namespace kovalt
