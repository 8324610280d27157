#pragma once

#include <cstdint>

namespace kovalt {

/// The value of `sum` after `times` additions of `term`, each rounded as a double addition is, to the bit. Where the
/// sum stays within one binade, every addition after the second adds the same multiple of the binade's unit (a tie
/// has rounded to even by then), so a run within a binade costs a few operations: a run of n costs O(binades crossed).
[[nodiscard]] double add_repeatedly(double sum, double term, std::int64_t times);

}  // namespace kovalt
