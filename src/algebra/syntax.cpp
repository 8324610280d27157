#include "algebra/syntax.h"

#include <deque>

#include "base/parser.h"
#include "base/strings.h"
#include "platform/encoding.h"
#include "platform/error.h"

namespace kovalt::algebra {
namespace {

constexpr std::string_view separators = "\t\n\r ,;=";
constexpr std::string_view punctuation = "()[]|";

struct Token {
    enum class Kind { word, opening, closing };

    Kind kind;
    std::string text;
    /// No separator stands before it.
    bool attached;
    /// The separators before it.
    std::string gap;
};

using Tokens = std::deque<Token>;
using enum Token::Kind;

/// "/" is a part of a word here, as it is of a path.
parser word_reader(std::string_view text) {
    parser reader{std::string(text)};
    reader.standalone = "|";
    return reader;
}

bool has_more(const parser& reader) { return reader.rest().find_first_not_of(reader.delimiters) != std::string::npos; }

Token next_token(parser& reader) {
    const std::string_view rest = reader.rest();
    std::string gap(rest.substr(0, std::min(rest.find_first_not_of(separators), rest.size())));
    const bool attached = gap.empty();
    std::string text = reader.nexttoken();
    const char mark = reader.standalonefound() ? text.front() : ' ';
    return {is_one_of(mark, "([")   ? opening
            : is_one_of(mark, ")]") ? closing
                                    : word,
            std::move(text), attached, std::move(gap)};
}

/// Their brackets balance and nest no deeper than the limit, which bounds every recursion over the terms.
Tokens tokens_of(std::string_view text) {
    parser reader{std::string(text)};
    reader.delimiters = separators;
    reader.standalone = punctuation;
    Tokens tokens;
    int depth = 0;
    while (has_more(reader) && depth >= 0) {
        const Token::Kind kind = tokens.emplace_back(next_token(reader)).kind;
        depth += (kind == opening) - (kind == closing);
        if (depth > deepest_nesting) throw Error("Function calls are nested too deeply.");
    }
    if (depth != 0) throw Error("Unbalanced brackets.");
    return tokens;
}

Token take(Tokens& tokens) {
    Token first = std::move(tokens.front());
    tokens.pop_front();
    return first;
}

/// Passes over any brackets before it.
std::optional<std::string> take_word(Tokens& tokens) {
    while (!tokens.empty()) {
        if (Token token = take(tokens); token.kind == word) return std::move(token.text);
    }
    return std::nullopt;
}

/// Takes the bracket that directly follows a function word, if there is one.
bool take_attached_bracket(Tokens& tokens) {
    const bool found = !tokens.empty() && tokens.front().kind == opening && tokens.front().attached;
    if (found) tokens.pop_front();
    return found;
}

/// Up to and including the closing bracket, or to the end. A bracket without a word is a call without a name.
std::vector<Term> take_arguments(Tokens& tokens) {
    std::vector<Term> terms;
    while (!tokens.empty()) {
        Token token = take(tokens);
        if (token.kind == closing) break;
        Term& term = terms.emplace_back();
        term.gap = std::move(token.gap);
        if (token.kind == word) term.word = std::move(token.text);
        term.is_call = token.kind == opening || take_attached_bracket(tokens);
        if (term.is_call) term.arguments = take_arguments(tokens);
    }
    return terms;
}

}  // namespace

std::optional<Statement> parse_statement(std::string_view line) {
    // There are no comments, but a line that someone has commented out must not write into the root folder.
    if (trimmed_view(line).starts_with("//")) return Statement{"/", {"/", true}};

    Tokens tokens = tokens_of(line);
    std::optional<std::string> output = take_word(tokens);
    if (output == "LET" && !is_assignment(line)) output = take_word(tokens);
    if (!output) return std::nullopt;
    Statement statement{*output, {take_word(tokens).value_or(""), true}};
    take_attached_bracket(tokens);
    statement.call.arguments = take_arguments(tokens);
    return statement;
}

std::vector<Term> parse_arguments(std::string_view text) {
    Tokens tokens = tokens_of(text);
    return take_arguments(tokens);
}

std::vector<std::string> parse_words(std::string_view text) {
    std::vector<std::string> words;
    for (parser reader = word_reader(text); has_more(reader);) words.push_back(reader.nexttoken());
    return words;
}

FirstWord split_first_word(std::string_view text) {
    parser reader = word_reader(text);
    std::string first = reader.nexttoken();
    return {std::move(first), reader.getbuffer()};
}

bool is_assignment(std::string_view line) {
    const std::string rest = Trim(split_first_word(line).rest);
    return rest.starts_with('=') && !parse_real(split_first_word(rest).word);
}

namespace {

/// The Unicode blanks beside the blank, tab and line ends, in UTF-8: the no-break space, the Ogham space mark, the
/// spaces from the en quad to the hair space, the narrow no-break space, the medium mathematical space and the
/// ideographic space.
constexpr std::string_view unicode_blanks[] = {
    "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000",
};

/// The size of the Unicode blank at the start of the text; 0 for none.
std::size_t blank_at(std::string_view text) {
    for (const std::string_view blank : unicode_blanks) {
        if (text.starts_with(blank)) return blank.size();
    }
    return 0;
}

}  // namespace

std::string with_plain_blanks(std::string_view line) {
    if (is_ascii(line)) return std::string(line);
    std::string plain;
    plain.reserve(line.size());
    // As the tokenizer reads quotes: one that opens a word runs to the next of its kind, or an apostrophe's to the
    // next quote of either kind.
    char quote = '\0';
    for (std::size_t at = 0; at < line.size();) {
        const char c = line[at];
        if (quote != '\0') {
            if (c == quote || (quote == '\'' && c == '"')) quote = '\0';
        } else if ((c == '"' || c == '\'') &&
                   (plain.empty() || is_one_of(plain.back(), separators) || is_one_of(plain.back(), punctuation))) {
            quote = c;
        } else if (const std::size_t blank = blank_at(line.substr(at))) {
            plain += ' ';
            at += blank;
            continue;
        }
        plain += c;
        ++at;
    }
    return plain;
}

bool is_plain_word(std::string_view name) {
    return !name.empty() && std::ranges::none_of(name, [](char c) {
        return is_one_of(c, separators) || is_one_of(c, punctuation) || is_one_of(c, "\"'\\");
    });
}

}  // namespace kovalt::algebra
