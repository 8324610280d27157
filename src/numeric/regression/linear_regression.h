#pragma once

#include "numeric/linear/math_pack.h"

namespace kovalt {

enum class ConstantTerm { none, added };

/// What cannot be estimated (for want of degrees of freedom, or of variance in the response) is missing.
struct TRegStats {
    double SSE = 0;
    /// About the mean with a constant term, about 0 without.
    double SST = 0;
    double SSR = 0;
    double ResidualVar = missing;
    double R2 = missing;
    double AdjustedR2 = missing;
    /// Cases less estimated coefficients, and cases less one.
    int dfE = 0, dfT = 0;
    double F = missing;
    double FSignificance = missing;
};

struct MulLinFit {
    /// The coefficients, the constant first, and their standard errors.
    TVec b, bse;
    TVec yhat, resid;
    TRegStats regstat;
};

/// The math pack's least squares, by a QR decomposition of the design with column pivoting. The design is decomposed
/// once, in O(n p^2), and each response then costs O(n p). A predictor that is a combination of the others gets the
/// coefficient 0 and the standard error 0.
class MulLinRegress {
public:
    /// A row for each case, a column for each predictor.
    MulLinRegress(const TMtx& predictors, ConstantTerm constant);

    /// The inverse of the design's cross-product matrix.
    const TMtx& ata() const { return ata_; }

    /// These throw Error unless there is one response for each case.
    TVec coefficients(const TVec& y) const;
    MulLinFit RegressTest(const TVec& y) const;

private:
    ConstantTerm constant_;
    TMtx design_;
    /// Maps a response to its coefficients.
    TMtx solver_;
    TMtx ata_;
    int rank_ = 0;
};

}  // namespace kovalt
