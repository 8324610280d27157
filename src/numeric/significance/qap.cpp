/*
 * Tests whether two square matrices go together by shuffling node labels at random and comparing
 * the statistic of each relabelling with the observed one. A test takes the observed correlation
 * under the identity, hands a shuffle and a statistic to permutation_test, and has summarize turn
 * the tally into a result. The restricted test uses a grouped shuffle and follows the number of
 * pairs beside the correlation. Results become one-row tables for printing.
 */
#include "numeric/significance/qap.h"

#include "core/cell_text.h"
#include "core/columns.h"
#include "core/matrix_tests.h"
#include "core/renumber.h"
#include "core/shuffle.h"
#include "numeric/significance/permutation_test.h"
#include "report/matrix_printer.h"

namespace kovalt {
namespace {

tcorrrec observe(const tsmat& a, const tsmat& b, DyadChoice choice) {
    return correlate_dyads(a, b, one2n(a.nr()), choice);
}

tqapcorr summarize(const tcorrrec& observed, const PermutationTally& tally) {
    tqapcorr result{.corr = observed.corr, .obsn = observed.n, .nperm = tally.performed()};
    result.permuted = tally.distribution();
    if (tally.counted() > 0) {
        result.pless = tally.pless();
        result.pgreat = tally.pgreat();
    }
    return result;
}

/// The tolerance for correlations on the scale of the sum, and that sum's own rounding where the means are large.
CountingRule cross_product_rule(const tcorrrec& observed) {
    // Dividing by n * sx * sy takes the sum to the scale of the correlation, so the tolerance is
    // multiplied by them to go back. With n = 90, deviations of 2 and means of 100, spread is
    // 4e-12, the rounding term 1e-10, and the result about 9.4e-9.
    const double spread = correlation_rule.tolerance * observed.sx * observed.sy;
    return {.tolerance = observed.n * (spread + 1e-14 * std::abs(observed.mx * observed.my))};
}

/// The shuffle of the QAP tests.
auto relabelling(SystemGenerator& generator) {
    return [&generator](tivec& p) { swap_each_with_later(p, generator); };
}

void append_cell(tsmat& table, const std::string& name, double value) { appendcol(table, name, std::array{value}); }

}  // namespace

tqapcorr qap_cross_products(const tsmat& a, const tsmat& b, int nperm, DyadChoice choice, SystemGenerator& generator,
                            const StoredCells* a_cells, const StoredCells* b_cells, const tcorrrec* given) {
    const tcorrrec observed = given != nullptr ? *given : observe(a, b, choice);
    const PermutationPlan plan{.count = nperm, .rule = cross_product_rule(observed)};
    const auto tally = permutation_test(a.nr(), plan, relabelling(generator),
                                        PermutedCrossProduct(a, b, choice, 0, 0, a_cells, b_cells));
    // The tails and the permuted statistics are those of the sums; only corr and obsn come from
    // the correlation.
    return summarize(observed, tally);
}

void pass_over_qap(int n, int nperm, SystemGenerator& generator) {
    // The shuffle must stay the one the tests use, or the generator would end in a different
    // state.
    for_each_permutation(n, {.count = nperm}, relabelling(generator), [](const tivec&) {});
}

tqapcorr qap_correlation(const tsmat& a, const tsmat& b, int nperm, DyadChoice choice, SystemGenerator& generator) {
    const PermutedCorrelation correlation(a, b, choice);
    const PermutationTally tally =
        permutation_test(a.nr(), {.count = nperm, .rule = correlation_rule}, relabelling(generator),
                         [&](const tivec& p) { return correlation(p).corr; });
    return summarize(observe(a, b, choice), tally);
}

trqapcorr qap_within_groups(const tsmat& a, const tsmat& b, const tivec& groups, int nperm,
                            SystemGenerator& generator) {
    const tcorrrec observed = observe(a, b, {});
    const int n = a.nr();
    if (!groups.isempty() && groups.n() < n) throw Error("The groups must have a value for every node.");
    // No groups become n ones, a single group. A longer vector is cut to its first n values, so
    // only a shorter one is refused.
    GroupedShuffle shuffle(groups.isempty() ? tivec(n, 1) : copydsl(groups, one2n(n)), generator);

    const PermutedCorrelation correlation(a, b, {.sym = IsSymmetric(a) && IsSymmetric(b)});
    const PermutationPlan plan{.count = is_missing(observed.corr) ? 0 : nperm, .rule = correlation_rule};
    // Both values come from one pass, so each number of pairs belongs to the same relabelling as
    // its correlation. It varies as missing cells of the two matrices fall together or apart.
    const auto tallies = permutation_test(n, plan, shuffle, [&](const tivec& p) {
        const auto [corr, pairs] = correlation(p);
        return std::array{corr, pairs};
    });
    return {summarize(observed, tallies[0]), tallies[1].distribution().sd};
}

tsmat SaveToMatrix(const tqapcorr& result) {
    tsmat table;
    table.rdvn = {"Pearson Correlation:"};
    append_cell(table, "Observed", result.corr);
    // One tail only: a correlation of -0.3 with pless 0.02 and pgreat 0.98 shows 0.02.
    append_cell(table, "Significance", result.significance());
    append_cell(table, "Average", result.permuted.mean);
    append_cell(table, "Std Dev", result.permuted.sd);
    return table;
}

tsmat SaveToMatrix(const trqapcorr& result) {
    // The cast selects the overload for the base; without it this function would call itself
    // without end.
    tsmat table = SaveToMatrix(static_cast<const tqapcorr&>(result));
    append_cell(table, "Cases", result.obsn);
    append_cell(table, "SDofN", result.sd_of_n);
    return table;
}

void print_qap_table(TextSink& out, const tsmat& table, std::string_view xname, std::string_view yname, int nperm,
                     int decimals) {
    const std::string title = fmt::format("QAP results for {} * {} ({} permutations)", xname, yname, nperm);
    DisplayMatrix(out, table, {.w = 10, .d = decimals, .tit = title});
}

trqapcorr RestrictedQapCorrelation(TextSink& out, const tsmat& a, const tsmat& b, const tsvec& groups, int nperm) {
    tstrvec texts(groups.n());
    for (int i = 1; i <= groups.n(); ++i) texts[i] = sget(groups, i);
    const trqapcorr result = restricted_qap(a, b, simplerenumber(texts).codes, nperm);
    // The title takes its count from the result, since an undefined correlation plans no
    // permutations whatever nperm asks for.
    print_qap_table(out, SaveToMatrix(result), "x", "y", result.nperm);
    return result;
}

}  // namespace kovalt
