#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text_sink.h"

namespace kovalt {

struct RuledColumn {
    /// The two lines of its heading.
    std::string_view upper, lower;
    int width;
    int dashes = width - 1;
};

/// The tables of the regression reports: right-aligned columns of set widths under ruled headings. A longer text
/// widens its own field, and empty fields at the end of a line are not written.
class RuledTable {
public:
    /// Writes the headings; their upper line only if it has any text.
    RuledTable(TextSink& out, std::vector<RuledColumn> columns);

    /// Texts beyond the last column are ignored.
    void row(const std::vector<std::string>& texts) const;

private:
    TextSink& out_;
    std::vector<RuledColumn> columns_;
};

/// Fixed point; empty for a missing value.
std::string fixed(double x, int decimals);

}  // namespace kovalt
