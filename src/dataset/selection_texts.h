#pragma once

#include <string>
#include <string_view>

#include "core/selection.h"
#include "dataset/number_lists.h"

// Texts that name positions or values: a number list, or a reference such as `"my data" COL 2` to a row, a column or
// the diagonal of a dataset. A text is a number list if it starts with an integer, a hyphen range, ALL, FIRST, LAST or
// NONE. A path needs quotes only if it holds a blank or another delimiter. Failures throw Error. Positions are not
// checked against the size; tdsl::positions does that.

namespace kovalt {

/// The older grammar over 1..n, or a reference, in which a number alone means a row. Values read from a dataset are a
/// mask if they include a 0 or are all 1, and otherwise positions.
[[nodiscard]] tdsl ParseSelectionList(std::string_view text, int n);
/// ParseSelectionList, refusing a position outside 1..n with an Error that names the dimension (`plural`, "rows").
[[nodiscard]] tivec ParseSelectionWithin(std::string_view text, int n, std::string_view plural);
/// The same with the newer grammar, and a number alone means a column.
[[nodiscard]] tdsl ParseSelectionListTdsl(std::string_view text, int n);

// T is int, float or double. Values are taken as they are stored, and become integers by the older rule.

/// The older grammar over 1..n, which IDENTITY may start too, or a reference, in which a number alone means a row.
template <class T>
[[nodiscard]] tvec<T> ParseValueList(std::string_view text, int n);
/// A reference, in which a name alone means column 1.
template <class T>
[[nodiscard]] tvec<T> ParseDatasetVector(std::string_view text);
[[nodiscard]] inline tivec ParseDatasetTivec(std::string_view text) { return ParseDatasetVector<int>(text); }

/// Plain integers, or a reference, in which a number alone means a column. Reals are rounded.
[[nodiscard]] tivec ParseIntegerVector(std::string_view text);

struct DatasetReference {
    std::string name;
    /// The upper-case initial of the second token; a lower-case "c" without one.
    char letter = 'c';
    int k = 1;
};

/// Never fails: what the text lacks keeps its default.
[[nodiscard]] DatasetReference SplitDatasetReference(std::string_view text);

/// Throws Error "ERROR: The list of rows names 7, but there are 5 rows." for a position outside 1..size.
void require_within(const tivec& positions, int size, std::string_view plural);

/// The positions whose flag is 1.
[[nodiscard]] tdsl SelectionFromFlags(const tivec& flags);

}  // namespace kovalt
