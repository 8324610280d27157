#include "base/keywords.h"

#include <algorithm>

#include "base/strings.h"
#include "platform/encoding.h"

namespace kovalt {
namespace {

constexpr std::string_view padding = " ,";
constexpr std::size_t longest_alternative = 255;

bool MatchOnePattern(std::u32string_view token, std::u32string_view alternative) {
    const std::size_t start = alternative.find_first_not_of(U" ,");
    if (start == std::u32string_view::npos) return false;
    alternative.remove_prefix(start);
    if (alternative.front() == '@') {
        alternative.remove_prefix(1);
    } else {
        token = token.substr(0, alternative.size());
    }
    return std::ranges::equal(alternative, token, [](char32_t a, char32_t t) { return a == t || a == '?'; });
}

}  // namespace

bool MatchKeywords(std::string_view token, std::string_view patterns, Case letter_case) {
    const auto characters = [&](std::string_view text) {
        return letter_case == Case::ignored ? to_code_points(UpperCaseStr(text)) : to_code_points(text);
    };
    // No alternative reaches past its first characters, so a word as long as a file is compared by its start.
    constexpr std::size_t enough_bytes = 4 * (longest_alternative + 1);
    const std::u32string word = characters(trimmed_view(token, padding).substr(0, enough_bytes));
    const std::u32string alternatives = characters(patterns);
    for (std::u32string_view rest = alternatives;;) {
        const std::size_t bar = rest.find('|');
        if (MatchOnePattern(word, rest.substr(0, std::min(bar, longest_alternative)))) return true;
        if (bar == std::u32string_view::npos) return false;
        rest.remove_prefix(bar + 1);
    }
}

}  // namespace kovalt
