/*
 * Cuts, pads, trims, replaces and splits UTF-8 text. Character positions are turned into byte
 * offsets by bytes_of, which recognises the first byte of each character, so cuts by character
 * count never fall inside one. Functions that return a view do the work for several that return a
 * string, and such a view is valid only as long as the text it was given. Both replacing functions
 * share replace_found, and case changes map single bytes, which keeps lengths and positions the
 * same.
 */
#include "base/strings.h"

#include <algorithm>
#include <utility>

#include "platform/encoding.h"

namespace kovalt {
namespace {

// In UTF-8 the later bytes of a character have the form 10xxxxxx. Of the two bytes of "é", C3
// starts a character and A9 does not.
bool starts_character(char byte) { return (byte & 0xC0) != 0x80; }

/// The bytes that the first `count` characters take.
std::size_t bytes_of(std::string_view text, std::int64_t count) {
    if (count <= 0) return 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stops at the start of the character after the last one wanted, so the later bytes of
        // that last one are included. For "aéb" and a count of 2, the bytes at 0 and 1 use up the
        // count and the "b" at 3 ends the search with 3.
        if (starts_character(text[i]) && count-- == 0) return i;
    }
    return text.size();
}

std::string filling(std::string_view text, int width, char filler) {
    // A negative width is raised to 0 before the subtraction, which could otherwise overflow; the
    // outer maximum gives no filling to a text that is already wide enough.
    return std::string(std::max(std::max(width, 0) - text_width(text), 0), filler);
}

std::string mapped(std::string_view text, char (*map)(char)) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), map);
    return result;
}

/// Replaces in `text` wherever `searched`, a text of the same length, holds `from`.
std::string replace_found(std::string_view text, std::string_view searched, std::string_view from,
                          std::string_view to) {
    // An empty text is found at every position, so the loop below would never advance.
    if (from.empty()) return std::string(text);
    std::string result;
    std::size_t done = 0;
    // The search goes on behind the piece just replaced and never looks at the result, so
    // replacing "a" by "aa" comes to an end.
    for (auto at = searched.find(from); at != std::string_view::npos; at = searched.find(from, done)) {
        result.append(text.substr(done, at - done)).append(to);
        done = at + from.size();
    }
    return result.append(text.substr(done));
}

}  // namespace

int text_width(std::string_view text) { return static_cast<int>(std::ranges::count_if(text, starts_character)); }

std::string left_chars(std::string_view text, int count) { return std::string(left_chars_view(text, count)); }

std::string_view left_chars_view(std::string_view text, int count) { return text.substr(0, bytes_of(text, count)); }

std::string mid_chars(std::string_view text, int skipped, int count) {
    return left_chars(text.substr(bytes_of(text, skipped)), count);
}

std::string_view whole_characters_within(std::string_view text, std::int64_t most, TextMeasure measure) {
    // No measure gives a text more than its bytes.
    if (std::cmp_less_equal(text.size(), std::max<std::int64_t>(most, 0))) return text;
    switch (measure) {
        case TextMeasure::bytes: {
            // The text is longer than this, or it would have been returned above, so text[end]
            // exists. The loop then steps back to the start of a character: "aé" cut to 2 bytes
            // has A9 at index 2, moves to C3 at index 1 and keeps "a".
            auto end = static_cast<std::size_t>(std::max<std::int64_t>(most, 0));
            while (end > 0 && !starts_character(text[end])) --end;
            return text.substr(0, end);
        }
        case TextMeasure::utf16_units: {
            std::int64_t units = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (!starts_character(text[i])) continue;
                // A lead byte of four bytes starts a character beyond the 16-bit ones, a pair of units.
                units += static_cast<unsigned char>(text[i]) >= 0xF0 ? 2 : 1;
                // The character at i is the first that does not fit, so the cut falls before it.
                // With room for 2 units, "a" followed by a four-byte character reaches 3 and only
                // "a" remains. A limit of 0 or less stops at the first character.
                if (units > most) return text.substr(0, i);
            }
            // Reached when the text has more bytes than the limit but not more units.
            return text;
        }
        case TextMeasure::characters: return text.substr(0, bytes_of(text, most));
    }
    return text;
}

std::string PadLeft(std::string_view text, int width, char filler) { return filling(text, width, filler).append(text); }

std::string PadRight(std::string_view text, int width, char filler) {
    return std::string(text).append(filling(text, width, filler));
}

