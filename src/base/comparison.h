#pragma once

#include <optional>
#include <string_view>

#include "base/values.h"

namespace kovalt {

/// How a value is held against a cut-off. The order is that of the dialogs' lists.
enum class Comparison { greater, greater_or_equal, equal, less_or_equal, less, not_equal };

/// Equality is NearlyEqual. A missing x is compared like any number, so callers test for it first.
inline bool satisfies(double x, Comparison comparison, double cut) {
    switch (comparison) {
        case Comparison::greater: return x > cut;
        case Comparison::greater_or_equal: return x >= cut;
        case Comparison::equal: return NearlyEqual(x, cut);
        case Comparison::less_or_equal: return x <= cut;
        case Comparison::less: return x < cut;
        case Comparison::not_equal: return NotNearlyEqual(x, cut);
    }
    return false;
}

/// The operator that the word begins with: gt, ge, eq, le, lt, ne in any case, or >, >=, =, <=, <, <>.
std::optional<Comparison> ComparisonCode(std::string_view word);

}  // namespace kovalt
