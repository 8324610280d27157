#pragma once

#include <string>
#include <vector>

#include "base/text_sink.h"
#include "platform/clock.h"

namespace kovalt {

/// A stopwatch with named marks. Mark 0 is "Begin"; after mark 10 the numbering starts again at 1.
class timer {
public:
    timer() { reset(); }

    void reset();
    /// A mark without a name is named by its number.
    void mark(std::string name = {});
    /// Seconds from the beginning to this mark.
    double elapsed(int mark) const { return marks_.at(mark).elapsed; }

    void display(TextSink& out) const;
    std::vector<std::string> memo_lines() const;
    /// The heading row, then a row for each mark.
    std::vector<std::vector<std::string>> grid_rows() const;

private:
    struct Mark {
        std::string label;
        LocalTime time;
        double interval;
        double elapsed;
    };

    static constexpr int last_mark = 10;

    Stopwatch watch_;
    std::vector<Mark> marks_;
};

}  // namespace kovalt
