/*
 * Measures the alters of each ego by an attribute, as summary statistics for continuous values or
 * as tie strength by category. Both functions walk the alters through for_each_alter, which has
 * one overload for sparse rows and one for the full matrix; the two apply the same test, so an
 * alter means the same in either. Egos are handled independently, one output row each. Results are
 * gathered as doubles and narrowed to float when stored.
 */
#include "analysis/ego/composition/ego_composition.h"

#include <array>
#include <cmath>

#include "base/statistics.h"
#include "core/columns.h"
#include "numeric/statistics/frequencies.h"

namespace kovalt {
namespace {

/// Calls visit(alter, strength) for each alter of the ego that has a value.
template <class Visit>
void for_each_alter(const tsmat& network, const tsvec& attribute, int ego, Visit visit) {
    // Nodes count from 1 but the span from 0, hence row[j - 1].
    const std::span<const float> row = network.row(ego);
    for (int j = 1; j <= network.nc(); ++j) {
        if (j != ego && is_tie(row[j - 1]) && !is_missing(attribute[j])) visit(j, row[j - 1]);
    }
}

bool passes(const ContinuousComposition& options, const tstatsrec& all, double value) {
    // Written as a negation so that a deviation that is not a number also lets the value through,
    // and the division below never meets a zero.
    if (!(all.sd > 0)) return true;  // alters all alike, or none
    // The distance from the mean in standard deviations: with mean 10 and deviation 2, a value of
    // 13 has z = 1.5 and fails an upper bound of 1.
    const double z = (value - all.mean) / all.sd;
    const bool under = !options.above || z <= *options.above;
    // The lower bound is given as a positive distance, so 1 stands for z >= -1.
    const bool over = !options.below || z >= -*options.below;
    return options.both ? under && over : under || over;
}

/// The same over the cells that are not zero, in the same order.
template <class Visit>
void for_each_alter(const SparseRows& network, const tsvec& attribute, int ego, Visit visit) {
    // The column numbers are node numbers from 1, used directly as indices of the attribute.
    const std::span<const int> columns = network.columns(ego);
    const std::span<const float> cells = network.values(ego);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int j = columns[c];
        if (j != ego && is_tie(cells[c]) && !is_missing(attribute[j])) visit(j, cells[c]);
    }
}

}  // namespace

tsmat continuous_composition(const SparseRows& network, const tsvec& attribute, const ContinuousComposition& options) {
    const int columns = options.weighted ? 7 : 6;
    tsmat measures(network.n(), columns);
    const bool filtered = options.above || options.below;
    for (int ego = 1; ego <= network.n(); ++ego) {
        const auto weight = [&](float strength) { return options.weighted ? double{strength} : 1.0; };
        tunivariate all, kept;
        for_each_alter(network, attribute, ego,
                       [&](int j, float strength) { all.addcasewt(attribute[j], weight(strength)); });
        // Filtering takes a second pass, since the mean and deviation of all the ego's alters must
        // be known before one of them can be judged. The bounds therefore differ from ego to ego,
        // and use the same weights as the results.
        if (filtered) {
            const tstatsrec spread = all.calc();
            for_each_alter(network, attribute, ego, [&](int j, float strength) {
                if (passes(options, spread, attribute[j])) kept.addcasewt(attribute[j], weight(strength));
            });
        }
        // Without filters kept stays empty and the first pass is already the answer.
        const tstatsrec r = (filtered ? kept : all).calc();
        const bool some = r.n > 0;
        // Seven values are laid out in the order of the column labels. Without weights there are
        // six columns, so the last value, the sum of the weights, is not copied. The two counts
        // are stored even where the other measures are missing.
        const std::array<double, 7> row{some ? r.mean : missing,
                                        some ? r.tot : missing,
                                        some ? r.min : missing,
                                        some ? r.max : missing,
                                        some ? r.sd : missing,
                                        r.n,
                                        r.sumwt};
        for (int k = 1; k <= columns; ++k) measures(ego, k) = static_cast<float>(row[k - 1]);
    }
    measures.cdvn = {"Avg", "Sum", "Min", "Max", "StdDev", "Num"};
    if (options.weighted) measures.cdvn.append("WtdNum");
    return measures;
}

CategoricalComposition categorical_composition(const tsmat& network, const tsvec& attribute) {
    tfrequencies<float> counts;
    for (const float value : attribute) {
        if (!is_missing(value)) counts.addcase(value);
    }
    CategoricalComposition result{.categories = counts.calc(tsortby::sValue)};
    const tstrvec& labels = result.categories.rdvn;
    // The number of distinct values present, which sets the width of the table.
    const int m = labels.n();
    // The category of each node, as the row of its value in the table.
    tivec category(attribute.n());
    for (int i = 1; i <= attribute.n(); ++i) {
        // Found by text, so tostring must write a value just as the frequency table labels it. A
        // node with a missing value is given no category, and for_each_alter skips it, so its
        // entry is never used.
        if (!is_missing(attribute[i])) category[i] = labels.lookup(tostring(attribute[i]));
    }

    tsmat& table = result.composition;
    // The ego's value, m strengths, m shares and two measures. With m = 3 that is 9 columns:
    // strengths in 2 to 4, shares in 5 to 7, Heterogeneity in 8 and IQV in 9.
    table.allocsize(network.nr(), 2 * m + 3);
    table.rdvn = network.rdvn;
    table.cdvn.append("");
    for (const std::string& label : labels) table.cdvn.append("f" + label);
    for (const std::string& label : labels) table.cdvn.append("p" + label);
    table.cdvn.append("Heterogeneity");
    table.cdvn.append("IQV");
    tdvec weights(m);
    for (int ego = 1; ego <= network.nr(); ++ego) {
        // The vector is shared by all egos, so the strengths of the one before must be cleared.
        weights.fill(0);
        for_each_alter(network, attribute, ego, [&](int j, float strength) { weights[category[j]] += strength; });
        double total = 0;
        for (const double weight : weights) total += weight;
        table(ego, 1) = attribute[ego];
        for (int g = 1; g <= m; ++g) {
            table(ego, g + 1) = static_cast<float>(weights[g]);
            // Strengths of 2 and 6 give shares of 0.25 and 0.75. A total of zero, as for an ego
            // without alters, would divide by zero.
            table(ego, m + g + 1) = total != 0 ? static_cast<float>(weights[g] / total) : missing_as<float>;
        }
        const Heterogeneity spread = heterogeneity_of(weights);
        table(ego, 2 * m + 2) = static_cast<float>(spread.het);
        table(ego, 2 * m + 3) = static_cast<float>(spread.iqv);
    }
    return result;
}

}  // namespace kovalt
