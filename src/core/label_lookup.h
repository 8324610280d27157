#pragma once

#include <string>
#include <string_view>

#include "core/labels.h"
#include "core/value_index.h"

// Finding labels of one dataset among those of another, by hash.

namespace kovalt {

enum class LetterCase { significant, ignored };

/// The text that two labels share when they are to match.
[[nodiscard]] std::string label_key(std::string_view label, LetterCase letter_case);

/// The labels as keys, in order: the index finds each key's first position.
[[nodiscard]] ValueIndex<std::string> label_index(const tstrvec& labels, LetterCase letter_case);

/// The first position in `labels` of each of `wanted`, 0 where there is none. O(n + m).
[[nodiscard]] tivec positions_of(const tstrvec& wanted, const tstrvec& labels, LetterCase letter_case);

}  // namespace kovalt
