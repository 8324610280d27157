/*
 * Decomposes random matrices and networks twice, by the reference functions here and by the
 * functions under test, and compares values, vectors and signs. Each reference copies its matrix
 * into a table and works in place there, so the input stays as it was. The symmetric and singular
 * value references return their results in the order the iteration leaves them, and the tests sort
 * them through a list of indices before comparing. The nonsymmetric values are compared unsorted,
 * because their order is itself under test.
 */
#include <cmath>
#include <complex>
#include <numeric>
#include <vector>

#include "core/submatrix.h"
#include "numeric/linear/nonsymmetric_eigenvalues.h"
#include "numeric/linear/singular_vectors.h"
#include "numeric/linear/symmetric_eigen.h"
#include "support/algebra.h"

// The decompositions' signs and orders show in reports, so they are compared here with plain transcriptions of the
// published methods (the singular values by implicit QR; reduction by reflections with QL; balancing, elimination
// and the double-shift QR), in double precision and with tables from 1. Values whose neighbours lie close have no
// definite vectors and are skipped.

namespace kovalt::test {
namespace {

/// A cell in single precision that takes part in arithmetic as a double, as the kernels' cells do.
struct Cell {
    float value = 0;

    Cell() = default;
    // Implicit in both directions, so that formulas on cells read like formulas on doubles; the
    // rounding to single precision happens here, at the store.
    Cell(double x) : value(static_cast<float>(x)) {}
    operator double() const { return value; }
    // The sum is formed in double and rounded once on the way back: 16777216 + 1 is stored as
    // 16777216, since a float has 24 significant bits.
    Cell& operator+=(double x) { return *this = value + x; }
    Cell& operator-=(double x) { return *this = value - x; }
    Cell& operator*=(double x) { return *this = value * x; }
    Cell& operator/=(double x) { return *this = value / x; }
    Cell& operator++() { return *this = value + 1.0; }
};

template <class T = Cell>
using Table = std::vector<std::vector<T>>;

// A zero b counts as negative, unlike with std::copysign: sign_of(3, 0) is -3. The references rely
// on this where a pivot is zero, and it decides the sign of the resulting vector.
double sign_of(double a, double b) { return b > 0 ? std::abs(a) : -std::abs(a); }

// Takes the larger size out of the root so that squaring cannot overflow early: for 3 and 4 it is
// 4 * sqrt(1 + 0.5625) = 5. Two zeros return 0 before any division by y.
double hypotenuse(double a, double b) {
    const double x = std::abs(a), y = std::abs(b);
    if (x > y) return x * std::sqrt(1 + (y / x) * (y / x));
    return y == 0 ? 0 : y * std::sqrt(1 + (x / y) * (x / y));
}

template <class T = Cell>
Table<T> table_of(const tsmat& m) {
    // Row 0 and column 0 are only padding, which lets the loops below run from 1 as the matrices'
    // own indices do.
    Table<T> t(m.nr() + 1, std::vector<T>(m.nc() + 1));
    for (int i = 1; i <= m.nr(); ++i)
        for (int j = 1; j <= m.nc(); ++j) t[i][j] = m(i, j);
    return t;
}

// Column j of u and of v belongs to w[j]. u has the shape of the matrix and v is square in its
// column count; the values are not sorted.
struct ReferenceSvd {
    Table<> u, v;
    std::vector<double> w;
};

// Works in four stages: reflections reduce the matrix to two diagonals, w and rv1; the right and
// then the left reflections are multiplied out into v and a; and rotations drive rv1 to zero,
// applied to the columns of v and a alike. In the end a holds u.
ReferenceSvd reference_svd(const tsmat& matrix) {
    const int m = matrix.nr(), n = matrix.nc();
    Table<> a = table_of(matrix), v(n + 1, std::vector<Cell>(n + 1));
    std::vector<double> w(n + 1), rv1(n + 1);
    double g = 0, scale = 0, anorm = 0, s = 0, f = 0, h = 0;
    int l = 0;
    for (int i = 1; i <= n; ++i) {
        l = i + 1;
        // Stores what the row reflection of the previous round left in g, so rv1[i] links columns
        // i - 1 and i. In the first round both factors are zero, and rv1[1] = 0 later stops the
        // search for a split.
        rv1[i] = scale * g;
        g = s = scale = 0;
        if (i <= m) {
            for (int k = i; k <= m; ++k) scale += std::abs(a[k][i]);
            if (scale != 0) {
                for (int k = i; k <= m; ++k) {
                    a[k][i] /= scale;
                    s += a[k][i] * a[k][i];
                }
                f = a[i][i];
                // g takes the sign opposite to f, so f - g adds sizes and cannot cancel. For a
                // column (3, 4) the scale is 7, f = 3/7 and g = -5/7, which makes f - g = 8/7 and
                // the diagonal cell w = 7 * -5/7 = -5.
                g = -sign_of(std::sqrt(s), f);
                h = f * g - s;
                a[i][i] = f - g;
                for (int j = l; j <= n; ++j) {
                    s = 0;
                    for (int k = i; k <= m; ++k) s += a[k][i] * a[k][j];
                    f = s / h;
                    for (int k = i; k <= m; ++k) a[k][j] += f * a[k][i];
                }
                for (int k = i; k <= m; ++k) a[k][i] *= scale;
            }
        }
        w[i] = scale * g;
        g = s = scale = 0;
        // The last column has nothing to its right, and rows beyond m do not exist, so neither
        // gets a row reflection.
        if (i <= m && i != n) {
            for (int k = l; k <= n; ++k) scale += std::abs(a[i][k]);
            if (scale != 0) {
                for (int k = l; k <= n; ++k) {
                    a[i][k] /= scale;
                    s += a[i][k] * a[i][k];
                }
                f = a[i][l];
                g = -sign_of(std::sqrt(s), f);
                h = f * g - s;
                a[i][l] = f - g;
                for (int k = l; k <= n; ++k) rv1[k] = a[i][k] / h;
                for (int j = l; j <= m; ++j) {
                    s = 0;
                    for (int k = l; k <= n; ++k) s += a[j][k] * a[i][k];
                    for (int k = l; k <= n; ++k) a[j][k] += s * rv1[k];
                }
                for (int k = l; k <= n; ++k) a[i][k] *= scale;
            }
        }
        anorm = std::max(anorm, std::abs(w[i]) + std::abs(rv1[i]));
    }
    // Runs backwards, and on entry g and l still hold rv1[i + 1] and i + 1 from the round before.
    // That is why both are set only at the end of the body.
    for (int i = n; i >= 1; --i) {
        if (i < n) {
            if (std::abs(g) > 1e-20) {
                // Two divisions in turn instead of one by the product, which could underflow when
                // both factors are small.
                for (int j = l; j <= n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
                for (int j = l; j <= n; ++j) {
                    s = 0;
                    for (int k = l; k <= n; ++k) s += a[i][k] * v[k][j];
                    for (int k = l; k <= n; ++k) v[k][j] += s * v[k][i];
                }
            }
            for (int j = l; j <= n; ++j) v[i][j] = v[j][i] = 0;
        }
        v[i][i] = 1;
        g = rv1[i];
        l = i;
    }
    // Only the first min(m, n) columns had a reflection. In a wide matrix the columns of a past m
    // are cleared here and start the iteration as zeros.
    for (int i = std::min(m, n); i >= 1; --i) {
        l = i + 1;
        g = w[i];
        for (int j = l; j <= n; ++j) a[i][j] = 0;
        if (g != 0) {
            g = 1 / g;
            for (int j = l; j <= n; ++j) {
                s = 0;
                for (int k = l; k <= m; ++k) s += a[k][i] * a[k][j];
                f = (s / a[i][i]) * g;
                for (int k = i; k <= m; ++k) a[k][j] += f * a[k][i];
            }
            for (int j = i; j <= m; ++j) a[j][i] *= g;
        } else {
            // A zero diagonal cell has no usable reflection; the column is cleared, and the 1
            // added below turns it into a unit vector.
            for (int j = i; j <= m; ++j) a[j][i] = 0;
        }
        ++a[i][i];
    }
    // Settles the values from the last to the first; each round either accepts w[k] or makes one
    // shifted sweep over the block l..k.
    for (int k = n; k >= 1; --k) {
        for (int its = 1; its <= 300; ++its) {
            bool flag = true;
            int nm = 0;
            // Looks upwards for the start of the block that ends at k. A negligible rv1[l] splits
            // it off cleanly, while a negligible w[l - 1] first needs the rotations below.
            // Negligible means lost in rounding beside anorm: 1 + 1e-16 == 1 holds, 1 + 1e-15 == 1
            // does not. As rv1[1] is zero, the loop breaks at l = 1 before it would test w[0].
            for (l = k; l >= 1; --l) {
                nm = l - 1;
                if (std::abs(rv1[l]) + anorm == anorm) {
                    flag = false;
                    break;
                }
                if (std::abs(w[nm]) + anorm == anorm) break;
            }
            double c = 0, x = 0, y = 0, z = 0;
            if (flag) {
                c = 0;
                s = 1;
                // With w[nm] negligible, these rotations of column nm against columns l to k push
                // rv1[l] out of the block. They act from the left, so only the columns of a change
                // and v is left alone.
                for (int i = l; i <= k; ++i) {
                    f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::abs(f) + anorm == anorm) break;
                    g = w[i];
                    h = hypotenuse(f, g);
                    w[i] = h;
                    h = 1 / h;
                    c = g * h;
                    s = -f * h;
                    for (int j = 1; j <= m; ++j) {
                        y = a[j][nm];
                        z = a[j][i];
                        a[j][nm] = y * c + z * s;
                        a[j][i] = z * c - y * s;
                    }
                }
            }
            z = w[k];
            if (l == k) {
                // Singular values are reported without a sign, so a negative one is turned round
                // together with its column of v. The column of u keeps its sign, which fixes the
                // sign convention that the test compares.
                if (z < 0) {
                    w[k] = -z;
                    for (int j = 1; j <= n; ++j) v[j][k] = -v[j][k];
                }
                break;
            }
            x = w[l];
            nm = k - 1;
            y = w[nm];
            g = rv1[nm];
            h = rv1[k];
            // Takes the shift from the last two rows of the block, then folds it into the first
            // rotation, so that rv1[k] shrinks quickly from sweep to sweep.
            f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
            g = hypotenuse(f, 1);
            f = ((x - z) * (x + z) + h * ((y / (f + sign_of(g, f))) - h)) / x;
            c = s = 1;
            for (int j = l; j <= nm; ++j) {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = hypotenuse(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                // x serves as scratch in this loop. Its old value has already gone into f and g
                // above, and it is set anew from c, y, s and g below; moving any of those lines
                // across the loop would change the result. The loop over a borrows y in the same
                // way.
                for (int jj = 1; jj <= n; ++jj) {
                    x = v[jj][j];
                    z = v[jj][i];
                    v[jj][j] = x * c + z * s;
                    v[jj][i] = z * c - x * s;
                }
                z = hypotenuse(f, h);
                w[j] = z;
                // When both f and h are zero any rotation will do, and the c and s of the step
                // before are kept rather than dividing by zero.
                if (z != 0) {
                    z = 1 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int jj = 1; jj <= m; ++jj) {
                    y = a[jj][j];
                    z = a[jj][i];
                    a[jj][j] = y * c + z * s;
                    a[jj][i] = z * c - y * s;
                }
            }
            // Writes the swept block back. The zero at rv1[l] restores the split above the block,
            // which for l = 1 keeps the search within the table.
            rv1[l] = 0;
            rv1[k] = f;
            w[k] = x;
        }
    }
    return {a, v, w};
}

// Column j of z is the vector for d[j], unsorted and with index 0 unused.
struct ReferenceEigen {
    Table<> z;
    std::vector<double> d;
};

// Reads only the lower triangle and the diagonal of its input; the upper cells are overwritten
// with the reflections before they are read. First reduces the matrix to a diagonal d and a
// subdiagonal e, then multiplies the reflections out in a, and finally rotates e away while a
// turns into the eigenvectors.
ReferenceEigen reference_symmetric_eigen(const tsmat& matrix) {
    const int n = matrix.nr();
    Table<> a = table_of(matrix);
    std::vector<double> d(n + 1), e(n + 1);
    for (int i = n; i >= 2; --i) {
        const int l = i - 1;
        double h = 0, scale = 0;
        if (l > 1) {
            for (int k = 1; k <= l; ++k) scale += std::abs(a[i][k]);
            if (scale == 0) {
                e[i] = a[i][l];
            } else {
                for (int k = 1; k <= l; ++k) {
                    a[i][k] /= scale;
                    h += a[i][k] * a[i][k];
                }
                double f = a[i][l];
                double g = -sign_of(std::sqrt(h), f);
                e[i] = scale * g;
                h -= f * g;
                a[i][l] = f - g;
                f = 0;
                for (int j = 1; j <= l; ++j) {
                    a[j][i] = a[i][j] / h;
                    g = 0;
                    for (int k = 1; k <= j; ++k) g += a[j][k] * a[i][k];
                    for (int k = j + 1; k <= l; ++k) g += a[k][j] * a[i][k];
                    e[j] = g / h;
                    f += e[j] * a[i][j];
                }
                const double hh = f / (h + h);
                for (int j = 1; j <= l; ++j) {
                    f = a[i][j];
                    // e[j] must be final before the inner loop, which uses e[k] for k up to and
                    // including j. Only the lower triangle is updated.
                    e[j] = g = e[j] - hh * f;
                    for (int k = 1; k <= j; ++k) a[j][k] -= (f * e[k] + g * a[i][k]);
                }
            }
        } else {
            e[i] = a[i][l];
        }
        // d is on loan here: it keeps h until the second pass, where zero means that row i had no
        // reflection to multiply out. The eigenvalue estimates replace it only then.
        d[i] = h;
    }
    d[1] = e[1] = 0;
    for (int i = 1; i <= n; ++i) {
        const int l = i - 1;
        if (d[i] != 0) {
            for (int j = 1; j <= l; ++j) {
                double g = 0;
                for (int k = 1; k <= l; ++k) g += a[i][k] * a[k][j];
                for (int k = 1; k <= l; ++k) a[k][j] -= g * a[k][i];
            }
        }
        d[i] = a[i][i];
        a[i][i] = 1;
        for (int j = 1; j <= l; ++j) a[j][i] = a[i][j] = 0;
    }
    // Until now e[i] linked rows i - 1 and i; after the move it links i and i + 1, as the
    // iteration expects.
    for (int i = 2; i <= n; ++i) e[i - 1] = e[i];
    if (n >= 1) e[n] = 0;
    for (int l = 1; l <= n; ++l) {
        int m = l;
        do {
            // Finds the first negligible link at or after l. If there is none the loop runs out
            // with m = n, the end of the matrix; m == l means that d[l] stands alone and is
            // finished.
            for (m = l; m <= n - 1; ++m) {
                const double dd = std::abs(d[m]) + std::abs(d[m + 1]);
                if (std::abs(e[m]) + dd == dd) break;
            }
            if (m != l) {
                double g = (d[l + 1] - d[l]) / (2 * e[l]);
                double r = std::sqrt(g * g + 1);
                g = d[m] - d[l] + e[l] / (g + sign_of(r, g));
                double s = 1, c = 1, p = 0;
                for (int i = m - 1; i >= l; --i) {
                    double f = s * e[i];
                    const double b = c * e[i];
                    // Divides by the larger of the two so that the ratio stays within 1. With f =
                    // 4 and g = 3, c is first 0.75 and r is 1.25, which gives e = 5, s = 0.8 and c
                    // = 0.6.
                    if (std::abs(f) >= std::abs(g)) {
                        c = g / f;
                        r = std::sqrt(c * c + 1);
                        e[i + 1] = f * r;
                        s = 1 / r;
                        c *= s;
                    } else {
                        s = f / g;
                        r = std::sqrt(s * s + 1);
                        e[i + 1] = g * r;
                        c = 1 / r;
                        s *= c;
                    }
                    g = d[i + 1] - p;
                    r = (d[i] - g) * s + 2 * c * b;
                    p = s * r;
                    d[i + 1] = g + p;
                    g = c * r - b;
                    for (int k = 1; k <= n; ++k) {
                        f = a[k][i + 1];
                        a[k][i + 1] = s * a[k][i] + c * f;
                        a[k][i] = c * a[k][i] - s * f;
                    }
                }
                d[l] -= p;
                e[l] = g;
                e[m] = 0;
            }
        } while (m != l);
    }
    return {a, d};
}

/// Balancing, elimination to Hessenberg form and the double-shift QR, in the variant whose norm takes only the first
/// cell of row 1 and which leaves a negligible subdiagonal cell in place.
template <class T>
std::vector<std::complex<double>> reference_nonsymmetric(const tsmat& matrix) {
    // T sets the precision of the table alone; the scalars stay in double either way. Index 0 of
    // the result is the value found for row 1.
    const int n = matrix.nr();
    Table<T> a = table_of<T>(matrix);
    // Multiplies column i by f and divides row i by it until no pair gains enough, which leaves
    // the eigenvalues as they are. As f is a power of two, the scaling does not round in the
    // normal range. With r = 16 and c = 1, f becomes 4: (16 + 16) / 4 = 8 lies below 0.95 * 17,
    // and both sums end up as 4.
    for (bool done = false; !done;) {
        done = true;
        for (int i = 1; i <= n; ++i) {
            double r = 0, c = 0;
            for (int j = 1; j <= n; ++j) {
                if (j != i) {
                    c += std::abs(a[j][i]);
                    r += std::abs(a[i][j]);
                }
            }
            // With c = 0 the first loop below would not end, because zero times four stays below
            // g.
            if (c == 0 || r == 0) continue;
            double g = r / 2, f = 1;
            const double s = c + r;
            while (c < g) {
                f *= 2;
                c *= 4;
            }
            g = r * 2;
            while (c > g) {
                f /= 2;
                c /= 4;
            }
            if ((c + r) / f < 0.95 * s) {
                done = false;
                g = 1 / f;
                for (int j = 1; j <= n; ++j) a[i][j] *= g;
                for (int j = 1; j <= n; ++j) a[j][i] *= f;
            }
        }
    }
    for (int m = 2; m < n; ++m) {
        double x = 0;
        int i = m;
        for (int j = m; j <= n; ++j) {
            if (std::abs(a[j][m - 1]) > std::abs(x)) {
                x = a[j][m - 1];
                i = j;
            }
        }
        // Rows and columns are swapped alike, which keeps the eigenvalues. The strict comparison
        // above takes the first of equally large pivots, so ties do not change the order.
        if (i != m) {
            for (int j = m - 1; j <= n; ++j) std::swap(a[i][j], a[m][j]);
            for (int j = 1; j <= n; ++j) std::swap(a[j][i], a[j][m]);
        }
        if (x != 0) {
            for (i = m + 1; i <= n; ++i) {
                double y = a[i][m - 1];
                if (y != 0) {
                    y /= x;
                    // The multiplier is kept in the cell it has cleared. These leftovers below the
                    // subdiagonal are wiped before a sweep reads that far down.
                    a[i][m - 1] = y;
                    for (int j = m; j <= n; ++j) a[i][j] -= y * a[m][j];
                    // Undoes the row step from the other side, so that the matrix stays similar to
                    // the one before.
                    for (int j = 1; j <= n; ++j) a[j][m] += y * a[j][i];
                }
            }
        }
    }
    std::vector<double> wr(n + 1), wi(n + 1);
    double anorm = n >= 1 ? std::abs(a[1][1]) : 0;
    for (int i = 2; i <= n; ++i)
        for (int j = i - 1; j <= n; ++j) anorm += std::abs(a[i][j]);
    int nn = n;
    double t = 0;
    // nn is the last row still unsettled, and t adds up the shifts taken off the diagonal, which
    // have to be returned to each value found.
    while (nn >= 1) {
        int its = 0, l = 1;
        // Finding one value or a pair lowers nn past l and so ends this inner loop; after a mere
        // sweep l is still below nn - 1, and the search for a split starts again.
        do {
            for (l = nn; l >= 2; --l) {
                double s = std::abs(a[l - 1][l - 1]) + std::abs(a[l][l]);
                if (s == 0) s = anorm;
                if (std::abs(a[l][l - 1]) + s == s) break;
            }
            double x = a[nn][nn];
            if (l == nn) {
                wr[nn] = x + t;
                wi[nn--] = 0;
                its = 0;
            } else {
                double y = a[nn - 1][nn - 1];
                double w = a[nn][nn - 1] * a[nn - 1][nn];
                if (l == nn - 1) {
                    // Solves the last two by two block. For {{2, 1}, {1, 2}}, p = 0, q = 1 and z
                    // becomes -1, since sign_of treats zero as negative: the values come as 1,
                    // then 3.
                    const double p = 0.5 * (y - x);
                    const double q = p * p + w;
                    double z = std::sqrt(std::abs(q));
                    x += t;
                    if (q >= 0) {
                        z = p + sign_of(z, p);
                        wr[nn - 1] = wr[nn] = x + z;
                        if (z != 0) wr[nn] = x - w / z;
                        wi[nn - 1] = wi[nn] = 0;
                    } else {
                        // A complex pair is stored with its negative imaginary part first: {{0,
                        // -1}, {1, 0}} gives -i, then i.
                        wr[nn - 1] = wr[nn] = x + p;
                        wi[nn - 1] = -z;
                        wi[nn] = z;
                    }
                    nn -= 2;
                    its = 0;
                } else {
                    if (its == 300) throw NoConvergence("reference");
                    // After ten and twenty sweeps without a split, the usual shift is replaced
                    // once by another, to break a cycle. What leaves the diagonal here goes into
                    // t.
                    if (its == 10 || its == 20) {
                        t += x;
                        for (int i = 1; i <= nn; ++i) a[i][i] -= x;
                        const double s = std::abs(a[nn][nn - 1]) + std::abs(a[nn - 1][nn - 2]);
                        y = x = 0.75 * s;
                        w = -0.4375 * s * s;
                    }
                    ++its;
                    int m = nn - 2;
                    double p = 0, q = 0, r = 0, z = 0;
                    // Climbs to the lowest row where the sweep may start because the cells before
                    // it hardly matter. p, q and r are the start of the first reflection. The test
                    // for m == l comes before the cells of row m - 1 are read, as row 0 holds only
                    // padding.
                    for (; m >= l; --m) {
                        z = a[m][m];
                        r = x - z;
                        const double s = y - z;
                        p = (r * s - w) / a[m + 1][m] + a[m][m + 1];
                        q = a[m + 1][m + 1] - z - r - s;
                        r = a[m + 2][m + 1];
                        const double scale = std::abs(p) + std::abs(q) + std::abs(r);
                        p /= scale;
                        q /= scale;
                        r /= scale;
                        if (m == l) break;
                        const double u = std::abs(a[m][m - 1]) * (std::abs(q) + std::abs(r));
                        const double v =
                            std::abs(p) * (std::abs(a[m - 1][m - 1]) + std::abs(z) + std::abs(a[m + 1][m + 1]));
                        if (u + v == v) break;
                    }
                    for (int i = m + 2; i <= nn; ++i) {
                        a[i][i - 2] = 0;
                        if (i != m + 2) a[i][i - 3] = 0;
                    }
                    for (int k = m; k <= nn - 1; ++k) {
                        if (k != m) {
                            p = a[k][k - 1];
                            q = a[k + 1][k - 1];
                            r = 0;
                            // The last reflection of a sweep spans two rows instead of three, so
                            // its r is zero and row k + 2 is left out below.
                            if (k != nn - 1) r = a[k + 2][k - 1];
                            if ((x = std::abs(p) + std::abs(q) + std::abs(r)) != 0) {
                                p /= x;
                                q /= x;
                                r /= x;
                            }
                        }
                        const double s = sign_of(std::sqrt(p * p + q * q + r * r), p);
                        if (s != 0) {
                            if (k == m) {
                                if (l != m) a[k][k - 1] = -a[k][k - 1];
                            } else {
                                a[k][k - 1] = -s * x;
                            }
                            p += s;
                            x = p / s;
                            y = q / s;
                            z = r / s;
                            q /= p;
                            r /= p;
                            // Rows run to nn and columns start at l, not over the whole matrix:
                            // that suffices for the eigenvalues, and no vectors are formed.
                            for (int j = k; j <= nn; ++j) {
                                p = a[k][j] + q * a[k + 1][j];
                                if (k != nn - 1) {
                                    p += r * a[k + 2][j];
                                    a[k + 2][j] -= p * z;
                                }
                                a[k + 1][j] -= p * y;
                                a[k][j] -= p * x;
                            }
                            const int mmin = nn < k + 3 ? nn : k + 3;
                            for (int i = l; i <= mmin; ++i) {
                                p = x * a[i][k] + y * a[i][k + 1];
                                if (k != nn - 1) {
                                    p += z * a[i][k + 2];
                                    a[i][k + 2] -= p * r;
                                }
                                a[i][k + 1] -= p * q;
                                a[i][k] -= p;
                            }
                        }
                    }
                }
            }
        } while (l < nn - 1);
    }
    std::vector<std::complex<double>> values;
    for (int i = 1; i <= n; ++i) values.emplace_back(wr[i], wi[i]);
    return values;
}

/// Whether the k-th of the values, sorted, lies well apart from the others.
bool isolated(const std::vector<double>& sorted, std::size_t k) {
    for (std::size_t j = 0; j < sorted.size(); ++j) {
        // The gap asked for grows with the value: 0.55 around 10, but only 0.055 around 0.1.
        if (j != k && std::abs(sorted[j] - sorted[k]) < 0.05 * (1 + std::abs(sorted[k]))) return false;
    }
    // Values near zero are left out too, since the vectors that go with them are poorly
    // determined.
    return std::abs(sorted[k]) > 0.05;
}

// Gives a tall, a wide and three square matrices. The offsets of 100 and 200 keep the seeds of the
// random matrices apart for seeds 1 to 20.
std::vector<tsmat> test_matrices(unsigned seed) {
    return {random_matrix(7, 5, seed), random_matrix(4, 6, seed + 100), random_matrix(9, 9, seed + 200),
            random_network(9, 0.4, Ties::directed, seed), random_network(8, 0.5, Ties::undirected, seed)};
}

TEST(PublishedMethods, SingularVectorsHaveTheirSigns) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        for (const tsmat& a : test_matrices(seed)) {
            ReferenceSvd reference = reference_svd(a);
            Svd factors = SingularValueDecompose(a);
            // Sorted alike: descending, the first of equals first.
            std::vector<int> order(a.nc());
            std::iota(order.begin(), order.end(), 1);
            std::ranges::stable_sort(order, [&](int x, int y) { return reference.w[x] > reference.w[y]; });
            SortSvdFactors(factors);
            std::vector<double> sorted;
            for (const int j : order) sorted.push_back(reference.w[j]);
            for (std::size_t k = 0; k < order.size(); ++k) {
                // Values are compared even where they lie close together; only the vectors need
                // the gap checked next.
                EXPECT_NEAR(factors.w[static_cast<int>(k) + 1], sorted[k], 1e-4);
                if (!isolated(sorted, k)) continue;
                ++compared;
                const int j = order[k], column = static_cast<int>(k) + 1;
                for (int i = 1; i <= a.nr(); ++i)
                    ASSERT_NEAR(factors.u(i, column), reference.u[i][j], 1e-3) << seed << " " << a.nr() << " " << k;
                for (int i = 1; i <= a.nc(); ++i)
                    ASSERT_NEAR(factors.v(i, column), reference.v[i][j], 1e-3) << seed << " " << a.nr() << " " << k;
            }
        }
    }
    // The five matrices give 5 + 6 + 9 + 9 + 8 = 37 values per seed, 740 in all. The floor keeps
    // the test from passing because nearly all were skipped.
    EXPECT_GT(compared, 300);
}

TEST(PublishedMethods, EigenvectorsHaveTheirSigns) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        for (const tsmat& m : test_matrices(seed)) {
            if (m.nr() != m.nc()) continue;
            tsmat a = m;
            // Mirrors the lower triangle, the half that the reference reads, so that both
            // functions see the same symmetric matrix.
            for (int i = 1; i <= a.nr(); ++i)
                for (int j = 1; j < i; ++j) a(j, i) = a(i, j);
            const ReferenceEigen reference = reference_symmetric_eigen(a);
            const SymmetricEigen result = SymmetricEigenDecompose(a);
            std::vector<int> order(a.nr());
            std::iota(order.begin(), order.end(), 1);
            std::ranges::stable_sort(order, [&](int x, int y) { return reference.d[x] > reference.d[y]; });
            std::vector<double> sorted;
            for (const int j : order) sorted.push_back(reference.d[j]);
            for (std::size_t k = 0; k < order.size(); ++k) {
                EXPECT_NEAR(result.values[static_cast<int>(k) + 1], sorted[k], 1e-4);
                if (!isolated(sorted, k)) continue;
                ++compared;
                for (int i = 1; i <= a.nr(); ++i)
                    ASSERT_NEAR(result.vectors(i, static_cast<int>(k) + 1), reference.z[i][order[k]], 1e-3)
                        << seed << " " << a.nr() << " " << k;
            }
        }
    }
    // Here the square matrices alone count: 26 values per seed, 520 in all.
    EXPECT_GT(compared, 200);
}

// Compares position by position without sorting, so a swapped conjugate pair or real values in
// another sequence fail the test. Each precision has a reference of its own, as rounding can
// affect the order in which values split off.
TEST(PublishedMethods, NonsymmetricEigenvaluesComeInTheirOrder) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        for (const tsmat& a : test_matrices(seed)) {
            if (a.nr() != a.nc()) continue;
            for (const auto& [found, expected] :
                 {std::pair{NonsymmetricEigenvalues(a), reference_nonsymmetric<Cell>(a)},
                  std::pair{NonsymmetricEigenvalues(converted<double>(a)), reference_nonsymmetric<double>(a)}}) {
                for (int i = 1; i <= a.nr(); ++i) {
                    ASSERT_NEAR(found.real[i], expected[i - 1].real(), 1e-3) << seed << " " << i;
                    ASSERT_NEAR(found.imaginary[i], expected[i - 1].imag(), 1e-3) << seed << " " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kovalt::test
