#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace kovalt::test {

/// For the audit of STOP: the longest time that a waiting window stayed open without a poll, which is how long STOP
/// can go unheard. With KOVALT_POLL_GAPS naming a file, that time in seconds is written there whenever it grows, so
/// that a run cut off keeps its figure.
class PollGaps {
public:
    PollGaps();
    /// The window opened or a run polled.
    void polled();
    void closed();

private:
    using Clock = std::chrono::steady_clock;
    std::string file_;
    std::optional<Clock::time_point> since_;
    double longest_ = 0;
};

}  // namespace kovalt::test
