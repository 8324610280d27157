/*
 * Solves eigenproblems through ALGLIB, once the matrix has proved square and finite. For a general
 * matrix, decomposed calls the library and normalizes the vectors. Small orders run directly;
 * larger ones go through computed_apart, with the result flattened by as_bytes and rebuilt by
 * from_bytes, which must agree on the order of fields. The symmetric case computes values alone,
 * in this process.
 */
#include "numeric/linear/general_eigen.h"

#include <cstring>

#include "core/transpose.h"
#include "numeric/linear/alglib_arrays.h"
#include "numeric/linear/row_operations.h"
#include "platform/apart.h"
#include "platform/error.h"

namespace kovalt {
namespace {

// Works on the transpose, where each vector, or both halves of a complex pair, forms one
// contiguous stretch of cells.
tdmat unit_vectors(const alglib::real_2d_array& columns, const tevec& imaginary) {
    tdmat vectors = transposeof(from_alglib(columns));
    const std::size_t n = vectors.nc();
    for (int k = 1; k <= vectors.nr();) {
        // A positive imaginary part marks the first of a pair, and both parts share one divisor,
        // as separate ones would change the vector's direction. Parts (3, 0) and (0, 4) have joint
        // length 5 and become (0.6, 0) and (0, 0.8).
        const int parts = imaginary[k] > 0 ? 2 : 1;
        const std::span vector = vectors.cells().subspan((k - 1) * n, parts * n);
        divide_by(vector, euclidean_length(vector));
        k += parts;
    }
    return transposeof(vectors);
}

std::optional<GeneralEigen> decomposed(const tdmat& a, VectorsNeeded needed) {
    alglib::real_1d_array real, imaginary;
    alglib::real_2d_array left, right;
    // The enumerators' order matches ALGLIB's codes (0 none, 1 right, 2 left, 3 both), so it must
    // not change.
    if (!alglib::rmatrixevd(to_alglib(a), a.nr(), static_cast<int>(needed), real, imaginary, left, right))
        return std::nullopt;
    GeneralEigen result{{from_alglib(real), from_alglib(imaginary)}};
    result.right = unit_vectors(right, result.values.imaginary);
    result.left = unit_vectors(left, result.values.imaginary);
    return result;
}

// A decomposition as bytes and back, to come from the process that made it: nothing if it did not converge, else each
// vector's length and cells and each matrix's sizes and cells, as this machine holds them.

void put(std::string& bytes, std::span<const double> cells) {
    bytes.append(reinterpret_cast<const char*>(cells.data()), cells.size_bytes());
}
void put(std::string& bytes, std::int64_t number) {
    bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
}

std::string as_bytes(const std::optional<GeneralEigen>& eigen) {
    std::string bytes;
    // Empty bytes can only mean failure: a result, even one without cells, writes six sizes of 8
    // bytes, 48 in all.
    if (!eigen) return bytes;
    for (const tevec* values : {&eigen->values.real, &eigen->values.imaginary}) {
        put(bytes, std::int64_t(values->size()));
        put(bytes, std::span(values->begin(), values->end()));
    }
    for (const tdmat* vectors : {&eigen->right, &eigen->left}) {
        put(bytes, vectors->nr());
        put(bytes, vectors->nc());
        put(bytes, vectors->cells());
    }
    return bytes;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::int64_t number() {
        std::int64_t number = 0;
        take(&number, sizeof number);
        return number;
    }
    void cells(std::span<double> cells) { take(cells.data(), cells.size_bytes()); }

private:
    void take(void* to, std::size_t size) {
        // Checked before copying, so truncated bytes raise an error instead of being read past
        // their end.
        if (size > bytes_.size()) throw Error("The decomposition came back incomplete.");
        std::memcpy(to, bytes_.data(), size);
        bytes_.remove_prefix(size);
    }
    std::string_view bytes_;
};

std::optional<GeneralEigen> from_bytes(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    Reader reader(bytes);
    GeneralEigen eigen;
    for (tevec* values : {&eigen.values.real, &eigen.values.imaginary}) {
        *values = tevec(static_cast<int>(reader.number()));
        reader.cells(std::span(values->begin(), values->end()));
    }
    for (tdmat* vectors : {&eigen.right, &eigen.left}) {
        // Read in a statement of its own, because C++ leaves the order of evaluating arguments
        // open and the two sizes could be swapped.
        const auto rows = static_cast<int>(reader.number());
        *vectors = tdmat(rows, static_cast<int>(reader.number()));
        reader.cells(vectors->cells());
    }
    return eigen;
}

/// From this order on, a decomposition takes long enough that STOP must end it, and so runs in a process of its own.
constexpr int order_worth_a_process = 200;

}  // namespace

std::optional<GeneralEigen> RMatrixEVD(const tdmat& a, VectorsNeeded needed) {
    check_square(a);
    // An empty result counts as success, unlike nullopt.
    if (!a.hasval()) return GeneralEigen();
    if (!all_finite(a)) return std::nullopt;
    // Order 199 is decomposed here, order 200 apart.
    if (a.nr() < order_worth_a_process) return decomposed(a, needed);
    return from_bytes(computed_apart([&] { return as_bytes(decomposed(a, needed)); }));
}

std::optional<tdvec> symmetric_eigenvalues(const tdmat& a) {
    check_square(a);
    if (!a.hasval()) return tdvec();
    constexpr int no_vectors = 0;
    alglib::real_1d_array values;
    alglib::real_2d_array vectors;
    // The finiteness test must come first, as it keeps ALGLIB from being called on other cells.
    // Only the lower triangle is used, so an asymmetric matrix would go unnoticed.
    if (!all_finite(a) || !alglib::smatrixevd(to_alglib(a), a.nr(), no_vectors, /*isupper=*/false, values, vectors))
        return std::nullopt;
    return from_alglib(values);
}

}  // namespace kovalt
