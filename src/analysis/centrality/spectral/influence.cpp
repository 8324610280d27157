#include "analysis/centrality/spectral/influence.h"

#include "core/cell_loops.h"
#include "core/columns.h"
#include "core/marginals.h"
#include "core/recode.h"
#include "core/vector_math.h"
#include "numeric/inversion.h"

namespace kovalt {
namespace {

tdmat identity_minus(double factor, const tsmat& network) {
    tdmat system(network.nr(), network.nc());
    // The factor is infinite where the cells sum to 0, which must not spoil a network without ties.
    std::ranges::transform(network.cells(), system.cells().begin(),
                           [factor](float x) { return zero_if_missing(x) == 0 ? 0 : -factor * x; });
    for (int i = 1; i <= system.nr(); ++i) system(i, i) += 1;
    return system;
}

void keep_net_influence(tsmat& influence) {
    const double sum = getsum(influence.cells());
    const double divisor = sum != 0 ? sum : 1;
    for_each_mirrored_pair(influence, [divisor](float& below, float& above) {
        below = static_cast<float>((static_cast<double>(below) - above) / divisor);
        above = 0 - below;
    });
    setdiagonal(influence, 0);
}

}  // namespace

std::optional<tsmat> dyadic_influence(const tsmat& network, const InfluenceOptions& options) {
    const double divisor = options.divide_by_sum ? getsum(network.cells()) : 1;
    std::optional influence = LuInvertExtended(identity_minus(options.beta / divisor, network)).inverse;
    if (!influence) return std::nullopt;
    if (options.method != InfluenceMethod::hubbell) {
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
