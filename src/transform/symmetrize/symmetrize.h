#pragma once

#include <optional>
#include <string_view>

#include "core/recode.h"

namespace kovalt {

/// What a cell above the diagonal and its mirror image below both become. The comparisons give 1 or 0.
enum class SymmetrizeMethod {
    maximum,
    minimum,
    average,
    sum,
    /// Absolute.
    difference,
    product,
    /// Upper by lower; missing if the lower is nearly 0.
    division,
    lower_half,
    upper_half,
    upper_greater,
    upper_greater_or_equal,
    /// Exactly, unlike upper_not_equal.
    upper_equal,
    upper_less,
    upper_less_or_equal,
    upper_not_equal,
};

std::string_view name_of(SymmetrizeMethod method);
/// The method of that name, case ignored, else the first of whose keywords the text matches one.
std::optional<SymmetrizeMethod> find_symmetrize_method(std::string_view text);

/// Among the pairs without a missing cell. Each is missing if there is nothing to take a share of.
struct PairShares {
    /// Of all pairs, those whose cells are nearly equal.
    double symmetric;
    /// Of the pairs with a positive cell, those with two.
    double reciprocated;
};

/// Symmetrizes a square matrix, leaving its diagonal, and says what it was like before.
PairShares SymmetrizePairs(tsmat& m, SymmetrizeMethod method, MissingPartner missing_partner);

}  // namespace kovalt
