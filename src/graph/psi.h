#pragma once

#include <optional>

#include "core/matrix.h"
#include "core/node_list.h"

namespace kovalt {

struct PsiResult {
    tsvec scores;
    /// Cell (i, j): how many nodes, other than i and its alters, send a tie to j. Labelled with the list's rows.
    timat alternatives;
};

/// Power from partners that have few alternatives and little power themselves. Pass k weighs beta^(k - 1); the passes
/// end early once no score moves by 0.0001. The scores start at 1 unless others are given. Refuses a list that is not
/// square.
PsiResult PsiScores(const tnodelist& list, float beta, int max_passes, std::optional<tsvec> start = {});

}  // namespace kovalt
