#pragma once

#include <cstdint>

#include "base/random.h"
#include "core/vector.h"

namespace kovalt {

/// For counts that outgrow 32 bits, as those of triads do.
using ti64vec = tvec<std::int64_t>;

/// Exchanges each position with any position, unlike the routine of this name for a tivec.
inline void randomlypermute(ti64vec& v) {
    for (int i = 1; i <= v.n(); ++i) v.swap(i, SystemRandomInRange(1, v.n()));
}

}  // namespace kovalt
