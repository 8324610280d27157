#pragma once

#include <vector>

#include "core/label_lookup.h"

namespace kovalt {

enum class LabelListMethod { primary, intersection, unite };
enum class LabelOrder { primary, lexicographic, numerical };

/// One list of labels from those of several datasets, the first being the primary's: its labels, repeats included;
/// only those that every other has; or those of all, each new one once in the spelling met first. Comparisons follow
/// the letter case throughout. O(total labels).
[[nodiscard]] tstrvec matched_labels(const std::vector<tstrvec>& labels, LabelListMethod method,
                                     LetterCase letter_case);

/// Sorts in place: lexicographically by the locale's collation (by the case-folded texts when case is ignored), or
/// numerically by the texts padded to 25 characters and compared character by character, or not at all.
void sort_labels(tstrvec& labels, LabelOrder order, LetterCase letter_case);

}  // namespace kovalt
