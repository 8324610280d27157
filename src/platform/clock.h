#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace kovalt {

struct LocalTime {
    int year = 0;
    /// From 1.
    int month = 0;
    int day = 0;
    /// 1 is Sunday.
    int day_of_week = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime local_time(std::chrono::system_clock::time_point moment = std::chrono::system_clock::now());

/// "05 Mar 24 17:03:09"
std::string timestamp_text(const LocalTime& time = local_time());
/// "hh:mm:ss" of the whole seconds. The hours keep counting past 24.
std::string duration_text(double seconds);

/// A number that differs from call to call, to start a random generator with. Every seed taken from the clock comes
/// from here.
std::uint32_t clock_seed();
/// From now on clock_seed() gives `seed`, so that a scripted run draws the same numbers each time; nothing returns it
/// to the clock.
void fix_clock_seed(std::optional<std::uint32_t> seed);

/// Runs from its construction.
class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace kovalt
