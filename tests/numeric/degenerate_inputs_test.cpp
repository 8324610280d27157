/*
 * Drives the numeric kernels through nine small matrices that break common assumptions about
 * shape, rank and finiteness. Each kernel, or group of related ones, runs in a lambda handed to
 * ends_cleanly, which accepts a normal return or an Error and ignores the numbers produced. The
 * checks are therefore about how calls end, and correctness of values has to be tested elsewhere.
 * Two kernels that take no matrix get their empty input after the loop, and there the results are
 * checked.
 */
#include "base/random.h"
#include "core/submatrix.h"
#include "core/transpose.h"
#include "numeric/linear/general_eigen.h"
#include "numeric/linear/inversion.h"
#include "numeric/linear/math_pack.h"
#include "numeric/linear/nonsymmetric_eigenvalues.h"
#include "numeric/linear/power_iteration.h"
#include "numeric/linear/products.h"
#include "numeric/linear/singular_vectors.h"
#include "numeric/linear/svd_solve.h"
#include "numeric/linear/symmetric_eigen.h"
#include "numeric/regression/least_squares.h"
#include "numeric/regression/linear_regression.h"
#include "numeric/regression/logistic_regression.h"
#include "numeric/scaling/factor_rotation.h"
#include "numeric/scaling/metric_scaling.h"
#include "numeric/scaling/minimum_residual.h"
#include "numeric/significance/qap.h"
#include "numeric/similarity/correlations.h"
#include "numeric/simplex.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "numeric/statistics/frequencies.h"
#include "support/algebra.h"
#include "support/sandbox.h"

// Every kernel meets empty, one-node, disconnected, singular, all-missing and non-finite matrices with a result or an
// Error.

