#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

// Widths and cuts count characters, not bytes. Sets and single characters are ASCII.

/// The number of characters.
int text_width(std::string_view text);
/// The first `count` characters, or all if there are fewer.
std::string left_chars(std::string_view text, int count);
/// The same, as a view into the argument.
std::string_view left_chars_view(std::string_view text, int count);
/// Up to `count` characters after the first `skipped`.
std::string mid_chars(std::string_view text, int skipped, int count);

/// What a cut to a width counts: the bytes of UTF-8, the 16-bit units of UTF-16 (two for a character beyond the
/// 16-bit ones) or the characters.
enum class TextMeasure { bytes, utf16_units, characters };
/// The longest start of the text that measures at most `most` and ends after a whole character, as a view into it:
/// every cut of a label or title to what a file or field holds, so that none leaves half of a character behind.
std::string_view whole_characters_within(std::string_view text, std::int64_t most, TextMeasure measure);

/// Fills up to the width; never cuts.
std::string PadLeft(std::string_view text, int width, char filler = ' ');
std::string PadRight(std::string_view text, int width, char filler = ' ');
/// Empty for a count below 1.
std::string RepeatStr(std::string_view text, int count);
inline std::string DashLine(int count) { return RepeatStr("-", count); }
inline std::string blanks(int count) { return RepeatStr(" ", count); }

/// Without the blanks and control characters at both ends.
std::string Trim(std::string_view text);
/// The same, as a view into the argument.
std::string_view trimmed_view(std::string_view text);
std::string TrimLeftSet(std::string_view text, std::string_view set);
std::string TrimRightSet(std::string_view text, std::string_view set);
std::string TrimSet(std::string_view text, std::string_view set);
/// The same, as a view into the argument.
std::string_view trimmed_view(std::string_view text, std::string_view set);

// Case concerns the letters a to z only. For all alphabets there is fold_case in platform/encoding.h.

constexpr char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lower_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string UpperCaseStr(std::string_view text);
/// The same, in place.
void make_upper_case(std::string& text);
std::string LowerCaseStr(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
bool ContainsNoCase(std::string_view part, std::string_view text);
/// The first character in upper case; 0 for an empty text.
constexpr char initial_of(std::string_view text) { return text.empty() ? '\0' : upper_case(text.front()); }

/// Removes the quote from both ends of a text that has something between them.
std::string StripQuotes(std::string_view text, char quote = '"');
/// In double quotes, unless it already is.
std::string QuoteStr(std::string_view text);
/// In double quotes, with those inside doubled.
std::string CsvQuote(std::string_view text);

/// The whole text if the character does not occur.
std::string TextBeforeChar(std::string_view text, char c);
/// Empty if the part does not occur.
std::string TextBeforeSubstr(std::string_view text, std::string_view part);
/// What precedes the first "/".
inline std::string StripSwitch(std::string_view text) { return TextBeforeChar(text, '/'); }
/// Removes one closing c, if there is one.
std::string StripTrailingChar(std::string_view text, char c);

std::string ReplaceChar(std::string_view text, char from, char to);
std::string DeleteCharSet(std::string_view text, std::string_view set);
inline std::string RemoveChar(std::string_view text, char c) { return DeleteCharSet(text, {&c, 1}); }
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);
std::string ReplaceAllNoCase(std::string_view text, std::string_view from, std::string_view to);
std::string ReverseStr(std::string_view text);

/// A blank or a control character.
constexpr bool is_white_space(char c) { return static_cast<unsigned char>(c) <= ' '; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_one_of(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

/// Writes each line break (CR, LF or CR LF) as one blank, for a file in which a line end ends the text. Returns how
/// many there were.
int put_on_one_line(std::string& text);

/// The text with each NUL, which would end it where it is shown, written as "\0".
inline std::string with_nul_shown(std::string_view text) { return replace_all(text, std::string_view("\0", 1), "\\0"); }

/// The pieces between the separators, empty ones included: always one more than there are separators.
std::vector<std::string> split(std::string_view text, char separator);

}  // namespace kovalt
