/*
 * Unpacks the real-valued output of a nonsymmetric eigenvalue solver into labelled tables of real
 * and imaginary parts, and measures how well such a result fits its matrix. decompose_nonsymmetric
 * leads the way: it copies the matrix to double precision, solves it, puts zeros where results are
 * absent, has eigen_tables unpack them, then labels and perhaps normalizes the vectors. For a
 * complex pair at k and k + 1 the solver's columns k and k + 1 hold the real and the imaginary
 * part of one vector. eigen_tables and largest_residual both decode that packing and have to stay
 * in step.
 */
#include "analysis/positions/scaling/eigen_tables.h"

#include <cmath>
#include <complex>
#include <optional>

namespace kovalt {
namespace {

/// Column j of the "Real part" and "Imaginary part" matrices.
void put_vector(tsmat3& m, int j, const tdmat& v, int real_column, int imaginary_column, double sign) {
    // Columns count from 1, so an imaginary_column of 0 is free to mean a real vector, whose
    // second matrix is then not written. A sign of -1 gives the conjugate.
    for (int i = 1; i <= v.nr(); ++i) {
        m(1, i, j) = static_cast<float>(v(i, real_column));
        if (imaginary_column > 0) m(2, i, j) = static_cast<float>(sign * v(i, imaginary_column));
    }
}

void keep_real_parts(tsmat3& m) {
    m.reallocsize(m.nr(), m.nc(), 1);
    m.mdvn.clear();
}

}  // namespace

EigenTables eigen_tables(const GeneralEigen& eigen) {
    const int n = eigen.values.real.n();
    EigenTables t{tsmat3(n, 1, 2), tsmat3(n, n, 2), tsmat3(n, n, 2)};
    t.values.title = "Eigenvalues";
    t.values.cdvn = {"Eigenvalue"};
    t.values.mdvn = {"Real", "Imaginary"};
    for (tsmat3* m : {&t.right, &t.left}) {
        for (int j = 1; j <= n; ++j) m->cdvn.append("V" + std::to_string(j));
        m->mdvn = {"Real part", "Imaginary part"};
    }
    t.right.title = "Right Eigenvectors";
    t.left.title = "Left Eigenvectors";
    for (int k = 1; k <= n; ++k) {
        t.values(1, k, 1) = static_cast<float>(eigen.values.real[k]);
        t.values(2, k, 1) = static_cast<float>(eigen.values.imaginary[k]);
        // A pair is known by the positive imaginary part of its first member. With eigenvalues 2,
        // 1+3i and 1-3i, k = 2 is the first of a pair and k = 3 the second, since the value before
        // it has imaginary part 3. The test k < n keeps column k + 1 within the matrix.
        const bool first_of_pair = eigen.values.imaginary[k] > 1e-15 && k < n;
        const bool second_of_pair = k > 1 && eigen.values.imaginary[k - 1] > 1e-15;
        t.complex = t.complex || first_of_pair;
        for (const auto& [table, vectors] : {std::pair{&t.right, &eigen.right}, std::pair{&t.left, &eigen.left}}) {
            // Vectors that were not computed do not have n rows; their table is then left
            // unfilled.
            if (vectors->nr() != n) continue;
            if (first_of_pair) {
                put_vector(*table, k, *vectors, k, k + 1, 1);
            } else if (second_of_pair) {
                // The second member shares the two columns of the first. In the example above, k =
                // 3 reads its real part from column 2 and its imaginary part, negated, from column
                // 3.
                put_vector(*table, k, *vectors, k - 1, k, -1);
            } else {
                put_vector(*table, k, *vectors, k, 0, 1);
            }
        }
    }
    // One complex value keeps both parts in all three tables; they shrink together or not at all,
    // so their shapes agree.
    if (!t.complex) {
        for (tsmat3* m : {&t.values, &t.right, &t.left}) keep_real_parts(*m);
    }
    return t;
}

void normalize_columns(tsmat& m) {
    for (int j = 1; j <= m.nc(); ++j) {
        double squares = 0;
        int negative = 0;
        for (int i = 1; i <= m.nr(); ++i) {
            if (is_missing(m(i, j))) continue;
            squares += double{m(i, j)} * m(i, j);
            negative += m(i, j) < 0;
        }
        // A column of zeros or of missing cells has no length to divide by and stays as it is.
        // Written this way round, the test also skips a sum that is not a number.
        if (!(squares > 0)) continue;
        // The column (-3, -4, 0) has squares 25 and two negatives, more than 3 / 2 = 1, so the
        // factor is -1/5 and the first two cells become 0.6 and 0.8. In a column of two rows, one
        // negative does not turn it.
        const double factor = (negative > m.nr() / 2 ? -1 : 1) / std::sqrt(squares);
        for (int i = 1; i <= m.nr(); ++i) {
            if (!is_missing(m(i, j))) m(i, j) = static_cast<float>(m(i, j) * factor);
        }
    }
}

double largest_residual(const tdmat& a, const GeneralEigen& eigen) {
    const int n = a.nr();
    double largest = 0;
    for (int k = 1; k <= n; ++k) {
        const std::complex<double> lambda(eigen.values.real[k], eigen.values.imaginary[k]);
        const bool first = eigen.values.imaginary[k] > 1e-15 && k < n;
        const bool second = k > 1 && eigen.values.imaginary[k - 1] > 1e-15;
        // Component i of the vector for eigenvalue k, rebuilt as a complex number from the packed
        // columns.
        const auto v = [&](int i) -> std::complex<double> {
            if (first) return {eigen.right(i, k), eigen.right(i, k + 1)};
            if (second) return {eigen.right(i, k - 1), -eigen.right(i, k)};
            return {eigen.right(i, k), 0};
        };
        for (int i = 1; i <= n; ++i) {
            std::complex<double> av = 0;
            for (int j = 1; j <= n; ++j) av += a(i, j) * v(j);
            largest = std::max(largest, std::abs(av - lambda * v(i)));
        }
    }
    return largest;
}

NonsymmetricDecomposition decompose_nonsymmetric(const tsmat& m, VectorsNeeded needed, bool unit_length) {
    const int n = m.nr();
    tdmat a(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) a(i, j) = m.isna(i, j) ? 0 : m(i, j);
    }
    const std::optional<GeneralEigen> eigen = RMatrixEVD(a, needed);
    // Zero imaginary parts make eigen_tables see real values only, so the tables of a failed run
    // come out with the real parts alone.
    GeneralEigen found = eigen.value_or(GeneralEigen{{tevec(n), tevec(n)}, tdmat(n, n), tdmat(n, n)});
    // A side that was not asked for is filled up to n x n zeros, so both tables have their full
    // size whatever was needed.
    if (found.right.nr() != n) found.right = tdmat(n, n);
    if (found.left.nr() != n) found.left = tdmat(n, n);
    NonsymmetricDecomposition decomposition{.converged = eigen.has_value(), .tables = eigen_tables(found)};
    EigenTables& tables = decomposition.tables;
    tables.right.rdvn = m.rdvn;
    tables.left.rdvn = m.cdvn;
    tables.values.rdvn.clear();
    if (unit_length && !tables.complex) {
        normalize_columns(tables.right.level(1));
        normalize_columns(tables.left.level(1));
    }
    return decomposition;
}

}  // namespace kovalt
