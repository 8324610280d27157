/*
 * Derives a matrix of influence between nodes by inverting I - beta A, then adapts it to the
 * chosen method. overall_influence() reduces such a matrix to its row and column sums.
 */
#include "analysis/centrality/spectral/influence.h"

#include "core/cell_loops.h"
#include "core/columns.h"
#include "core/marginals.h"
#include "core/recode.h"
#include "core/vector_math.h"
#include "graph/beta_centrality.h"
#include "graph/tie_weights.h"
#include "numeric/linear/inversion.h"

namespace kovalt {
namespace {

// The sum is taken first, diagonal included, because the loop overwrites the cells. With a sum of
// 8, a pair of 3 below and 1 above becomes 0.25 and -0.25.
void keep_net_influence(tsmat& influence) {
    const double sum = getsum(influence.cells());
    const double divisor = sum != 0 ? sum : 1;
    for_each_mirrored_pair(influence, [divisor](float& below, float& above) {
        below = static_cast<float>((static_cast<double>(below) - above) / divisor);
        // Subtracting from 0 avoids a negative zero where the pair is balanced.
        above = 0 - below;
    });
    setdiagonal(influence, 0);
}

}  // namespace

std::optional<tsmat> dyadic_influence(const tsmat& network, const InfluenceOptions& options) {
    const tsmat weights = tie_weights(network);
    const bool has_ties = std::ranges::any_of(weights.cells(), [](float x) { return x != 0; });
    const double divisor = options.divide_by_sum && has_ties ? getsum(weights.cells()) : 1;
    std::optional influence = LuInvertExtended(identity_minus(options.beta / divisor, weights)).inverse;
    if (!influence) return std::nullopt;
    if (options.method != InfluenceMethod::hubbell) {
        // Takes out the identity, the zero-step term of I + beta A + (beta A)^2 + ..., and leaves
        // the paths of one or more steps.
        for (int i = 1; i <= influence->nr(); ++i) (*influence)(i, i) -= 1;
    }
    if (options.method == InfluenceMethod::taylor) keep_net_influence(*influence);
    influence->title = network.title;
    influence->setnm(network.nm());
    influence->copylabels(network);
    return influence;
}

tsmat overall_influence(const tsmat& dyadic) {
    const Marginals sums = getmarginals(dyadic);
    tsmat table;
    table.setnm(dyadic.nm());
    table.rdvn = dyadic.rdvn;
    table.mdvn = dyadic.mdvn;
    appendcol(table, "Row Sums", sums.rows);
    appendcol(table, "Col Sums", sums.columns);
    return table;
}

}  // namespace kovalt
