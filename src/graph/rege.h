#pragma once

#include "core/matrix3.h"

namespace kovalt {

struct RegeOptions {
    int iterations = 3;
    /// Every relation is replaced by its distances in steps, n where there is no path.
    bool to_geodesics = false;
    Diagonal diagonal = Diagonal::excluded;
};

/// Regular equivalence from 0 to 1, by the REGE iteration: two nodes are alike as far as each tie of one is matched, in
/// all relations and both directions, by a tie of the other to an alter who was alike in the iteration before.
///
/// The result has a title and no labels. A missing cell is no tie; a negative one, or a matrix that is not square,
/// throws Error. An iteration takes at most the square of the number of ties.
[[nodiscard]] tsmat RegeSimilarities(tsmat3 relations, const RegeOptions& options = {});

}  // namespace kovalt
