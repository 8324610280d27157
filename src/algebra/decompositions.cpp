/*
 * Decomposes a dataset's matrix and saves the factors as new datasets. Each command takes its
 * input and output names from the Call, loads the matrix with missing cells set to 0, tests its
 * shape where the method needs it, and calls a numeric routine. The results are then given labels
 * and titles and saved through the call's log. Words are consumed in the order they are asked for,
 * so the order of the word_or calls is the syntax of the command. The left and right principal
 * eigenvectors share one helper.
 */
#include "algebra/decompositions.h"

#include "core/columns.h"
#include "core/matrix_tests.h"
#include "core/recode.h"
#include "core/submatrix.h"
#include "core/transpose.h"
#include "dataset/older_matrix.h"
#include "numeric/linear/power_iteration.h"
#include "numeric/linear/right_eigenvectors.h"
#include "numeric/linear/singular_vectors.h"
#include "numeric/linear/symmetric_eigen.h"
#include "storage/dataset_names.h"

namespace kovalt::algebra {
namespace {

// Reaching this limit is passed on as AtLimit::warn, so the vector is still reported and saved.
constexpr int power_iteration_limit = 250;

tsmat load_without_missing(const std::string& name) {
    return missing_as_zero(load_dataset<smatrix>(name).take_matrix());
}

// The shape is tested after loading and before any numeric work, so a refused matrix leaves no
// output behind.
tsmat load_square_without_missing(const std::string& name) {
    tsmat m = load_without_missing(name);
    if (!m.IsSquare()) throw Refusal("Matrix must be square.");
    return m;
}

/// The first columns of a factor, as a dataset without column labels.
smatrix scores(const tsmat& factor, int columns, const tstrvec& row_labels, std::string title) {
    // Copies every row but only columns 1 to columns. Labels and title are set separately, because
    // the factor comes from a numeric routine and the row labels belong to the input matrix.
    smatrix result;
    copyvaldsl(result, factor, one2n(factor.nr()), one2n(columns));
    result.rdvn = row_labels;
    result.title = std::move(title);
    return result;
}

void save_principal_eigenvector(Call& call, const tsmat& a, std::string title) {
    const PrincipalEigenvector principal = PowerEigenvector(a, power_iteration_limit, AtLimit::warn);
    call.log.println("Number of iterations: {}", principal.iterations);
    call.log.println("Eigenvalue: {}", FloatToStrDecimals(principal.lambda, 3));

    // The vector becomes a dataset of one column, with a row for each row of the matrix that was
    // passed in.
    smatrix vector;
    storecol(vector, 1, principal.vector);
    vector.rdvn = a.rdvn;
    vector.title = std::move(title);
    call.log.save(vector, call.word_or("v"), "Eigenvector saved as dataset ");
}

}  // namespace

void SvdCommand(Call& call) {
    const tsmat a = load_without_missing(call.required());
    // Each declarator is evaluated in full before the next, so the names are read as U, D, V,
    // although the datasets are saved as U, V, D.
    const std::string u_name = call.word_or("u"), d_name = call.word_or("d"), v_name = call.word_or("v");
    Svd svd = SingularValueDecompose(a);
    call.log.println("Matrix rank: {}", svd.rank);
    // Must come before scores, which keeps just the first rank columns. The factors are sorted
    // together, so that column k of U and of V still belongs to w[k].
    SortSvdFactors(svd);

    smatrix u = scores(svd.u, svd.rank, a.rdvn, a.title);
    // The rows of V stand for the columns of the input, hence the column labels. A 5 by 3 matrix
    // of rank 2 gives U as 5 by 2, V as 3 by 2 and D as 2 by 2.
    smatrix v = scores(svd.v, svd.rank, a.cdvn, "");
    smatrix d(svd.rank, svd.rank);
    d.title = "Singular values";
    for (int k = 1; k <= svd.rank; ++k) d.fput(k, k, svd.w[k]);
    call.log.save(u, u_name, "Row scores saved as ");
    call.log.save(v, v_name, "Column scores saved as ");
    call.log.save(d, d_name, "Singular values saved as ");
}

void EigenCommand(Call& call) {
    const std::string input = call.required();
    // The defaults follow the input's name: "net" gives "net-v" for the vectors and "net-e" for
    // the values.
    const std::string vectors_name = call.word_or(StripExtension(input) + "-v");
    const std::string values_name = call.word_or(StripExtension(input) + "-e");
    const tsmat a = load_square_without_missing(input);
    if (!IsSymmetric(a)) throw Refusal("Matrix must be symmetric.");
    const SymmetricEigen eigen = SymmetricEigenDecompose(a);
    call.log.println("Matrix rank: {}", eigen.rank());

    // All columns are kept here, not just as many as the rank, so the vectors line up with the
    // full row of eigenvalues.
    smatrix vectors = scores(eigen.vectors, a.nc(), a.rdvn, "Eigenvectors of " + input);
    smatrix values;
    copyvec2row(values, 1, eigen.values);
    values.title = "Eigenvalues of " + input;
    call.log.save(vectors, vectors_name, "Eigenvectors saved as dataset ");
    call.log.save(values, values_name, "Eigenvalues saved as dataset ");
}

void RightEigenCommand(Call& call) {
    const std::string input = call.required();
    save_principal_eigenvector(call, load_square_without_missing(input), "Principal Right Eigenvector of " + input);
}

void LeftEigenCommand(Call& call) {
    const std::string input = call.required();
    tsmat a = load_square_without_missing(input);
    // A left eigenvector of a matrix is a right eigenvector of its transpose, so the same helper
    // serves both commands. The labels it saves are then the row labels of the transposed matrix.
    transpose(a);
    save_principal_eigenvector(call, a, "Principal Left Eigenvector of " + input);
}

void RightEigenQrCommand(Call& call) {
    const std::string input = call.required();
    const std::string vectors_name = call.word_or("v"), values_name = call.word_or("e");
    const tsmat a = load_square_without_missing(input);
    // No result means that the iteration did not converge. The command then refuses before
    // anything is saved.
    const std::optional<GeneralEigen> eigen = right_eigenvectors(a);
    if (!eigen) throw Refusal("QR factorization unable to converge.");

    smatrix values;
    // A general matrix can have complex eigenvalues, so each one takes a row with its real and
    // imaginary parts in two columns.
    appendcol(values, "Real", eigen->values.real);
    appendcol(values, "Imaginary", eigen->values.imaginary);
    values.rdvn = a.rdvn;
    values.title = "Real and Imaginary Eigenvalues of " + input;
    smatrix vectors = scores(converted<float>(eigen->right), a.nc(), a.rdvn, "Eigenvectors of " + input);
    call.log.save(values, values_name, "Eigenvalues saved as dataset ");
    call.log.save(vectors, vectors_name, "Eigenvectors saved as dataset ");
}

}  // namespace kovalt::algebra
