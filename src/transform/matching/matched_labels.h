#pragma once

#include <vector>

#include "core/label_lookup.h"
#include "core/label_matching.h"

namespace kovalt {

enum class LabelListMethod { primary, intersection, unite };
enum class LabelOrder { primary, lexicographic, numerical };

/// The primary's labels, those of them that every other list has, or those of all: combine_labels in the order of
/// the form's choices.
[[nodiscard]] inline tstrvec matched_labels(const std::vector<tstrvec>& labels, LabelListMethod method,
                                            LetterCase letter_case) {
    constexpr LabelSet sets[] = {LabelSet::primary, LabelSet::intersection, LabelSet::union_of};
    return combine_labels(labels, sets[static_cast<int>(method)], letter_case);
}

/// Sorts in place: lexicographically by the locale's collation (by the case-folded texts when case is ignored), or
/// numerically by the texts padded to 25 characters and compared character by character, or not at all.
void sort_labels(tstrvec& labels, LabelOrder order, LetterCase letter_case);

}  // namespace kovalt
