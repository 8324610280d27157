#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

namespace kovalt {

enum class Case { ignored, significant };

/// Whether the token matches one of the alternatives that "|" separates. An alternative matches every token that
/// begins with it, or after "@" only the whole token; its "?" stands for any character. Blanks and commas count
/// neither around the token nor in front of an alternative.
bool MatchKeywords(std::string_view token, std::string_view patterns, Case letter_case = Case::ignored);

/// The position, from 1, of the first of the pattern texts that matches the word; 0 for none.
template <class Patterns = std::initializer_list<std::string_view>>
int FindKeywordIndex(std::string_view word, const Patterns& list) {
    int position = 0;
    for (const auto& patterns : list) {
        ++position;
        if (MatchKeywords(word, patterns)) return position;
    }
    return 0;
}

/// One row of a keyword table.
template <class Value>
struct Keyword {
    std::string_view patterns;
    Value value;
};

/// The value of the first row that matches: find_keyword<Rule>(word, {{"max|uni", Rule::maximum}, ...}).
template <class Value, class Table = std::initializer_list<Keyword<Value>>>
std::optional<Value> find_keyword(std::string_view word, const Table& table) {
    for (const Keyword<Value>& row : table) {
        if (MatchKeywords(word, row.patterns)) return row.value;
    }
    return std::nullopt;
}

}  // namespace kovalt
