#pragma once

#include <optional>

#include "core/node_list.h"

namespace kovalt {

/// Power from partners that have few alternatives and little power themselves. Pass k weighs beta^(k - 1); the passes
/// end early once no score moves by 0.0001. The scores start at 1 unless others are given. Refuses a list that is not
/// square.
///
/// Saves the transposed list as the dataset "tra", and the alternatives as "ALT": cell (i, j) is the number of nodes,
/// other than i and its alters, that send a tie to j.
tsvec PsiScores(const tnodelist& list, float beta, int max_passes, std::optional<tsvec> start = {});

}  // namespace kovalt
