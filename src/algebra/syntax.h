#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// From text to syntax; nothing here looks at a file or knows a function's name. Blanks, commas, semicolons and "="
// separate words. Words come in upper case, and a quoted text is one word, without its quotes.

namespace kovalt::algebra {

/// How deeply calls, and also batch files and file loops, may be nested.
inline constexpr int deepest_nesting = 100;

/// A word, or a call of the function that the word names.
struct Term {
    std::string word;
    bool is_call = false;
    std::vector<Term> arguments;
    /// The separators before it, as typed, which may hold a "=" that stands for an operator.
    std::string gap = {};
};

/// [LET] OUTPUT [=] FUNCTION(ARGUMENT ...), in which the outermost brackets are optional.
struct Statement {
    std::string output;
    Term call;
};

// These two throw Error for unbalanced brackets and for calls nested too deeply. Round and square brackets are alike.

/// Nothing for a line without an output name. Words after the closing bracket are ignored.
std::optional<Statement> parse_statement(std::string_view line);
std::vector<Term> parse_arguments(std::string_view text);

/// The words of a text in which round brackets merely separate.
std::vector<std::string> parse_words(std::string_view text);

struct FirstWord {
    std::string word;
    /// As typed.
    std::string rest;
};

FirstWord split_first_word(std::string_view text);

/// Whether "=" follows the first word, and no number follows that. Such a word is an output name, never a command.
bool is_assignment(std::string_view line);

/// The line with each blank of Unicode outside quotes, as a no-break space that a paste brings, made a plain blank,
/// so that it separates words as the blank that it looks like does.
std::string with_plain_blanks(std::string_view line);

/// Whether the name, standing in a line without quotes, is read as one word and not as a path.
bool is_plain_word(std::string_view name);

}  // namespace kovalt::algebra
