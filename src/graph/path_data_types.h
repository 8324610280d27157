#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/keywords.h"
#include "graph/valued_paths.h"

namespace kovalt {

/// One reading of a network's cells, as the paths through it see them.
struct PathDataType {
    std::string_view name;
    /// What the command finds for data of this type, for its report.
    std::string_view explanation;
    /// None for adjacency, where any tie is as good as any other.
    std::optional<PathAlgebra> algebra;
};

/// What a command finds for each type of data.
struct PathExplanations {
    std::string_view adjacency;
    std::string_view strengths;
    std::string_view costs;
    std::string_view probabilities;
};

/// The words for the types of data, in the order in which they are tried: adjacency ("a", "n"), strengths ("s",
/// "ca"), costs ("c", "d") and probabilities ("p"), each with the command's own explanation.
constexpr std::array<Keyword<PathDataType>, 4> path_data_types(const PathExplanations& explained) {
    return {{
        {"a|n", {"ADJACENCY", explained.adjacency, std::nullopt}},
        {"s|ca", {"STRENGTHS", explained.strengths, strongest_path}},
        {"c|d", {"COSTS", explained.costs, cheapest_path}},
        {"p", {"PROBABILITIES", explained.probabilities, most_probable_path}},
    }};
}

}  // namespace kovalt
