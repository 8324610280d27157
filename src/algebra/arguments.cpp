/*
 * Takes words from the front of a queue, while word() moves a second queue, of the separators
 * before each word, in step. An empty string means that no word is left, and the other readers
 * rest their fallbacks and complaints on that.
 */
#include "algebra/arguments.h"

#include <fmt/format.h>

#include "base/number_text.h"
#include "platform/error.h"

namespace kovalt::algebra {

std::string Arguments::word() {
    std::string next = peek();
    if (!words_.empty()) words_.pop_front();
    if (!gaps_.empty()) gaps_.pop_front();
    return next;
}

std::string Arguments::word_or(std::string fallback) {
    std::string next = word();
    return next.empty() ? fallback : next;
}

std::string Arguments::required(std::string_view complaint) {
    std::string next = word();
    if (next.empty() || next == "?") throw Error(std::string(complaint));
    return next;
}

std::vector<std::string> Arguments::rest() {
    const std::deque<std::string> taken = std::exchange(words_, {});
    gaps_.clear();
    return {taken.begin(), taken.end()};
}

std::optional<Comparison> Arguments::comparison() {
    if (words_.empty()) return std::nullopt;
    // In "= 5" the "=" lies in the gap before "5"; in "=> 5" it lies in the gap before the word
    // ">".
    if (gap_holds_equals()) {
        // "=>" and "=<" are ">=" and "<=" written the other way round, which is what users mean by them.
        if (peek() != ">" && peek() != "<") return Comparison::equal;
        return word() == ">" ? Comparison::greater_or_equal : Comparison::less_or_equal;
    }
    const std::string symbol = word();
    // In ">= 5" the word is ">" and the "=" lies in the gap before "5", which is now the front
    // one. Left there, it would count as eq in a second call.
    if ((symbol == ">" || symbol == "<") && gap_holds_equals() && !gaps_.empty()) {
        // Only the "=" of the gap belongs to the operator; the rest of it separates the value.
        gaps_.front().erase(gaps_.front().find('='), 1);
        return symbol == ">" ? Comparison::greater_or_equal : Comparison::less_or_equal;
    }
    return ComparisonCode(symbol);
}

double Arguments::number_or(double fallback) { return StrToFloatDefault(word(), fallback); }

double Arguments::checked_number_or(double fallback) {
    const std::string next = word();
    if (next.empty()) return fallback;
    if (const auto number = parse_real(next)) return *number;
    throw Error("Not a valid floating point value: " + next);
}

int Arguments::size_or(int fallback, std::string_view noun) {
    const std::string next = word();
    // An absent word and "abc" give the fallback, while "-3" parses and is refused below.
    const int size = parse_integer(next).value_or(fallback);
    if (size < 0) throw Refusal(fmt::format("ERROR: The number of {} cannot be negative: {}", noun, next));
    return size;
}

}  // namespace kovalt::algebra
