#include "base/fields.h"

#include <algorithm>

#include "base/strings.h"
#include "platform/encoding.h"

namespace kovalt {
namespace {

bool ends_word(char c) { return is_white_space(c) || c == ','; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

void skip_space(std::string_view& text) {
    while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
}

std::string take(std::string_view& text, std::size_t bytes) {
    std::string taken(text.substr(0, bytes));
    text.remove_prefix(taken.size());
    return taken;
}

/// The text begins with a double quote. Without a closing one, the field takes all that is left.
std::string take_quoted(std::string_view& text) {
    std::string field;
    for (text.remove_prefix(1);; field += take(text, 1)) {
        field += take(text, text.find('"'));
        take(text, 1);
        if (!text.starts_with('"')) return field;
    }
}

/// The bytes of the delimiter that the text begins with; 0 if there is none.
std::size_t delimiter_length(std::string_view text, std::span<const std::string> delimiters) {
    for (const std::string& delimiter : delimiters) {
        if (!delimiter.empty() && text.starts_with(delimiter)) return delimiter.size();
    }
    return 0;
}

}  // namespace

CommaWords::CommaWords(std::string_view text) : rest_(trimmed_view(text)) {}

std::optional<std::string_view> CommaWords::next() {
    quoted_ = false;
    if (rest_.empty()) return std::exchange(ends_with_comma_, false) ? std::optional(rest_) : std::nullopt;
    std::string_view word;
    quoted_ = rest_.front() == '"';
    if (quoted_) {
        word = unquoted_ = take_quoted(rest_);
    } else {
        word = {rest_.begin(), std::ranges::find_if(rest_, [](char c) { return ends_word(c); })};
        rest_.remove_prefix(word.size());
    }
    skip_space(rest_);
    if (rest_.starts_with(',')) {
        rest_.remove_prefix(1);
        skip_space(rest_);
        ends_with_comma_ = rest_.empty();
    }
    return word;
}

std::vector<std::string> split_comma_text(std::string_view text) {
    std::vector<std::string> words;
    for (CommaWords cursor(text); const auto word = cursor.next();) words.emplace_back(*word);
    return words;
}

std::string comma_text(std::span<const std::string> words) {
    if (words.size() == 1 && words.front().empty()) return CsvQuote("");
    std::string text;
    for (const std::string& word : words) {
        const bool needs_quotes = std::ranges::any_of(word, [](char c) { return ends_word(c) || c == '"'; });
        text.append(needs_quotes ? CsvQuote(word) : word).push_back(',');
    }
    return StripTrailingChar(text, ',');
}

std::vector<std::string> SplitFields(std::string_view text, std::string_view separators, std::string_view whites,
                                     QuoteOpens quote_opens) {
    std::vector<std::string> fields;
    std::string field;
    char open_quote = '\0';
    for (const char c : text) {
        if (is_line_end(c) || (open_quote == '\0' && is_one_of(c, separators))) {
            if (!field.empty()) fields.push_back(std::exchange(field, {}));
            open_quote = '\0';
        } else if (!field.empty() || !is_one_of(c, whites)) {
            const bool at_start = field.empty();
            field += c;
            if (c == open_quote) {
                open_quote = '\0';
            } else if (open_quote == '\0' && (c == '"' || c == '\'') &&
                       (at_start || quote_opens == QuoteOpens::anywhere)) {
                open_quote = c;
            }
        }
    }
    if (!field.empty()) fields.push_back(std::move(field));
    return fields;
}

std::string NthField(int n, std::string_view text, std::string_view separators, std::string_view whites) {
    const std::vector<std::string> fields = SplitFields(text, separators, whites);
    return n >= 1 && n <= std::ssize(fields) ? fields[n - 1] : std::string();
}

std::pair<std::string, std::string> SplitFirstTwoFields(std::string_view text, std::string_view separators) {
    return {NthField(1, text, separators), NthField(2, text, separators)};
}

DelimitedFields::DelimitedFields(std::string_view text, std::span<const std::string> delimiters)
    : rest_(text), delimiters_(delimiters) {
    static const std::vector<std::string> blank{" "};
    if (delimiters_.empty()) delimiters_ = blank;
}

std::optional<std::string> DelimitedFields::next() {
    if (std::exchange(empty_field_due_, false)) return std::string();
    if (rest_.empty()) return std::nullopt;
    std::string field;
    if (rest_.starts_with('"')) {
        field = take_quoted(rest_);
    } else {
        std::size_t end = 0;
        while (end < rest_.size() && delimiter_length(rest_.substr(end), delimiters_) == 0) ++end;
        field = take(rest_, end);
    }
    const std::size_t skipped = delimiter_length(rest_, delimiters_);
    rest_.remove_prefix(skipped);
    empty_field_due_ = skipped > 0 && rest_.empty();
    return field;
}

std::vector<std::string> SplitDelimited(std::string_view text, std::span<const std::string> delimiters) {
    std::vector<std::string> fields;
    DelimitedFields cut(text, delimiters);
    while (std::optional<std::string> field = cut.next()) fields.push_back(std::move(*field));
    return fields;
}

std::vector<std::string> delimiter_characters(std::string_view delimiters) {
    std::vector<std::string> list;
    for (const char32_t c : to_code_points(delimiters)) list.push_back(from_code_points({&c, 1}));
    return list;
}

std::vector<std::string> SplitDelimitedChars(std::string_view text, std::string_view delimiters) {
    return SplitDelimited(text, delimiter_characters(delimiters));
}

bool ends_in_open_quote(std::string_view text, std::span<const std::string> delimiters) {
    static const std::vector<std::string> blank{" "};
    if (delimiters.empty()) delimiters = blank;
    // The fields as DelimitedFields takes them, without keeping them.
    while (!text.empty()) {
        if (text.starts_with('"')) {
            text.remove_prefix(1);
            for (;;) {
                const std::size_t quote = text.find('"');
                if (quote == std::string_view::npos) return true;
                text.remove_prefix(quote + 1);
                if (!text.starts_with('"')) break;
                text.remove_prefix(1);
            }
        } else {
            std::size_t end = 0;
            while (end < text.size() && delimiter_length(text.substr(end), delimiters) == 0) ++end;
            text.remove_prefix(end);
        }
        text.remove_prefix(delimiter_length(text, delimiters));
    }
    return false;
}

}  // namespace kovalt
