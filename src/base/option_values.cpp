/*
 * Splits an option at ":" or "=" and reads what follows as a keyword match, a real, an integer or
 * a three-way choice. The first three go through value_of(), which takes the second field, while
 * the three-way reader looks at both fields. Nothing is kept between calls.
 */
#include "base/option_values.h"

#include "base/fields.h"
#include "base/keywords.h"
#include "base/number_text.h"
#include "base/values.h"

namespace kovalt {
namespace {

constexpr std::string_view separators = ":=";

std::string value_of(std::string_view option) { return NthField(2, option, separators); }

}  // namespace

std::optional<bool> OptionValueMatches(std::string_view option, std::string_view patterns) {
    const std::string value = value_of(option);
    // An option without a value gives nothing rather than false, so a caller can tell it from a
    // value that matches no pattern.
    if (value.empty()) return std::nullopt;
    return MatchKeywords(value, patterns);
}

std::optional<float> OptionValueReal(std::string_view option) {
    const std::string value = value_of(option);
    return MatchKeywords(value, "@na|missing") ? missing : parse_real(value);
}

std::optional<int> OptionValueInteger(std::string_view option) { return parse_integer(value_of(option)); }

std::optional<TriState> OptionValueTriState(std::string_view option) {
    constexpr Keyword<TriState> rules[] = {{"@ignore|@invalid|@no|@false|@diagno", TriState::no},
                                           {"@include|@valid|@yes|@true|@ok|diagok", TriState::yes},
                                           {"@auto|@default", TriState::automatic}};
    const auto [key, value] = SplitFirstTwoFields(option, separators);
    // The rows are tried in order, each against key and value, so an earlier row wins: "valid=no"
    // gives no, though its key is in the yes row.
    for (const auto& [patterns, state] : rules) {
        if (MatchKeywords(key, patterns) || MatchKeywords(value, patterns)) return state;
    }
    return std::nullopt;
}

std::string_view DimensionName(DimensionChoice choice) {
    switch (choice) {
        case DimensionChoice::rows: return "ROWS";
        case DimensionChoice::columns: return "COLUMNS";
        case DimensionChoice::both: return "BOTH";
        case DimensionChoice::matrices: return "MATRICES";
        default: return "UNKNOWN";
    }
}

}  // namespace kovalt
