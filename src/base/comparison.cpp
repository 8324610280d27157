#include "base/comparison.h"

#include "base/keywords.h"

namespace kovalt {

std::optional<Comparison> ComparisonCode(std::string_view word) {
    using enum Comparison;
    // The symbols of two characters come before those they begin with.
    return find_keyword<Comparison>(word, {{"ge|>=", greater_or_equal},
                                           {"le|<=", less_or_equal},
                                           {"ne|<>", not_equal},
                                           {"gt|>", greater},
                                           {"lt|<", less},
                                           {"eq|=", equal}});
}

}  // namespace kovalt
