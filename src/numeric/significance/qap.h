#pragma once

#include "base/random.h"
#include "base/text_sink.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/significance/permuted_dyads.h"

namespace kovalt {

// The quadratic assignment procedure ("Quadratic assignment as a general data analysis strategy", 1976) for two
// square matrices of one size. It draws from the system generator that it is given, which the caller seeds.
// Correlations within 1E-12 tie; an undefined one counts in neither tail, and with nothing to count both
// significances are 1.

/// When a permuted correlation ties with the observed one.
inline constexpr CountingRule correlation_rule{.tolerance = 1e-12};

/// The result of a test.
struct tqapcorr {
    /// The observed correlation, missing if it has no value, and the number of its pairs.
    double corr = missing;
    double obsn = 0;
    int nperm = 0;
    double pless = 1;
    double pgreat = 1;
    /// The statistics of the permuted values.
    tstatsrec permuted;

    /// That of the tail in which the correlation lies.
    double significance() const { return corr < 0 ? pless : pgreat; }
};

/// Tests the sum of cross-products, which orders the permutations as the correlation does if no cell is missing. The
/// stored cells of either matrix may be given, so that they are not listed again, and so may the observed correlation
/// (correlate_dyads under the identity).
tqapcorr qap_cross_products(const tsmat& a, const tsmat& b, int nperm, DyadChoice choice, SystemGenerator& generator,
                            const StoredCells* a_cells = nullptr, const StoredCells* b_cells = nullptr,
                            const tcorrrec* observed = nullptr);
/// Draws what either test of n nodes draws, and tests nothing: in place of a test that is not made, so that the tests
/// after it draw as they would after it. O(nperm x n).
void pass_over_qap(int n, int nperm, SystemGenerator& generator);
/// Tests the correlation itself.
tqapcorr qap_correlation(const tsmat& a, const tsmat& b, int nperm, DyadChoice choice, SystemGenerator& generator);

/// The result of a test that relabels nodes only within their groups.
struct trqapcorr : tqapcorr {
    /// The standard deviation of the number of pairs over the permutations.
    double sd_of_n = missing;
};

/// `groups` holds any code for each node, or nothing for a single group. Missing cells are left out, and no
/// permutation is drawn for an undefined correlation.
trqapcorr qap_within_groups(const tsmat& a, const tsmat& b, const tivec& groups, int nperm, SystemGenerator& generator);

// The older names, on the shared generator.

inline tqapcorr runpermutations(const tsmat& a, const tsmat& b, int nperm, DyadChoice choice = {}) {
    return qap_cross_products(a, b, nperm, choice, system_generator);
}
inline tqapcorr runcorrpermutations(const tsmat& a, const tsmat& b, int nperm, DyadChoice choice = {}) {
    return qap_correlation(a, b, nperm, choice, system_generator);
}
inline trqapcorr restricted_qap(const tsmat& a, const tsmat& b, const tivec& groups, int nperm) {
    return qap_within_groups(a, b, groups, nperm, system_generator);
}

/// The result as a table of one row.
[[nodiscard]] tsmat SaveToMatrix(const tqapcorr& result);
[[nodiscard]] tsmat SaveToMatrix(const trqapcorr& result);

/// Prints such a table under a title that names the matrices.
void print_qap_table(TextSink& out, const tsmat& table, std::string_view xname, std::string_view yname, int nperm,
                     int decimals = 3);

/// Runs and prints the restricted test. Nodes whose values agree to three decimals form a group, as do those whose
/// value is missing.
trqapcorr RestrictedQapCorrelation(TextSink& out, const tsmat& a, const tsmat& b, const tsvec& groups, int nperm);

}  // namespace kovalt
