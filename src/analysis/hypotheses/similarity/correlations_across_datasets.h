#pragma once

#include <string>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// Variables with their values for the same cases, gathered from several datasets.
struct Variables {
    std::vector<std::string> names;
    std::vector<std::vector<float>> values;

    /// A name already taken gets "-" and `suffix`, then "-2", "-3", ... until it is new.
    void add(std::string name, const std::string& suffix, std::vector<float> cases);
};

/// The product-moment correlation of every pair, over the cases where both are present; missing without a pair or
/// with a variance below 1E-7. Labelled with the names, 1 on the diagonal. O(variables^2 x cases).
[[nodiscard]] tsmat correlation_matrix(const Variables& variables);

}  // namespace kovalt
