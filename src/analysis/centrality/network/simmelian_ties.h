#pragma once

#include "core/matrix.h"
#include "core/node_list.h"

namespace kovalt {

/// Which ties to a third party embed a pair.
enum class EmbeddingTies { reciprocated, outgoing };

/// For each mutual pair of a square network, the number of third parties that both are tied to; 0 for other pairs
/// ("The Ties That Torture", Research in the Sociology of Organizations 16, 1999). Without labels. O(sum of the
/// squared degrees).
[[nodiscard]] timat EmbeddedTieCounts(tnodelist network, EmbeddingTies ties);

}  // namespace kovalt
