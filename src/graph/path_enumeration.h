#pragma once

#include <cstdint>

#include "graph/graph.h"

namespace kovalt {

// Both routines walk along every route there is, in time that grows exponentially with density. They can be stopped.

struct AverageLengths {
    /// The mean length of the routes from the row to the column; n where there is none.
    tsmat lengths;
    /// The number of those routes. The route of no arcs counts on the diagonal.
    tdmat counts;
    /// The number of ordered pairs without a route.
    std::int64_t unreachable = 0;
};

/// Over the routes that visit no node twice.
AverageLengths AllPathsAverageLengths(const Graph& graph);
/// Over the routes that use no tie twice, in whichever direction.
AverageLengths AllTrailsAverageLengths(const Graph& graph);

}  // namespace kovalt
