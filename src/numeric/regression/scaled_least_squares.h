#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

// The one solver of the regressions' normal equations, whatever the units of their columns.
//
// Each column is scaled to the length 1 first, so that a column in thousandths or in millions is decided on as one in
// units: what counts is how much of a column the others leave, never its size. The columns are then made orthogonal
// one after another by a Cholesky decomposition that takes the column with the most left next, in double precision.

/// A column whose residual on the columns taken before it keeps no more than this share of its own sum of squares
/// is what they determine; what is left is rounding. In a model with an intercept the sums are about the means.
inline constexpr double determined_share = 1e-10;

class ScaledLeastSquares {
public:
    /// `products`: the sums of the products of the columns (X'X, symmetric), about their means where the model has an
    /// intercept, which the caller then handles. O(p^3).
    explicit ScaledLeastSquares(const tdmat& products);
    /// Of raw sums of products that include a column of ones, `intercept` (from 1): the others are measured from their
    /// means, weighted as in the products, and the intercept takes their part. An `intercept` of 0 is none. Throws
    /// NoConvergence where a product is infinite or not a number, as the decompositions of numeric/linear do.
    /// `constant`, as for about_means.
    ScaledLeastSquares(const tdmat& products, int intercept, const std::vector<bool>& constant = {});
    /// Also drops a column once what is left of it is no more than `vanishing` of the sum of squares that `reference`
    /// gives its column (lengths() of earlier products of the same columns): where the weights of a fit fade away.
    ScaledLeastSquares(const tdmat& products, int intercept, const tevec& reference, double vanishing,
                       const std::vector<bool>& constant = {});

    /// The coefficients for the sums of the products of the columns with the dependent (X'y), made alike. Of the
    /// solutions that fit best the shortest in the columns' scaled units is given, so that columns that the others
    /// determine share their part. O(p^2).
    [[nodiscard]] tevec solve(const tevec& with_dependent) const;

    /// The generalised inverse of the products that leaves out the columns not kept: the coefficients' covariances
    /// up to the error variance. The intercept's is that of the fit without the columns it determines. O(p^3).
    [[nodiscard]] tdmat inverse() const;

    /// Whether each column, from 0, was kept: one that the columns kept before it determine is not, nor a column
    /// that is 0 (or constant, about the means).
    const std::vector<bool>& kept() const { return kept_; }
    /// The number of columns kept, the intercept included.
    int rank() const;
    int columns() const { return static_cast<int>(kept_.size()); }
    /// The length of each column, about the means where there is an intercept.
    const tevec& lengths() const { return scales_; }

private:
    void factor(const tdmat& centred, const tevec& reference = {}, double vanishing = 0);
    /// The coefficients of the centred columns.
    tevec solve_centred(const tevec& with_dependent) const;

    /// Of the centred columns: each one's length, and the kept ones in the order taken.
    tevec scales_;
    std::vector<int> order_;
    /// The inverse of the scaled products of the kept columns, in the order taken.
    tdmat inverse_;
    /// An orthonormal basis, in scaled units, of the changes to the coefficients that leave the fit as it is.
    std::vector<tevec> idle_;
    std::vector<bool> kept_;

    /// The intercept's column, from 1, or 0; its products with each column, over its own.
    int intercept_ = 0;
    tevec means_;
    double cases_ = 0;
};

/// The first column whose cells are all the same number other than 0, from 1, or 0: the constant of a design.
[[nodiscard]] int constant_column(const tsmat& x);

/// Whether each column, from 0, has the same value in every row.
[[nodiscard]] std::vector<bool> constant_columns(const tsmat& x);

/// Raw sums of products about the means that their column of ones `intercept` (from 1) gives them, weighted as in the
/// products; the intercept's row and column, and those of a column that is constant, are 0. `constant` tells which
/// columns are (from 0), as constant_columns does; without it, a column that keeps no more than determined_share of
/// its raw sum of squares about its mean is taken for one, which drops a column whose mean is 1E5 times its spread.
[[nodiscard]] tdmat about_means(const tdmat& products, int intercept, const std::vector<bool>& constant = {});

/// determined_columns of raw products with the column of ones `intercept` (from 1), or none if 0: the columns about
/// their means, the intercept never determined. `constant` as for about_means.
[[nodiscard]] std::vector<bool> determined_in_design(const tdmat& products, int intercept,
                                                     const std::vector<bool>& constant = {});

/// Whether the other columns determine each column, from 0, by the rule above: what is left of its sum of squares
/// once they are partialled out. `products` as for ScaledLeastSquares, about the means where there is an intercept.
/// O(p^4).
[[nodiscard]] std::vector<bool> determined_columns(const tdmat& products);

/// How many columns the products span by the same rule. O(p^3).
[[nodiscard]] int determined_rank(const tdmat& products);

}  // namespace kovalt
