/*
 * Breaks a moment into local calendar fields, writes times and durations as text, and seeds random
 * generators from the clock or from one value fixed for the whole program.
 */
#include "platform/clock.h"

#include <array>
#include <ctime>

#include <fmt/format.h>

namespace kovalt {

LocalTime local_time(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm t{};
    localtime_r(&seconds, &t);
    // `tm` counts years from 1900, and months and weekdays from 0.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday + 1, t.tm_hour, t.tm_min, t.tm_sec};
}

std::string timestamp_text(const LocalTime& time) {
    constexpr std::array months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 makes `at` throw.
    return fmt::format("{:02} {} {:02} {:02}:{:02}:{:02}", time.day, months.at(time.month - 1), time.year % 100,
                       time.hour, time.minute, time.second);
}

std::string duration_text(double seconds) {
    const auto whole = static_cast<std::int64_t>(seconds);
    // 90061.9 seconds give "25:01:01".
    return fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

namespace {

std::optional<std::uint32_t> fixed_seed;

}  // namespace

void fix_clock_seed(std::optional<std::uint32_t> seed) { fixed_seed = seed; }

std::uint32_t clock_seed() {
    if (fixed_seed) return *fixed_seed;
    // Multiplicative hashing by the golden ratio, so that close readings give distant seeds.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The product wraps at 64 bits; its upper half is kept, since the low bits of the ticks reach
    // it through the multiplication.
    return static_cast<std::uint32_t>(ticks * 0x9E3779B97F4A7C15 >> 32);
}

}  // namespace kovalt
