#pragma once

#include <string_view>

#include "core/vector.h"

// Lists of numbers as users type them. The two grammars differ, and batch files rely on both.

namespace kovalt {

/// The older grammar, for int, float or double:
///
///     3   NA                   a number; the missing value (0 among integers)
///     2 TO 9   9-2   1-9 BY 2  ranges, which may leave low..high
///     FIRST 3   LAST 2 BY 4    that many values from either end of low..high
///     NOT                      anywhere: the result is the complement within 1..high
///     |                        ends the list at once, without a complement
///     NONE                     as the whole text: nothing
///
/// Words count by their first letter, and every other one, such as ALL, stands for low..high. An empty list has no
/// storage. Throws Error for an end or a step that is no number, a negative step, and a gigantic range.
template <class T = int>
[[nodiscard]] tvec<T> ParseNumberList(std::string_view text, double low, double high, double step = 1);

/// The newer grammar: integers, ranges with TO or a hyphen, ALL, and FIRST and LAST for the bounds themselves. Other
/// words are ignored. Even an empty list has storage, so that it selects nothing. Throws Error for a gigantic range.
[[nodiscard]] tivec ParseNumberListTivec(std::string_view text, int first, int last);

/// Two numbers with a hyphen between them.
bool is_hyphen_range(std::string_view token);

/// Every token as an integer, 0 if it is none.
[[nodiscard]] tivec ParseIntegerList(std::string_view text);

/// The numbers 1..m that are not in the list.
[[nodiscard]] tivec ComplementList(const tivec& list, int m);

}  // namespace kovalt
