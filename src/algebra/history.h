#pragma once

#include <optional>
#include <string>

#include "core/vector.h"

namespace kovalt::algebra {

/// The lines typed so far, and a position among them. Beyond either end lies one position without a line.
class History {
public:
    /// Keeps the line unless it is empty, and goes to the newest.
    void add(const std::string& line) {
        if (!line.empty()) lines_.append(line);
        position_ = lines_.n();
    }

    /// The line here, before a step back.
    std::optional<std::string> older() {
        const std::optional<std::string> line = current();
        if (line) --position_;
        return line;
    }

    /// The line after a step forward.
    std::optional<std::string> newer() {
        position_ = (position_ + 1) % (lines_.n() + 1);
        return current();
    }

private:
    std::optional<std::string> current() const {
        return position_ == 0 ? std::nullopt : std::optional(lines_[position_]);
    }

    tvec<std::string> lines_;
    int position_ = 0;
};

}  // namespace kovalt::algebra
