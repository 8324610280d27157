/*
 * Multiplies, inverts and decomposes matrices, and fits or factors them. Products of two datasets
 * run through multiply_pairs, which walks both in step, and products of a matrix with itself run
 * through cross_products, which labels both sides alike; the callers differ mainly in the lambda
 * they pass and in how missing cells are treated. The remaining functions prepare the cells, call
 * a numeric routine and save what it returns, some of them under additional dataset names.
 */
#include "numeric/linear/products.h"

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "base/number_text.h"
#include "core/recode.h"
#include "core/submatrix.h"
#include "core/transpose.h"
#include "dataset/older_matrix.h"
#include "dataset/vector_datasets.h"
#include "numeric/linear/math_pack.h"
#include "numeric/linear/singular_vectors.h"
#include "numeric/linear/svd.h"
#include "numeric/linear/svd_solve.h"
#include "numeric/scaling/minimum_residual.h"
#include "numeric/scaling/procrustes.h"
#include "storage/dataset_names.h"

namespace kovalt::algebra {
namespace {

constexpr std::string_view not_conformable = "ERROR: Matrices not conformable.";

/// The two factors of a product, their headers read. The second must be given.
std::pair<tsmatds, tsmatds> open_factors(Call& call, std::string_view syntax) {
    const std::string left = call.word();
    // Words are taken in order, so asking for the second is enough to show the syntax message when
    // either is absent.
    const std::string right = call.required(syntax);
    return {open_dataset(left), open_dataset(right)};
}

/// product(a, b) for each pair of matrices, labelled by a's rows, b's columns and a's matrices.
template <class Product>
void multiply_pairs(tsmatds& a, tsmatds& b, std::string_view output, Product product) {
    const tstrvec matrix_labels = a.mdvn;
    DatasetWriter writer(output);
    for (const int k : a.matrices()) {
        checkpoint(k, a.nm());
        // Walking a loads its matrix k, and b has to be moved to the same number by hand. This
        // relies on both having equally many matrices, so conformable must be checked before the
        // call.
        b.loaddat(k);
        tsmat result = product(static_cast<const tsmat&>(a), static_cast<const tsmat&>(b));
        // The product has the rows of a and the columns of b, so a 3 x 4 matrix times a 4 x 2 one
        // takes 3 row labels from a and 2 column labels from b.
        result.rdvn = a.rdvn;
        result.cdvn = b.cdvn;
        matrix_labels.hasval() ? writer.append(result, matrix_labels.labelget(k)) : writer.append(result);
    }
    writer.finish();
}

bool conformable(const tmat& a, const tmat& b) { return a.nc() == b.nr() && a.nm() == b.nm(); }

/// f(a) for each matrix, labelled on both sides by the rows (or columns) of a.
template <class Product>
void cross_products(Call& call, Product product, Dimension labels) {
    tsmatds a = open_dataset(call.word());
    transform_matrices(a, call.output, [&](tsmat& m) {
        // Copied before m is replaced by the product, because the labels of the original go with
        // it.
        const tstrvec side = labels == Dimension::rows ? m.rdvn : m.cdvn;
        m = product(m);
        m.rdvn = m.cdvn = side;
    });
}

/// The product of two datasets whose second is named, which the error for factors that do not fit ends.
template <class Product>
void multiply_datasets(Call& call, std::string_view syntax, Product product) {
    auto [a, b] = open_factors(call, syntax);
    if (!conformable(a, b)) throw Error(std::string(not_conformable));
    multiply_pairs(a, b, call.output, product);
}

}  // namespace

void AlgProduct(Call& call) {
    multiply_datasets(call, "Syntax is -><output> = prod(<matrix>,<matrix>)",
                      [](const tsmat& x, const tsmat& y) { return multiply(x, y, MissingCells::spread); });
}

void AlgSparseProduct(Call& call) {
    // The first declarator is complete before the second starts, so the words are read as left,
    // then right.
    const std::string left = call.required(), right = call.required();
    tsmatds a = open_dataset(left), b = open_dataset(right);
    if (!conformable(a, b)) throw Refusal(std::string(not_conformable));
    multiply_pairs(a, b, call.output, [](const tsmat& x, const tsmat& y) {
        tsmat product = multiply(x, y, MissingCells::spread);
        // The sparse classes keep no cell of this size or below.
        for (float& cell : product.cells()) {
            if (std::abs(cell) <= 1e-6f) cell = 0;
        }
        return product;
    });
}

void AlgBooleanProduct(Call& call) {
    multiply_datasets(call, "Syntax is -><output> = bprod(<matrix>,<matrix>)",
                      [](const tsmat& x, const tsmat& y) { return BooleanProduct(x, y, MissingCells::as_zero); });
}

void AlgPower(Call& call) {
    const std::string source = call.required(), exponent = call.word();
    const std::optional<int> n = parse_integer(exponent);
    // The empty optional is tested before it is dereferenced. The exponent must fit in 16 bits:
    // 32767 is accepted, 32768 is refused.
    if (!n || *n < -32768 || *n > 32767) throw Error("Not a valid small integer: " + exponent);
    auto x = load_dataset<smatrix>(source);
    if (!x.IsSquare()) throw Refusal("ERROR: Matrix must be square.");
    smatrix result = x;
    if (*n > 1) copyval(result, matrix_power(x, *n, MissingCells::spread));
    result.save(call.output);
}

void AlgGeneralizedInverse(Call& call) {
    tsmatds x = call.open();
    transform_matrices(x, call.output, [](tsmat& m) {
        // Missing cells are set to 0 first, so the decomposition works on numbers throughout.
        replacena(m, 0);
        try {
            m = PseudoInverse(m);
        } catch (const NoConvergence&) {
            // The exception leaves transform_matrices before its finish call, so one matrix that
            // does not converge ends the whole operation.
            throw Refusal("Error computing inverse.");
        }
    });
}

void AlgInverse(Call& call) {
    tsmatds a = call.open("Syntax is <outfile> = inv(<matrix>)");
    transform_matrices(a, call.output, [](tsmat& m) {
        replacena(m, 0);
        // The inverse is computed in double and rounded to float once, at the end.
        copyval(m, converted<float>(Inv(converted<double>(m))));
    });
}

void AlgCongruence(Call& call) {
    const std::string target_name = call.word(), x_name = call.word();
    if (target_name.empty() || x_name.empty()) throw Refusal("ERROR: syntax is <yhat> = CONGRU(<y-matrix> <x-matrix>)");
    tsmatds target = open_dataset(target_name), x = open_dataset(x_name);
    if (target.nr() != x.nr() || target.nm() != x.nm()) throw Refusal("ERROR: matrices must be the same size.");
    // x may have more columns than the target but not fewer, since the fit below takes as many
    // from x as the target has.
    if (x.nc() < target.nc()) throw Refusal("ERROR: matrices must be the same size.");

    const tstrvec row_labels = x.rdvn, matrix_labels = target.mdvn;
    // The transformations go to a dataset with a fixed name, so each call writes to the same one,
    // whatever its output is called.
    DatasetWriter fitted(call.output), transformations("TMAT");
    for (const int k : target.matrices()) {
        x.loaddat(k);
        call.log.println("Matrix: {}", k);
        tsmat own_columns;
        // Takes the leading columns of x: with a 10 x 6 x and a 10 x 4 target, columns 1 to 4 are
        // fitted and 5 and 6 are ignored.
        copyvaldsl(own_columns, x, one2n(x.nr()), one2n(target.nc()));
        ProcrustesFit fit = ProcrustesTransform(target, own_columns);
        // The proportion is optional and is read only when present; otherwise the log gets a
        // sentence in its place.
        call.log.put(fit.pre ? "Proportion reduction in error = " + FloatToStrDecimals(*fit.pre, 3)
                             : std::string("Proportion reduction in error: none, as the matrix equals the target"));
        fit.fitted.rdvn = row_labels;
        const std::string label = matrix_labels.labelget(k);
        fitted.append(fit.fitted, label);
        transformations.append(fit.transformation, label);
    }
    fitted.finish();
    transformations.finish();
    call.log.put("Transformation matrix saved as dataset TMAT");
}

void AlgSvd(Call& call) {
    const std::string prefix = BaseFileName(call.output);
    tsmatds a = call.open("Syntax is <outfileprefix> = svd(<infile>)");
    // A prefix of net gives net-u, net-v and net-s. The singular values are written twice, to the
    // -s dataset and to the output itself.
    DatasetWriter u_out(prefix + "-u"), v_out(prefix + "-v"), s_out(prefix + "-s"), values_out(call.output);
    for (const int k : a.matrices()) {
        checkpoint(k, a.nm());
        tsmat m = a;
        replacena(m, 0);
        Svd svd = SingularValueDecompose(m);
        // Sorting has to come before the cut to the first factors, so that the columns kept from u
        // and v belong to the values kept in s.
        SortSvdFactors(svd);
        const int factors = m.calcn();
        tsmat u, v, s(factors, 1);
        copyvaldsl(u, svd.u, one2n(m.nr()), one2n(factors));
        copyvaldsl(v, svd.v, one2n(m.nc()), one2n(factors));
        for (int f = 1; f <= factors; ++f) s(f, 1) = static_cast<float>(svd.w[f]);
        u.rdvn.clear(), u.cdvn.clear(), v.rdvn.clear(), v.cdvn.clear();
        u_out.append(u), v_out.append(v), s_out.append(s), values_out.append(s);
    }
    u_out.finish(), v_out.finish(), s_out.finish(), values_out.finish();
}

void AlgRowCrossProducts(Call& call) {
    // A 5 x 3 matrix gives a 5 x 5 result here, labelled by rows; AlgColumnCrossProducts gives 3 x
    // 3 from it, labelled by columns.
    cross_products(
        call, [](const tsmat& m) { return multiply(m, transposeof(m), MissingCells::as_zero); }, Dimension::rows);
}

void AlgRowOverlap(Call& call) {
    cross_products(
        call, [](const tsmat& m) { return RowOverlapIndicator(m, MissingCells::as_zero); }, Dimension::rows);
}

void AlgColumnCrossProducts(Call& call) {
    // The word is peeked at and not taken, because cross_products reads it again to open the
    // dataset.
    if (const std::string peeked = call.peek(); peeked.empty() || peeked == "?")
        throw Error("Syntax is -><output> = xtx(<matrix>)");
    cross_products(
        call, [](const tsmat& m) { return multiply(transposeof(m), m, MissingCells::as_zero); }, Dimension::columns);
}

void AlgColumnOverlap(Call& call) {
    if (const std::string peeked = call.peek(); peeked.empty() || peeked == "?")
        throw Error("Syntax is -><output> = bxtx(<matrix>)");
    cross_products(
        call, [](const tsmat& m) { return ColumnOverlapIndicator(m, MissingCells::as_zero); }, Dimension::columns);
}

void AlgComrey(Call& call) {
    // Peeked before the dataset is opened, which uses up the word; the name is needed at the end
    // for the eigenvalue dataset.
    const std::string source = call.peek();
    auto a = call.open_or_unable<tdmatds>();
    a.loaddat();
    // Zero, a negative number, an absent word or one that is not an integer all ask for one
    // factor.
    const int wanted = std::max(1, parse_integer(call.word()).value_or(1));
    // Changes the cells of a in place, so the factoring and its residuals refer to the rescaled
    // values.
    RescaleToRange(a, -1, 1, Diagonal::excluded);
    Factoring factoring = ComreyFactoring(a, wanted);

    tdmat& loadings = factoring.loadings;
    loadings.rdvn = a.rdvn;
    loadings.cdvn.clear();
    // Each column of loadings is labelled with its eigenvalue. The loop runs over the columns
    // returned, not over the number wanted.
    for (int f = 1; f <= loadings.nc(); ++f) loadings.cdvn.append(FloatToStr(factoring.eigenvalues[f]));
    // This name is fixed, while the eigenvalues are named after the source: scores.dat leads to
    // scores-eig.
    save_dataset("comrey-residuals", factoring.residuals);
    WriteTvecDataset(StripExtension(source) + "-eig", factoring.eigenvalues);
    save_dataset(call.output, loadings, datatype::doubledt);
}

}  // namespace kovalt::algebra
