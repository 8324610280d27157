/*
 * Writes tables line by line to a text sink. The constructor stores the columns and sends the
 * headings and rules through row, so they line up with the data that later calls write.
 */
#include "analysis/hypotheses/ruled_table.h"

#include <algorithm>

#include "base/number_text.h"
#include "base/strings.h"
#include "base/values.h"

namespace kovalt {

RuledTable::RuledTable(TextSink& out, std::vector<RuledColumn> columns) : out_(out), columns_(std::move(columns)) {
    std::vector<std::string> upper, lower, rules;
    for (const RuledColumn& column : columns_) {
        upper.emplace_back(column.upper);
        lower.emplace_back(column.lower);
        rules.push_back(DashLine(column.dashes));
    }
    if (!std::ranges::all_of(upper, &std::string::empty)) row(upper);
    row(lower);
    row(rules);
}

void RuledTable::row(const std::vector<std::string>& texts) const {
    // Only empty texts at the end are dropped: "a", "", "b", "" writes three fields, the blank
    // second one keeping "b" in its column.
    std::size_t count = std::min(texts.size(), columns_.size());
    while (count > 0 && texts[count - 1].empty()) --count;
    for (std::size_t j = 0; j < count; ++j) out_.write(PadLeft(texts[j], columns_[j].width));
    out_.lf();
}

std::string fixed(double x, int decimals) { return is_missing(x) ? "" : FloatToStrDecimals(x, decimals); }

}  // namespace kovalt
