#pragma once

#include <optional>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

/// The chances with which a node forms a tie: a baseline, raised by a tie in return, by a two-step path to the alter
/// and by an equal attribute value.
struct ChangeEffects {
    double baseline = 0.1;
    double reciprocity = 0.5;
    double transitivity = 0.5;
    double homophily = 0;
};

/// The chance that ego forms a tie to j, from the ties of `first`. Only odd-numbered egos follow the effects; the
/// others keep the baseline. Attribute values match only when both are present and exactly equal.
double formation_chance(const timat& first, const std::optional<tsvec>& attribute, const ChangeEffects& effects,
                        int ego, int j);

/// A later slice of `first`: its ties, and a new tie of value 1 from ego to j wherever a draw from `generator`, taken
/// for each absent pair ego by ego before its chance is worked out, is at most that chance.
timat simulate_tie_formation(const timat& first, const std::optional<tsvec>& attribute, const ChangeEffects& effects,
                             SystemGenerator& generator);

}  // namespace kovalt
