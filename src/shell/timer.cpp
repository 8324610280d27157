/*
 * Records named moments on a running stopwatch and lays them out as text. Both text forms draw on
 * `grid_rows`, so a change of its columns reaches them too.
 */
#include "shell/timer.h"

#include <span>

namespace kovalt {

void timer::reset() {
    watch_ = {};
    // "Begin" is always in the list, which lets `mark` use `back()` without a check.
    marks_ = {{"Begin", local_time(), 0, 0}};
}

void timer::mark(std::string name) {
    // With "Begin" and ten marks the size is 11, so the next mark drops the ten and is numbered 1.
    if (std::ssize(marks_) > last_mark) marks_.resize(1);
    if (name.empty()) name = std::to_string(marks_.size());
    const double now = watch_.seconds();
    marks_.push_back({std::move(name), local_time(), now - marks_.back().elapsed, now});
}

std::vector<std::vector<std::string>> timer::grid_rows() const {
    std::vector<std::vector<std::string>> rows{{"Event", "Time", "Interval", "Elapsed", "Millis"}};
    for (const auto& [label, time, interval, elapsed] : marks_) {
        rows.push_back({label, fmt::format("{:02}:{:02}:{:02}", time.hour, time.minute, time.second),
                        duration_text(interval), duration_text(elapsed), fmt::format("{:.0f}", interval * 1000)});
    }
    return rows;
}

void timer::display(TextSink& out) const {
    out.lf();
    // The first four columns are printed, without Millis.
    for (const auto& row : grid_rows()) out.println("{:>10}", fmt::join(std::span(row).first(4), ""));
    out.lf();
}

std::vector<std::string> timer::memo_lines() const {
    std::vector<std::string> lines{" ", "|Event| |Time| |Interval| |Elapsed|"};
    // Kept in a variable because the span below only refers to the rows.
    const auto rows = grid_rows();
    for (const auto& row : std::span(rows).subspan(1)) {
        lines.push_back(fmt::format("{}", fmt::join(std::span(row).first(4), " | ")));
    }
    lines.emplace_back(" ");
    return lines;
}

}  // namespace kovalt
