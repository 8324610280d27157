#pragma once

#include "core/vector.h"

namespace kovalt {

/// How a network of n nodes falls apart into components of the given sizes, with p the share of the nodes in each.
struct ComponentSizeMeasures {
    /// (components - 1) / (n - 1); missing for one node.
    double ratio = missing;
    /// 1 - sum p², and that divided by its largest value 1 - 1/n.
    double heterogeneity = 0;
    double normalized_heterogeneity = 0;
    /// -sum p ln p, and that divided by its largest value ln n.
    double entropy = 0;
    double normalized_entropy = 0;
    /// The share of the ordered pairs of nodes that are in different components.
    double fragmentation = 0;
};

/// One node leaves the normalized values and the fragmentation missing, and no node every value. O(components).
[[nodiscard]] ComponentSizeMeasures component_size_measures(const tivec& sizes, int n);

}  // namespace kovalt
