#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovalt {

// Three ways to cut a line into fields. In none of them does a separator count between double quotes.

/// Comma text: white space, one comma, or both separate, so "a,,b" and "a," hold an empty word. A word in double quotes
/// loses them, and a doubled quote inside stands for one.
std::vector<std::string> split_comma_text(std::string_view text);

/// The same words one at a time, without copying them: for files of a million lines. The text must outlive it.
class CommaWords {
public:
    explicit CommaWords(std::string_view text);

    /// Nothing after the last word. The view lasts until the next call.
    std::optional<std::string_view> next();
    /// Whether the word taken last stood in double quotes.
    bool quoted() const { return quoted_; }

private:
    std::string_view rest_;
    std::string unquoted_;
    bool quoted_ = false;
    bool ends_with_comma_ = false;
};

/// The words joined by commas, quoted where they would otherwise not come back whole.
std::string comma_text(std::span<const std::string> words);

inline constexpr std::string_view field_separators = "\t ,;";

/// Where a quote opens a run in which separators do not count.
enum class QuoteOpens { anywhere, at_field_start };

/// Runs of separators and line ends separate, and white space is skipped before a field; no field is empty. Single
/// quotes protect separators too, and all quotes stay: StripQuotes gives a field's value.
std::vector<std::string> SplitFields(std::string_view text, std::string_view separators = field_separators,
                                     std::string_view whites = " ", QuoteOpens quote_opens = QuoteOpens::anywhere);
/// Field n, from 1, or empty.
std::string NthField(int n, std::string_view text, std::string_view separators, std::string_view whites = " ");
std::pair<std::string, std::string> SplitFirstTwoFields(std::string_view text, std::string_view separators);

inline constexpr std::string_view DefaultDelimiters = ",;!? \t";

/// Every delimiter separates, so empty fields count, and nothing is trimmed. Quotes are read as in comma text. With no
/// delimiters, the blank is one.
std::vector<std::string> SplitDelimited(std::string_view text, std::span<const std::string> delimiters);
/// The same fields one at a time, for lines of millions of them. The text and the delimiters must outlive it.
class DelimitedFields {
public:
    DelimitedFields(std::string_view text, std::span<const std::string> delimiters);

    /// Nothing after the last field.
    std::optional<std::string> next();

private:
    std::string_view rest_;
    std::span<const std::string> delimiters_;
    /// A delimiter ended the text, so an empty field is still to come.
    bool empty_field_due_ = false;
};

/// Each character of the text as a delimiter of its own.
std::vector<std::string> delimiter_characters(std::string_view delimiters);
/// The same, with each character of a text as a delimiter.
std::vector<std::string> SplitDelimitedChars(std::string_view text, std::string_view delimiters);
/// Whether the text ends within a field that a double quote opened and none has closed, as split by SplitDelimited:
/// a comma file's record then goes on, after a line break that belongs to the field, in the next line.
bool ends_in_open_quote(std::string_view text, std::span<const std::string> delimiters);

}  // namespace kovalt
