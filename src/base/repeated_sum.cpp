#include "base/repeated_sum.h"

#include <bit>
#include <cmath>

namespace kovalt {
namespace {

/// The sign and exponent bits.
std::uint64_t binade(double x) { return std::bit_cast<std::uint64_t>(x) >> 52; }

/// Whether two normal numbers share sign and exponent.
bool same_binade(double a, double b) {
    const std::uint64_t exponent = binade(a) & 0x7ff;
    return binade(a) == binade(b) && exponent != 0 && exponent != 0x7ff;
}

}  // namespace

// Within the binade of a normal sum s, whose unit is u, s + term is rounded to a multiple of u. If term is not an odd
// multiple of u / 2, every sum of the binade gains the same multiple; if it is, the tie goes to the even multiple, and
// once the sum is an even multiple of u every later sum is too, gaining the same even multiple. So two equal gains in
// a row fix the gain for the rest of the binade, as long as each exact sum stays strictly inside it.
double add_repeatedly(double sum, double term, std::int64_t times) {
    constexpr std::int64_t bottom = std::int64_t{1} << 52, top = std::int64_t{1} << 53;
    while (times > 0) {
        const double next = sum + term;
        // Once an addition leaves the sum as it is, so do all later ones.
        if (next == sum && std::signbit(next) == std::signbit(sum)) return next;
        if (times >= 3 && same_binade(sum, next)) {
            const double after = next + term;
            if (same_binade(next, after) && after - next == next - sum) {
                const auto exponent = static_cast<int>(binade(after) & 0x7ff);
                const double unit = exponent > 52 ? std::bit_cast<double>(std::uint64_t(exponent - 52) << 52)
                                                  : std::ldexp(1.0, exponent - 1075);
                const bool negative = after < 0;
                const auto units = static_cast<std::int64_t>(std::abs(after) / unit);
                auto gain = static_cast<std::int64_t>((after - next) / unit);
                if (negative) gain = -gain;
                // Steps whose sums stay within the units bottom + 1 .. top - 1 of the binade.
                const std::int64_t room = gain > 0 ? (top - 1 - units) / gain : (units - bottom - 1) / -gain;
                const std::int64_t steps = std::max<std::int64_t>(0, std::min(room, times - 2));
                sum = after + static_cast<double>(steps) * (after - next);
                times -= 2 + steps;
                continue;
            }
        }
        sum = next;
        --times;
        if (!std::isfinite(sum)) {
            // Infinity and not-a-number absorb every later finite term, and one more addition of an infinite term
            // settles them.
            return times > 0 ? sum + term : sum;
        }
    }
    return sum;
}

}  // namespace kovalt
