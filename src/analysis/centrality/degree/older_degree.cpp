#include "analysis/centrality/degree/older_degree.h"

#include "core/cell_total.h"
#include "core/columns.h"
#include "core/marginals.h"
#include "core/recode.h"
#include "graph/centralization.h"

namespace kovalt {
namespace {

constexpr char share_label[] = "Share";

double full_strength(const tsmat& network, Diagonal diagonal) {
    const double largest = zero_if_missing(largest_cell(network, diagonal));
    return largest < 1e-7 ? 1 : largest;
}

/// Each value as a part of the whole; missing where there is no whole to be a part of.
tdvec shares_of(tdvec values, double whole) {
    for (double& value : values) value = whole != 0 ? value / whole : missing;
    return values;
}

/// A shortfall from the largest score over the most it could be; missing where the network is too small to have any.
double centralization(double shortfall, double most) { return most != 0 ? shortfall / most : missing; }

}  // namespace

OlderDegrees older_degrees(tsmat network, DegreeModel model, Diagonal diagonal) {
    if (model == DegreeModel::symmetric) symmetrize(network);
    const auto [out, in] = getmarginals(network, diagonal);
    const double n = network.nr();
    const double partners = diagonal == Diagonal::included ? n : n - 1;
    const double largest_tie = full_strength(network, diagonal);
    const double one_percent = partners * largest_tie / 100;

    tsmat table;
    if (model == DegreeModel::symmetric) {
        appendcol(table, "Degree", out);
        appendcol(table, "NrmDegree", shares_of(out, one_percent));
        appendcol(table, share_label, shares_of(out, getsum(out)));
        return {std::move(table),
                largest_tie,
                {centralization(shortfall_from_largest(out), largest_tie * (n - 1) * (n - 2))}};
    }
    appendcol(table, "OutDegree", out);
    appendcol(table, "InDegree", in);
    appendcol(table, "NrmOutDeg", shares_of(out, one_percent));
    appendcol(table, "NrmInDeg", shares_of(in, one_percent));
    const double star = partners * partners * largest_tie;
    return {std::move(table),
            largest_tie,
            {centralization(shortfall_from_largest(out), star), centralization(shortfall_from_largest(in), star)}};
}

DegreeConcentration degree_concentration(const OlderDegrees& degrees) {
    const tdvec shares = extractcolumn<double>(degrees.table, degrees.table.cdvn.lookup(share_label));
    // Without a tie there are no shares, and one node has no spread of them to measure.
    if (shares.n() == 0 || is_missing(shares[1])) return {missing, missing};
    double sum_of_squares = 0;
    for (const double share : shares) sum_of_squares += share * share;
    if (shares.n() == 1) return {sum_of_squares, missing};
    const double if_equal = 1.0 / shares.n();
    // Rounded shares can put the sum a trace below its minimum.
    return {sum_of_squares, std::max(sum_of_squares - if_equal, 0.0) / (1 - if_equal)};
}

}  // namespace kovalt
