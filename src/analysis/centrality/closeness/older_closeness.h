#pragma once

#include <vector>

#include "graph/closeness.h"
#include "graph/path_enumeration.h"

namespace kovalt {

enum class Directions { one, in_and_out };

struct OlderCloseness {
    /// Under their column labels: a raw score and a percentage, or for both directions two of each, "in" before "out".
    tsmat table;
    /// In percent, one for each direction.
    std::vector<double> centralizations;
    /// False if some distance had to be made up. Reciprocal and reversed distances never need that.
    bool all_defined = true;
};

/// Farness, the sum of the distances. Its inverse comes with it only if an undefined distance counts as n.
[[nodiscard]] OlderCloseness geodesic_closeness(const Graph& graph, Directions directions, UndefinedDistance undefined);

/// The sum of (1 / distance)^gradient over the nodes reached.
[[nodiscard]] OlderCloseness reciprocal_closeness(const Graph& graph, Directions directions, double gradient);

/// The average of the distances subtracted from the longest plus 1, a node that is not reached giving 0.
[[nodiscard]] OlderCloseness reversed_distance_closeness(const Graph& graph, Directions directions);

/// Farness by the average lengths of all paths or trails.
[[nodiscard]] OlderCloseness route_closeness(const AverageLengths& routes, Directions directions);

}  // namespace kovalt
