#pragma once

#include <cstdint>

#include "core/node_list.h"

namespace kovalt {

struct Reciprocity {
    /// Numbers of arcs. A mutual pair has two reciprocated ones, a self-loop is one.
    std::int64_t reciprocated = 0, unreciprocated = 0;
    /// The reciprocated share of the arcs, and the mutual share of the connected pairs. Missing without arcs.
    float arc = missing, dyad = missing;
};

/// O(nodes + arcs).
Reciprocity getreciprocity(const tnodelist& list);

}  // namespace kovalt