namespace kovalt::test {
namespace {

using DegenerateInputs = Sandbox;

// Catches Error alone: an exception of another type leaves the function and fails the test. Calls
// sharing one lambda run in sequence, so an Error from the first skips the rest for that input; a
// kernel that must meet every input on its own needs its own call.
template <class Run>
void ends_cleanly(const char* what, const tsmat& m, Run run) {
    // Names the kernel and the shape in failure output, since the loop repeats the same calls for
    // each input.
    SCOPED_TRACE(testing::Message() << what << " on " << m.nr() << " x " << m.nc());
    try {
        run(m);
    } catch (const Error&) {
    }
}

TEST_F(DegenerateInputs, EndWithAResultOrAClearFailure) {
    // The 2 x 5 matrix is the only one that is not square, so it reaches the paths where rows and
    // columns must not be mixed up. The 2 x 2 matrix of 1, 2, 2, 4 has rank 1, and the network has
    // two components and an isolate.
    const tsmat inputs[] = {tsmat(),
                            tsmat(1, 1),
                            matrix_of({{7}}),
                            tsmat(4, 4),
                            tsmat(3, 3, missing_as<float>),
                            network(6, {{1, 2}, {2, 3}, {4, 5}}, Ties::undirected),
                            matrix_of({{1, 2}, {2, 4}}),
                            matrix_of({{1, NAN, 0}, {2, 1, INFINITY}, {0, 1, 1}}),
                            tsmat(2, 5, 1)};
    // A fixed seed keeps the random draws, and with them any failure, repeatable.
    RandSeed = 11;
    for (const tsmat& m : inputs) {
        ends_cleanly("svd", m, [](const tsmat& a) {
            Svd factors = SingularValueDecompose(a);
            SortSvdFactors(factors);
        });
        // The right-hand side has one entry per row, so its length fits even where the matrix is
        // wide or empty.
        ends_cleanly("solve", m, [](const tsmat& a) { SvdSolve(a, tevec(a.nr(), 1)); });
        ends_cleanly("pseudo-inverse", m, [](const tsmat& a) { PseudoInverse(a); });
        ends_cleanly("scores", m, [](const tsmat& a) { FirstSingularVectors(a, ScoreSigns::positive); });
        ends_cleanly("eigen", m, [](const tsmat& a) { SymmetricEigenDecompose(a); });
        ends_cleanly("eigenvalues", m, [](const tsmat& a) { NonsymmetricEigenvalues(a); });
        ends_cleanly("evd", m, [](const tsmat& a) { (void)RMatrixEVD(converted<double>(a), VectorsNeeded::both); });
        ends_cleanly("lu", m, [](const tsmat& a) { (void)LuInvert(a); });
        ends_cleanly("lu extended", m, [](const tsmat& a) { (void)LuInvertExtended(a); });
        // The inversion overwrites its argument, hence the copy. The block size is the smaller
        // dimension, so that the 2 x 5 matrix asks for a 2 x 2 block inside its bounds.
        ends_cleanly("gauss-jordan", m, [](const tsmat& a) {
            tdmat d = converted<double>(a);
            GaussJordanInvert(d, std::min(d.nr(), d.nc()));
        });
        ends_cleanly("math pack", m, [](const tsmat& a) {
            Inv(converted<double>(a));
            SVD(converted<double>(a));
        });
        ends_cleanly("power", m, [](const tsmat& a) {
            PowerEigenvector(a, 50);
            IterativeSvd(a, 50);
        });
        // Multiplying by the transpose keeps the inner dimensions equal for every shape, as in 2 x
        // 5 times 5 x 2.
        ends_cleanly("products", m, [](const tsmat& a) {
            RowCrossProducts(a, MissingCells::as_zero);
            BooleanProduct(a, transposeof(a));
            tsmat square = a;
            SquareInPlace(square);
        });
        // Each matrix is compared with itself, so the shapes agree, and 20 permutations are enough
        // to go through the loop.
        ends_cleanly("qap", m, [](const tsmat& a) {
            runpermutations(a, a, 20);
            runcorrpermutations(a, a, 20, {.sym = true});
            restricted_qap(a, a, {}, 20);
        });
        ends_cleanly("correlations", m, [](const tsmat& a) {
            CorrelateCells(a, a, Diagonal::excluded);
            ColumnCorrelationMatrix(a);
        });
        ends_cleanly("statistics", m, [](const tsmat& a) {
            (void)ColumnStatistics(a, Diagonal::excluded);
            (void)RowDescriptiveStatistics(a, Diagonal::excluded);
            (void)MatrixStatisticsVector(a, Diagonal::included);
        });
        // The additive constant is written into a copy, so the scaling still starts from the
        // untouched input. Its coordinates then serve as the start for minimizing stress.
        ends_cleanly("scaling", m, [](const tsmat& a) {
            tsmat d = a;
            AddAdditiveConstant(d);
            ClassicalScaling start = TorgersonScaling(a);
            MinimizeStressPointwise(a, start.coordinates);
        });
        ends_cleanly("rotation", m, [](const tsmat& a) {
            tsmat loadings = a;
            VarimaxRotate(loadings, loadings.nc());
        });
        // Two factors are requested even of matrices with one column or none.
        ends_cleanly("factoring", m, [](const tsmat& a) { ComreyFactoring(converted<double>(a), 2); });
        // The outcome is 1 in every row, so it has no variance to explain, which is a degenerate
        // case of its own on top of the predictors.
        ends_cleanly("regression", m, [](const tsmat& a) {
            const tevec y(a.nr(), 1);
            OlsRegressionWithVariances(a, y);
            OlsRegressionStandardized(a, y);
            SandwichRegression(a, y);
            MulLinRegress(converted<double>(a), ConstantTerm::added).RegressTest(TVec(a.nr(), 1));
            FitLogisticRegression(tsvec(a.nr(), 1), a, {.addintercept = true});
        });
    }
    // With no coordinates there is nothing to search, and the minimum found is the empty point.
    const tevec nowhere;
    EXPECT_TRUE(NelderMeadMinimize([](const tevec&) { return 0.0; }, nowhere, {}).point.isempty());
    // A table that has counted no values has no rows, and its heterogeneity is missing rather than
    // 0.
    tifreq none;
    EXPECT_EQ(none.calc(tsortby::sFreq).nr(), 0);
    EXPECT_EQ(none.getheterogeneity().het, missing);
}

}  // namespace
}  // namespace kovalt::test
