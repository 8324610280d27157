/*
 * Draws a second slice from a first one: each absent tie gets one random draw against a chance
 * worked out from the first slice, and present ties are kept.
 */
#include "analysis/change/ict/change_simulator.h"

#include "platform/progress.h"

namespace kovalt {
namespace {

bool is_tie(const timat& m, int i, int j) { return kovalt::is_tie(m(i, j)); }

}  // namespace

double formation_chance(const timat& first, const std::optional<tsvec>& attribute, const ChangeEffects& effects,
                        int ego, int j) {
    if (ego % 2 == 0) return effects.baseline;
    // The effects combine as independent chances of not forming the tie: 0.1, 0.5 and 0.5 give 1 -
    // 0.9 x 0.5 x 0.5 = 0.775.
    double stays_apart = 1 - effects.baseline;
    if (effects.reciprocity > 0 && is_tie(first, j, ego)) stays_apart *= 1 - effects.reciprocity;
    if (effects.transitivity > 0) {
        for (int k = 1; k <= first.nr(); ++k) {
            if (k != ego && k != j && is_tie(first, ego, k) && is_tie(first, k, j)) {
                stays_apart *= 1 - effects.transitivity;
                // One two-step path is enough; further ones do not raise the chance.
                break;
            }
        }
    }
    if (attribute && effects.homophily > 0) {
        const float a = (*attribute)[ego], b = (*attribute)[j];
        if (!is_missing(a) && a == b) stays_apart *= 1 - effects.homophily;
    }
    return 1 - stays_apart;
}

timat simulate_tie_formation(const timat& first, const std::optional<tsvec>& attribute, const ChangeEffects& effects,
                             SystemGenerator& generator) {
    const int n = first.nr();
    if (attribute) check_index(n, attribute->n());
    // New ties go into the copy only, so that the order of egos does not affect the chances.
    timat second = first;
    for (int ego = 1; ego <= n; ++ego) {
        checkpoint(ego - 1, n);
        for (int j = 1; j <= n; ++j) {
            if (j == ego || is_tie(first, ego, j)) continue;
            const double draw = generator.real();
            if (draw <= formation_chance(first, attribute, effects, ego, j)) second(ego, j) = 1;
        }
    }
    return second;
}

}  // namespace kovalt
