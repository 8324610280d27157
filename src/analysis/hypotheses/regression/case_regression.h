#pragma once

#include <span>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// Least squares of a dependent on independents and a constant, over the cases added in which nothing is missing.
class tregression {
public:
    /// Room for `cases` cases of `variables` independents; forgets earlier cases.
    void setup(int cases, int variables);
    /// The case's number.
    int addcase(double y, std::span<const float> x);
    void addvarnames(const tstrvec& names) { varnames = names; }

    /// R-square, missing for a constant dependent; `beta` receives the constant and then the coefficients. Directions
    /// in which the cases do not vary are dropped. O(cases x variables^2).
    double run(tevec& beta);

    int n = 0;
    int nx = 0;
    /// The complete cases of the last run.
    int nobs = 0;
    double rsqr = missing;
    tstrvec varnames;

private:
    std::vector<std::vector<float>> cases_;
};

}  // namespace kovalt
