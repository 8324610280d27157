#include "driver/poll_gaps.h"

#include <cstdlib>

#include <fmt/format.h>

#include "platform/file.h"

namespace kovalt::test {

PollGaps::PollGaps() {
    if (const char* file = std::getenv("KOVALT_POLL_GAPS")) file_ = file;
}

void PollGaps::polled() {
    if (file_.empty()) return;
    const Clock::time_point now = Clock::now();
    if (since_) {
        const double gap = std::chrono::duration<double>(now - *since_).count();
        // Only growth that shows in the figure's two decimals costs a write.
        if (gap > longest_ + 0.005) {
            longest_ = gap;
            write_file(file_, fmt::format("{:.2f}\n", longest_));
        }
    }
    since_ = now;
}

void PollGaps::closed() {
    polled();
    since_.reset();
}

}  // namespace kovalt::test