std::string RepeatStr(std::string_view text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

std::string_view trimmed_view(std::string_view text) {
    while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
    return text;
}

std::string Trim(std::string_view text) { return std::string(trimmed_view(text)); }

std::string TrimLeftSet(std::string_view text, std::string_view set) {
    // When every character belongs to the set, the search gives npos, from which substr would
    // throw; the minimum turns it into the end of the text.
    return std::string(text.substr(std::min(text.find_first_not_of(set), text.size())));
}

std::string TrimRightSet(std::string_view text, std::string_view set) {
    // When every character belongs to the set, npos + 1 wraps round to 0 and the result is empty.
    return std::string(text.substr(0, text.find_last_not_of(set) + 1));
}

std::string_view trimmed_view(std::string_view text, std::string_view set) {
    const std::size_t first = text.find_first_not_of(set);
    // An empty view at the end of the argument, so that the result still points into it.
    if (first == std::string_view::npos) return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(set) + 1 - first);
}

std::string TrimSet(std::string_view text, std::string_view set) { return std::string(trimmed_view(text, set)); }

std::string UpperCaseStr(std::string_view text) { return mapped(text, upper_case); }
void make_upper_case(std::string& text) { std::ranges::transform(text, text.begin(), upper_case); }
std::string LowerCaseStr(std::string_view text) { return mapped(text, lower_case); }

bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, upper_case, upper_case);
}

bool ContainsNoCase(std::string_view part, std::string_view text) {
    return UpperCaseStr(text).find(UpperCaseStr(part)) != std::string::npos;
}

std::string StripQuotes(std::string_view text, char quote) {
    const bool quoted = text.size() > 2 && text.front() == quote && text.back() == quote;
    return std::string(quoted ? text.substr(1, text.size() - 2) : text);
}

std::string QuoteStr(std::string_view text) { return '"' + StripQuotes(text) + '"'; }
std::string CsvQuote(std::string_view text) { return '"' + replace_all(text, "\"", "\"\"") + '"'; }

// If c is absent, npos serves as the length and takes in the whole text.
std::string TextBeforeChar(std::string_view text, char c) { return std::string(text.substr(0, text.find(c))); }

std::string TextBeforeSubstr(std::string_view text, std::string_view part) {
    const std::size_t at = text.find(part);
    return at == std::string_view::npos ? std::string() : std::string(text.substr(0, at));
}

std::string StripTrailingChar(std::string_view text, char c) {
    if (text.ends_with(c)) text.remove_suffix(1);
    return std::string(text);
}

std::string ReplaceChar(std::string_view text, char from, char to) { return replace_all(text, {&from, 1}, {&to, 1}); }

std::string DeleteCharSet(std::string_view text, std::string_view set) {
    std::string result(text);
    std::erase_if(result, [&](char c) { return is_one_of(c, set); });
    return result;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    return replace_found(text, text, from, to);
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view from, std::string_view to) {
    // Matches are located in the upper-case copy and cut out of the original, so the text around
    // them keeps its case and the replacement goes in as given.
    return replace_found(text, UpperCaseStr(text), UpperCaseStr(from), to);
}

std::string ReverseStr(std::string_view text) {
    // Reversing the bytes themselves would put the later bytes of a character before its first
    // one.
    std::u32string characters = to_code_points(text);
    std::ranges::reverse(characters);
    return from_code_points(characters);
}

int put_on_one_line(std::string& text) {
    const std::size_t first = text.find_first_of("\r\n");
    if (first == std::string::npos) return 0;
    int breaks = 0;
    // The text is compacted in place: kept is where the next character goes and never passes k,
    // because each step writes one byte for the one or two it reads. "a", CR LF, "b", LF becomes
    // "a b " and gives 2.
    std::size_t kept = first;
    for (std::size_t k = first; k < text.size(); ++k) {
        const char c = text[k];
        if (c != '\r' && c != '\n') {
            text[kept++] = c;
            continue;
        }
        ++breaks;
        text[kept++] = ' ';
        // Skips the LF of a CR LF pair, which would otherwise count as a second break and leave a
        // second blank.
        if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
    }
    text.resize(kept);
    return breaks;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (;;) {
        const std::size_t end = text.find(separator);
        // Without a further separator, end is npos and the piece is all that remains, even if
        // empty. "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so callers
        // may use front() and back() untested.
        pieces.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

}  // namespace kovalt
