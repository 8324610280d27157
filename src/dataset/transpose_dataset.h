#pragma once

#include <string_view>

namespace kovalt {

/// Where the columns, the rows and the levels (matrices) of the result come from, in that order.
enum class transposetype { crl, clr, rcl, rlc, lcr, lrc };

/// From the initials of up to three dimension words, "m" standing for "l". Two words name the dimensions to exchange.
/// Anything unknown gives crl, which changes nothing.
transposetype TransposeCode(std::string_view d1, std::string_view d2 = {}, std::string_view d3 = {});

/// Labels follow their dimension, and the title says what was done. Unless the levels move, only one matrix at a time
/// is in memory.
void TransposeDataset(std::string_view input, std::string_view output, transposetype type);

}  // namespace kovalt
