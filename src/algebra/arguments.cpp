#include "algebra/arguments.h"

#include "base/number_text.h"
#include "platform/error.h"

namespace kovalt::algebra {

std::string Arguments::word() {
    std::string next = peek();
    if (!words_.empty()) words_.pop_front();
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
    return {taken.begin(), taken.end()};
}

double Arguments::number_or(double fallback) { return StrToFloatDefault(word(), fallback); }

double Arguments::checked_number_or(double fallback) {
    const std::string next = word();
    if (next.empty()) return fallback;
    if (const auto number = parse_real(next)) return *number;
    throw Error("Not a valid floating point value: " + next);
}

}  // namespace kovalt::algebra
