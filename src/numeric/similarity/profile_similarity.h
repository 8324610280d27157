#pragma once

#include <string>
#include <vector>

#include "core/matrix3.h"
#include "numeric/linear/sparse_rows.h"
#include "numeric/similarity/profile_measures.h"

namespace kovalt {

/// What becomes of the four cells among the two actors who are compared. To retain them is to compare them where they
/// stand; the reciprocal way compares self-tie with self-tie, and the tie from a to b with that from b to a. A double
/// count takes them once more from the columns, and so includes the transpose whether or not that was asked for.
enum class ProfileDiagonal { ignore, retain1, retain2, reciprocal1, reciprocal2, retain, reciprocal };

std::string ProfileDiagonalModeName(ProfileDiagonal mode);
/// What a dialog lists: the names up to reciprocal2.
std::vector<std::string> offered_diagonal_modes();
/// What a listed mode stands for when only rows are compared: ignore, retain or reciprocal.
ProfileDiagonal without_transpose(ProfileDiagonal mode);

struct ProfileOptions {
    ProfileMeasure measure = VectorCorrelation;
    /// The measure does not depend on the order of the two actors, so half of the pairs are enough.
    bool symmetric = true;
    /// A profile has the actor's columns as well as the rows.
    bool include_transpose = true;
    ProfileDiagonal diagonal = ProfileDiagonal::ignore;
};

/// Cell (a, b) is the measure of the profiles of a and b over all matrices, which must be square. No labels.
/// The measures of the profile equivalence command (Euclidean distance, correlation, matches, positive matches,
/// overlaps, cross-products and coverage) come from sums over the nonzero cells: O(n^2 + the sum of the squared
/// column counts of nonzero cells) for the pairs of actors without a missing cell, and O(n) for each other pair.
/// Other measures compare every pair over its whole profiles, O(n^3).
[[nodiscard]] tsmat BuildProfileSimilarityMatrix(tsmat3 data, const ProfileOptions& options);
/// The same from the matrices' nonzero cells alone, which all have the same size.
[[nodiscard]] tsmat BuildProfileSimilarityMatrix(std::vector<SparseRows> matrices, const ProfileOptions& options);

/// The same, every pair compared over its whole profiles: O(n^3).
[[nodiscard]] tsmat ProfileSimilarityByPairs(tsmat3 data, const ProfileOptions& options);

}  // namespace kovalt
