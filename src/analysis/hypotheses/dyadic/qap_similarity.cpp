/*
 * Computes seven measures of likeness between two networks and tests them by relabelling the nodes
 * of the second. The detailed test recomputes all the measures from the dyads for each
 * permutation, so it copes with missing cells. The fast test follows only the sum of products and
 * rescales it to a correlation, which works because means and deviations stay fixed when no cell
 * is missing. Both seed the generator just before permuting and build their tables through
 * append_outcome, so print can handle either.
 */
#include "analysis/hypotheses/dyadic/qap_similarity.h"

#include "core/columns.h"
#include "numeric/random/permutations.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/significance/qap.h"

namespace kovalt {
namespace {

// In the order of tsim::Measure, whose values index this array.
constexpr std::array measure_names{"Pearson Correlation", "Euclidean Distance",    "Hamming Distance", "Match Coef",
                                   "Jaccard Coef",        "Goodman-Kruskal Gamma", "Hubert Gamma"};

tsim::Measures getmeasures(const tsmat& a, const tsmat& b, const tivec& p, DyadChoice dyads) {
    return dyad_sums<tsim>(a, b, p, dyads).calc();
}

struct Outcome {
    double observed;
    tstatsrec permuted;
    double as_large = missing;
    double as_small = missing;
};

// Adds a row below those present. Significance takes the tail that points to likeness or its
// opposite: a correlation of 0.3 takes Prop >= Obs and one of -0.3 takes Prop <= Obs, while a
// distance takes Prop <= Obs whatever its size, since small distances mean alike.
void append_outcome(tsmat& results, int measure, const Outcome& outcome) {
    const auto& [observed, permuted, as_large, as_small] = outcome;
    const bool is_distance = measure == tsim::euclidean || measure == tsim::hamming;
    const double significance = observed > 0 && !is_distance ? as_large : as_small;
    const std::array row{observed,     significance, permuted.mean, permuted.sd,
                         permuted.min, permuted.max, as_large,      as_small};
    copyvec2row(results, results.nr() + 1, row, measure_names.at(measure));
}

tsmat empty_results() {
    tsmat results;
    results.cdvn = {"Obs Value", "Significance", "Average",     "Std Dev",
                    "Minimum",   "Maximum",      "Prop >= Obs", "Prop <= Obs"};
    return results;
}

/// Whole numbers near the means. Sums of products measured from them keep the digits in which arrangements differ,
/// which sums of values far from zero would lose, least of all once in single precision; and those of whole numbers
/// stay exact, so that equal arrangements tie.
struct Origins {
    explicit Origins(const tcorrrec& pairs) : x(std::round(pairs.mx)), y(std::round(pairs.my)) {}
    double x, y;
};

}  // namespace

tsim::Measures tsim::calc() const {
    Measures measures;
    measures.fill(missing_as<float>);
    const double n = matches_.pairs;
    if (n == 0) return measures;

    // An undefined ratio becomes 0 here, so for Jaccard and gamma such an arrangement stays in the
    // permutation tallies as a 0 instead of dropping out.
    const auto single = [](double value) { return static_cast<float>(is_missing(value) ? 0 : value); };
    measures[pearson] = static_cast<float>(moments_.correlation());
    measures[euclidean] = static_cast<float>(std::sqrt(squared_differences_.total));
    // The complement of the match coefficient: with 15 of 20 pairs equal, this is 0.25 and the
    // match 0.75.
    measures[hamming] = static_cast<float>((n - matches_.total) / n);
    measures[match] = static_cast<float>(matches_.mean());
    measures[jaccard] = single(presence_.shared_over_present());
    measures[goodman_kruskal] = single(presence_.gamma());
    measures[hubert] = static_cast<float>(products_.total);
    return measures;
}

tsmat tqapsim::runpermutations(const tsmat& a, const tsmat& b) const {
    check_same_nodes(a, b);
    generator->seed(static_cast<std::uint32_t>(seed));
    const auto shuffle = [this](tivec& p) { swap_each_with_later(p, *generator); };
    const auto tallies = permutation_test(a.nr(), {.count = nperm}, shuffle,
                                          [&](const tivec& p) { return getmeasures(a, b, p, dyads); });
    tsmat results = empty_results();
    // The tallies come in the order of the measures, so a running index names each row.
    for (int measure = 0; const PermutationTally& tally : tallies) {
        append_outcome(results, measure++, {tally.observed(), tally.distribution(), tally.pgreat(), tally.pless()});
    }
    return results;
}

tsmat tqapsim::runfastpermutations(const tsmat& a, const tsmat& b) const {
    const tivec identity = one2n(a.nr());
    const tcorrrec pairs = correlate_dyads(a, b, identity, dyads);
    const Origins origins(pairs);
    generator->seed(static_cast<std::uint32_t>(seed));
    const auto shuffle = [this](tivec& p) { swap_each_with_later(p, *generator); };
    // The sum of products turned into the correlation, which is compared in single precision as in the detailed test.
    const PermutedCrossProduct product(a, b, dyads, origins.x, origins.y);
    // Expanding the sum of (x - mx)(y - my) about the origins leaves the sum of products less this
    // term. With 12 pairs, means 3.4 and 0.2 and so origins 3 and 0, it is 12 x 0.4 x 0.2 = 0.96.
    // It is the same for every permutation, as is the scale.
    const double centre = pairs.n * (pairs.mx - origins.x) * (pairs.my - origins.y);
    const double scale = pairs.n * pairs.sx * pairs.sy;
    const PermutationTally tally =
        permutation_test(a.nr(), {.count = nperm, .rule = {.single_precision = true}}, shuffle,
                         [&](const tivec& p) { return scale > 0 ? (product(p) - centre) / scale : missing; });

    Outcome outcome{getmeasures(a, b, identity, dyads)[tsim::pearson], tally.distribution()};
    // The reported value comes from tsim, which calls the correlation missing for a tiny variance
    // even where the scale is above 0. The proportions must then stay missing too.
    if (is_valid_case(outcome.observed)) {
        outcome.as_large = tally.pgreat();
        outcome.as_small = tally.pless();
    }
    tsmat results = empty_results();
    append_outcome(results, tsim::pearson, outcome);
    return results;
}

void tqapsim::print(TextSink& out, const tsmat& results, std::string_view xname, std::string_view yname) const {
    print_qap_table(out, results, xname, yname, nperm, 4);
    // A single row comes from the fast test, which has no other measures to compare. With complete
    // data the squared distance is a fixed sum of squares less twice the sum of products, so
    // distance, Hubert's gamma and correlation rank the permutations alike.
    if (results.nr() == 1) return;
    out.put(
        "NOTE: When you have missing data, the significance of Hubert's Gamma and Euclidean Distance will differ from "
        "that");
    out.put("      of Pearson Correlation. Otherwise, they should be the same (unless the correlation is negative).");
}

}  // namespace kovalt
