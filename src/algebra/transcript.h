#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kovalt::algebra {

/// What the command window shows, kept also while there is no window.
class Transcript {
public:
    static constexpr int initial_font_size = 12;

    const std::vector<std::string>& lines() const { return lines_; }
    /// The size that the user chose, which the command field has.
    int font_size() const { return font_size_; }
    /// The size of the lines: the chosen one until the next log arrives.
    int text_size() const { return text_size_; }

    void add_line(std::string line) {
        lines_.push_back(std::move(line));
        changed();
    }

    void add_log(std::span<const std::string> log) {
        lines_.insert(lines_.end(), log.begin(), log.end());
        text_size_ = log_font_size;
        changed();
    }

    void set_font_size(int points) {
        text_size_ = font_size_ = std::clamp(points, 1, largest_font_size);
        changed();
    }

    /// For the view. Lines are only ever added.
    std::function<void()> on_change;

private:
    static constexpr int log_font_size = 10;
    static constexpr int largest_font_size = 200;

    void changed() const {
        if (on_change) on_change();
    }

    std::vector<std::string> lines_;
    int font_size_ = initial_font_size;
    int text_size_ = initial_font_size;
};

}  // namespace kovalt::algebra
