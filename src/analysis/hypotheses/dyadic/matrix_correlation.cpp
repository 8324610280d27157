/*
 * Compares two networks by five measures and judges each against random relabellings of the
 * observed network. For each arrangement the pairs are counted, by the quick loop of
 * CompleteArrangements when no cell is missing and by count_pairs otherwise, and measures_of turns
 * the counts into five values. The permutation test tallies those values while the statistic also
 * collects them for the averages and deviations in the table. ObservedMatrixCorrelation stands
 * apart: it makes one pass over the matrices as they are, without relabelling, and also accepts
 * rectangular ones.
 */
#include "analysis/hypotheses/dyadic/matrix_correlation.h"

#include <array>

#include "base/moments.h"
#include "base/statistics.h"
#include "core/matrix_tests.h"
#include "core/shuffle.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/significance/permuted_dyads.h"
#include "numeric/similarity/pair_sums.h"

namespace kovalt {
namespace {

// The order is shared by row_labels, the tallies and the rows of the table, so a new measure needs
// its label at the same place. The last enumerator is the number of measures and must stay last.
enum Measure { cross_product, matching, jaccard, gamma, hamming, measures };

constexpr std::array row_labels{
    "Pearson Correlation:", "Simple Matching:", "Jaccard Coefficient:", "Goodman-Kruskal Gamma:", "Hamming Distance:"};

/// A cell is present unless it is exactly 0.
struct PairCounts {
    // The three members are fed the same pairs, which lets the pair count of products serve the
    // others as well.
    pair_sums::TermSums<double, pair_sums::Product> products;
    pair_sums::TermSums<double, pair_sums::Counting<pair_sums::Equal>> matches;
    pair_sums::PresenceTable<double, pair_sums::NonZero> presence;

    template <bool checked>
    void add(double f, double e) {
        products.add<checked>(f, e);
        matches.add<checked>(f, e);
        presence.add<checked>(f, e);
    }
};

/// Any arrangement, with missing cells.
PairCounts count_pairs(const tsmat& structure, const tsmat& observed, const tivec& p, Diagonal diagonal) {
    return dyad_sums<PairCounts>(structure, observed, p, {.diagonal = diagonal});
}

/// Without missing cells every arrangement has the same pairs, and the same number of present cells in each matrix.
class CompleteArrangements {
public:
    // Counts the unpermuted arrangement once and keeps it as the source of what no relabelling
    // changes: the number of pairs and the number of present cells in each matrix. The matrices
    // are held by reference and must outlive this object.
    CompleteArrangements(const tsmat& structure, const tsmat& observed, Diagonal diagonal)
        : structure_(structure),
          observed_(observed),
          diagonal_(diagonal),
          fixed_(count_pairs(structure, observed, one2n(structure.nr()), diagonal)) {}

