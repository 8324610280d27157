/*
 * Turns lines of rule text into value ranges and applies them to chosen cells of a matrix in
 * place. Reading is all or nothing: one bad line discards the schedule, whereas no lines at all
 * give an empty schedule that changes nothing. Row and column positions count from 1.
 */
#include "transform/recode/recode_schedule.h"

#include <algorithm>

#include "base/fields.h"
#include "base/number_text.h"

namespace kovalt {
namespace {

std::optional<float> rule_number(const std::string& word) {
    const std::optional<double> number = parse_real_or_missing(word);
    if (!number) return std::nullopt;
    // Bounds are narrowed to float like the cells; kept as double, 0.1 would lie below a cell
    // holding 0.1f, and a rule from 0 to 0.1 would miss it.
    return static_cast<float>(*number);
}

/// Each position once, ascending.
std::vector<int> distinct(const tivec& positions) {
    std::vector<int> list(positions.begin(), positions.end());
    std::ranges::sort(list);
    list.erase(std::ranges::unique(list).begin(), list.end());
    return list;
}

}  // namespace

std::optional<RecodeSchedule> ReadRecodeSchedule(const std::vector<std::string>& lines) {
    RecodeSchedule schedule;
    for (const std::string& line : lines) {
        const std::vector<std::string> words = split_comma_text(line);
        if (words.size() < 6) return std::nullopt;
        const auto low = rule_number(words[1]), high = rule_number(words[3]), value = rule_number(words[5]);
        if (!low || !high || !value) return std::nullopt;
        schedule.push_back({*low, *high, *value});
    }
    return schedule;
}

void ApplyRecodeSchedule(tsmat& m, const RecodeSchedule& schedule, const tivec& rows, const tivec& columns,
                         bool diagonal_valid) {
    const std::vector<int> chosen_columns = distinct(columns);
    for (const int i : distinct(rows)) {
        const std::span<float> row = m.row(i);
        for (const int j : chosen_columns) {
            if (i == j && !diagonal_valid) continue;
            const double cell = row[j - 1];
            // Going backwards finds the last matching rule first. With 1 to 5 becoming 0, then 0
            // to 2 becoming 9, a cell of 1 becomes 9, and a cell of 4 becomes 0 and stays so.
            for (auto rule = schedule.rbegin(); rule != schedule.rend(); ++rule) {
                if (rule->low <= cell && cell <= rule->high) {
                    row[j - 1] = rule->value;
                    break;
                }
            }
        }
    }
}

}  // namespace kovalt
