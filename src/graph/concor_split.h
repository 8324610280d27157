#pragma once

#include "core/matrix.h"

namespace kovalt {

/// One step of CONCOR for the command language: two nodes are linked wherever the correlation of their rows'
/// correlations exceeds that of their rows, and the groups are the components of the links, numbered in the order of
/// their lowest nodes; a node without a link is a group of its own. The links are saved as the 0/1 dataset "equiv" in
/// the scratch folder. O(n^3).
[[nodiscard]] tivec ConcorSplitByComponents(const tsmat& data);

/// Where ConcorSplitByComponents leaves its links.
[[nodiscard]] std::string concor_links_dataset();

}  // namespace kovalt