    PairCounts operator()(const tivec& p) const {
        const int n = p.n();
        double products = 0;
        std::int64_t matches = 0, both = 0;
        const int* const to = p.data();
        for (int i = 1; i <= n; ++i) {
            const float* const f_row = structure_.row(i).data();
            // Row i of the structure is paired with row p[i] of the observed matrix, and its
            // columns are permuted likewise. The entries of p count from 1 and the raw row from 0,
            // hence the - 1 below.
            const float* const e_row = observed_.row(p[i]).data();
            for (int j = 0; j < n; ++j) {
                const float f = f_row[j], e = e_row[to[j] - 1];
                products += double{e} * f;
                matches += e == f;
                // The single & evaluates both tests without a branch; each is a bool, so the
                // result is 0 or 1.
                both += (e != 0) & (f != 0);
            }
        }
        // The diagonal is summed with the rest, which keeps the loop free of tests, and taken out again.
        for (int i = 1; i <= n && diagonal_ == Diagonal::excluded; ++i) {
            // Rows and columns move together, so a diagonal cell of the structure was paired with
            // a diagonal cell of the observed matrix, and exactly that pair is removed.
            const float f = structure_(i, i), e = observed_(p[i], p[i]);
            products -= double{e} * f;
            matches -= e == f;
            both -= (e != 0) & (f != 0);
        }
        // Starting from the fixed counts carries over the pair totals, so only the sums that
        // depend on the arrangement are replaced.
        PairCounts counts = fixed_;
        const pair_sums::PresenceTable<double, pair_sums::NonZero>& fixed = fixed_.presence;
        const double with_f = fixed.both + fixed.first_only, with_e = fixed.both + fixed.second_only;
        const auto both_present = static_cast<double>(both);
        counts.products.total = products;
        counts.matches.total = static_cast<double>(matches);
        counts.presence.both = both_present;
        counts.presence.first_only = with_f - both_present;
        counts.presence.second_only = with_e - both_present;
        // Adds the cells present in both back, as they were subtracted twice. With 6 pairs, 3
        // present in the structure, 2 in the observed matrix and 1 in both, the table is 1 both, 2
        // first only, 1 second only and 6 - 3 - 2 + 1 = 2 neither.
        counts.presence.neither = fixed_.products.pairs - with_f - with_e + both_present;
        return counts;
    }

private:
    const tsmat& structure_;
    const tsmat& observed_;
    Diagonal diagonal_;
    PairCounts fixed_;
};

std::array<double, measures> measures_of(const PairCounts& counts) {
    std::array<double, measures> values;
    values.fill(missing);
    const double n = counts.products.pairs;
    // Without pairs, as for a single node with the diagonal excluded, each measure stays missing
    // rather than being divided by 0.
    if (n == 0) return values;
    values[cross_product] = counts.products.mean();
    values[matching] = counts.matches.mean();
    values[jaccard] = counts.presence.shared_over_present();
    values[gamma] = counts.presence.gamma();
    // Mismatches are the pairs that do not match: 6 pairs with 4 matches give 2.
    values[hamming] = n - counts.matches.total;
    return values;
}

}  // namespace

tsmat older_qap_measures(const tsmat& structure, const tsmat& observed, Diagonal diagonal, int arrangements,
                         SystemGenerator& generator) {
    // Must come first, as the loops size themselves by one matrix and index both.
    check_same_nodes(structure, observed);
    const int n = observed.nr();
    // Every arrangement with a value, the observed one first.
    std::array<tunivariate, measures> values;
    // The quick loop also reads the diagonal, which must then hold numbers too.
    const bool complete = !has_missing(structure) && !has_missing(observed);
    const CompleteArrangements complete_arrangements(structure, observed, diagonal);
    // Has a side effect: besides returning the measures it adds those that are not missing to
    // values. It must therefore run exactly once per arrangement, the observed one included, or
    // Avg, SD and NPerm go wrong.
    const auto statistic = [&](const tivec& p) {
        const auto measured =
            measures_of(complete ? complete_arrangements(p) : count_pairs(structure, observed, p, diagonal));
        for (int m = 0; m < measures; ++m) {
            if (!is_missing(measured[m])) values[m].addcase(measured[m]);
        }
        return measured;
    };
    // The observed arrangement is one of the number asked for, so 2500 means 2499 drawn. Both 0
    // and 1 mean that none are drawn.
    const PermutationPlan plan{.count = std::max(arrangements - 1, 0), .on_stop = OnStop::keep_what_is_done};
    const auto tallies = permutation_test(
        n, plan, [&](tivec& p) { swap_each_with_any_once_seeded(p, generator); }, statistic);

    tsmat table(measures, 7, missing_as<float>);
    table.cdvn = {"Value", "Signif", "Avg", "SD", "P(Large)", "P(Small)", "NPerm"};
    for (const char* label : row_labels) table.rdvn.append(label);
    for (int m = 0; m < measures; ++m) {
        const PermutationTally& tally = tallies[m];
        const tstatsrec stats = values[m].calc();
        const int row = m + 1;
        table(row, 1) = static_cast<float>(tally.observed());
        table(row, 3) = static_cast<float>(stats.n > 0 ? stats.mean : missing);
        table(row, 4) = static_cast<float>(stats.n > 0 ? stats.sd : missing);
        table(row, 7) = static_cast<float>(stats.n);
        // The tail columns keep the missing value the table was filled with, while the averages
        // above are still reported if other arrangements had a value.
        if (is_missing(tally.observed())) continue;
        const double counted = tally.counted() + 1;
        // The added 1 is the observed arrangement, which is as large and as small as itself. If 49
        // of 999 drawn ones are as large, P(Large) is 50 / 1000 = 0.05, and a proportion can never
        // be 0.
        const double as_large = (tally.ge() + 1) / counted, as_small = (tally.le() + 1) / counted;
        table(row, 2) = static_cast<float>(tally.observed() < 0 || m == hamming ? as_small : as_large);
        table(row, 5) = static_cast<float>(as_large);
        table(row, 6) = static_cast<float>(as_small);
    }
    return table;
}

ObservedCorrelation ObservedMatrixCorrelation(const tsmat& structure, const tsmat& observed, Diagonal diagonal) {
    ObservedCorrelation result;
    CoMoments moments;
    // In a rectangular matrix equal subscripts do not mean a node paired with itself, so nothing
    // is skipped there.
    const bool square = structure.IsSquare();
    for (int i = 1; i <= structure.nr(); ++i) {
        for (int j = 1; j <= structure.nc(); ++j) {
            if (square && i == j && diagonal == Diagonal::excluded) continue;
            const double f = structure(i, j), g = observed(i, j);
            if (is_missing(f) || is_missing(g)) {
                ++result.missing_pairs;
                continue;
            }
            result.hubert_gamma += f * g;
            moments.add(f, g);
        }
    }
    if (moments.x.weight < 1) return result;
    const double sff = moments.x.mcssq, sgg = moments.y.mcssq;
    const bool flat_f = sff < 1e-7, flat_g = sgg < 1e-7;
    // A constant matrix would make the divisor 0. Two constant ones count as fully alike, a
    // constant and a varying one as unrelated.
    result.r = flat_f && flat_g ? 1 : flat_f || flat_g ? 0 : moments.codeviation / std::sqrt(sff * sgg);
    return result;
}

}  // namespace kovalt
