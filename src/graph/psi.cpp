/*
 * Counts first, for each ego and receiver, the senders outside ego's own side, and then refines
 * the scores in passes against that fixed table. Both the table and the transposed list are saved
 * before the passes begin.
 */
#include "graph/psi.h"

#include <algorithm>
#include <cmath>

#include "core/node_list_editing.h"
#include "dataset/dataset.h"
#include "graph/degrees.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

timat count_alternatives(const tnodelist& list) {
    const tivec senders = getindegree(list);
    timat alternatives(list.nr(), list.nr());
    alternatives.rdvn = alternatives.cdvn = list.rdvn;
    for (int ego = 1; ego <= list.nr(); ++ego) {
        checkpoint(ego - 1, list.nr());
        // Starts from the number of senders to each node; the loop below takes off the ties sent
        // by ego and its alters.
        std::ranges::copy(senders, alternatives.row(ego).begin());
        tivec own_side = list.getalters(ego);
        // Without this test an ego with a tie to itself would be taken off twice.
        own_side.appendifnew(ego);
        for (const int sender : own_side) {
            for (const int receiver : list.getalters(sender)) --alternatives(ego, receiver);
        }
    }
    return alternatives;
}

/// Whether any score has moved.
bool update_scores(tsvec& scores, const tnodelist& list, const timat& alternatives, double weight) {
    // The copy makes a pass read the scores of the pass before, so the order of the nodes does not
    // matter.
    const tsvec previous = scores;
    bool moved = false;
    for (int ego = 1; ego <= list.nr(); ++ego) {
        double score = 0;
        for (const int alter : list.getalters(ego)) {
            // Adding 1 keeps the divisor above 0 when there are no alternatives. With weight 1, 3
            // alternatives and a previous score of 0.5, an alter adds 1 / (4 * 0.5) = 0.5. Alters
            // at 0 or below add nothing.
            if (previous.at(alter) > 0) score += weight / ((alternatives(ego, alter) + 1.0) * previous[alter]);
        }
        if (NearlyEqual(score, previous.at(ego))) continue;
        scores[ego] = static_cast<float>(score);
        moved = true;
    }
    return moved;
}

}  // namespace

tsvec PsiScores(const tnodelist& list, float beta, int max_passes, std::optional<tsvec> start) {
    require_square(list);
    const timat alternatives = count_alternatives(list);
    save_dataset("tra", transposeof(list));
    save_dataset("ALT", alternatives);
    tsvec scores = std::move(start).value_or(tsvec(list.nr(), 1));
    for (int passes = 0; passes < max_passes; ++passes) {
        checkpoint(passes, max_passes);
        // The first pass has weight 1, whatever beta is. Without any pass the starting scores are
        // returned.
        if (!update_scores(scores, list, alternatives, static_cast<float>(std::pow(beta, passes)))) break;
    }
    return scores;
}

}  // namespace kovalt
