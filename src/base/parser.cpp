/*
 * Reads text through one moving position, over a string it owns or a view of text held elsewhere.
 * Tokens go through advance(), which skips delimiters, chooses the kind from the first character
 * and hands the token to keep_last(). Words take their own path through nextword(), which ignores
 * the character classes. Both leave their result for lasttoken(), which copies a viewed token when
 * first asked.
 */
#include "base/parser.h"

#include <algorithm>
#include <utility>

#include "base/strings.h"

namespace kovalt {
namespace {

constexpr std::string_view quotes = "\"'";
constexpr std::string_view word_separators = " ,\t";
constexpr auto none = std::string_view::npos;

}  // namespace

parser parser::over(std::string_view text) {
    parser viewing;
    viewing.viewed_ = text;
    viewing.viewing_ = true;
    return viewing;
}

void parser::setbuffer(std::string text) {
    buffer_ = std::move(text);
    viewing_ = false;
    position_ = 0;
}

void parser::prependbuffer(std::string_view text) { setbuffer(fmt::format("{} {}", text, rest())); }

void parser::readbufferfromfile(TextReader& file) {
    if (file.only_space_remains()) return setbuffer({});
    buffer_.clear();
    viewed_ = trimmed_view(*file.next_line(), " ,;");
    viewing_ = true;
    position_ = 0;
}

bool parser::bufferisempty() {
    const std::string_view left = trimmed_view(rest());
    // The trimmed view still points into the text, so the difference is its offset: with "ab cd "
    // read up to 2, the position becomes 3 and the end 5.
    position_ = left.data() - text().data();
    const std::size_t end = position_ + left.size();
    if (viewing_) {
        viewed_ = viewed_.substr(0, end);
    } else {
        buffer_.resize(end);
    }
    return position_ == end;
}

void parser::clear() {
    setbuffer({});
    lasttoken_.clear();
    last_viewed_ = false;
    kind_ = Kind::plain;
}

std::string_view parser::take(std::size_t bytes) {
    // substr() stops at the end of the text, so a failed search, npos, takes all that is left and
    // callers need not test for it.
    const std::string_view taken = rest().substr(0, bytes);
    position_ += taken.size();
    return taken;
}

bool parser::ends_token(char c) const {
    return is_one_of(c, delimiters) || is_one_of(c, standalone) || is_one_of(c, newline);
}

std::string_view parser::take_quoted() {
    const std::string_view opening = take(1);
    if (matching_quotes && doubled_quotes) {
        // A token without a doubled quote is the text between its quotes, which needs no copy.
        if (const std::size_t closing = rest().find(opening);
            closing == none || !rest().substr(closing + 1).starts_with(opening)) {
            const std::string_view token = take(closing);
            take(1);
            return token;
        }
        // For 'it''s' the loop adds it, then one quote for the pair, then s, and stops at the
        // quote that no other follows.
        unquoted_.clear();
        for (;;) {
            unquoted_ += take(rest().find(opening));
            take(1);
            if (!rest().starts_with(opening)) return unquoted_;
            unquoted_ += take(1);
        }
    }
    const std::string_view text = rest();
    const std::size_t partner = matching_quotes || opening == "\"" ? text.find(opening) : none;
    // Without matching quotes, a double quote closes the pair only where a token can end after it.
    // In "a'b"c the letter c follows, so the token stops at the apostrophe and is a.
    const bool paired = partner != none && (partner + 1 == text.size() || ends_token(text[partner + 1]));
    const std::string_view token = take(paired || matching_quotes ? partner : text.find_first_of(quotes));
    take(1);
    return token;
}

void parser::keep_last(std::string_view token) {
    // Text held elsewhere outlives the parser, so its tokens are kept as views; a line may be one long word.
    last_viewed_ = viewing_ && token.data() != unquoted_.data();
    if (last_viewed_) {
        last_view_ = token;
        // The setting may change before lasttoken() makes its copy, so the case in force now is
        // kept with the view.
        last_upper_ = uppercase;
        lasttoken_.clear();
        return;
    }
    // A quoted token whose doubled quotes were undone is moved, not copied, for the same reason.
    if (token.data() == unquoted_.data()) {
        lasttoken_.swap(unquoted_);
    } else {
        lasttoken_.assign(token);
    }
    if (uppercase) make_upper_case(lasttoken_);
}

const std::string& parser::lasttoken() const {
    if (std::exchange(last_viewed_, false)) {
        lasttoken_.assign(last_view_);
        if (last_upper_) make_upper_case(lasttoken_);
    }
    return lasttoken_;
}

std::string_view parser::advance() {
    take(rest().find_first_not_of(delimiters));
    const std::string_view text = rest();
    kind_ = Kind::plain;
    std::string_view token;
    if (text.empty()) {
    } else if (is_one_of(text.front(), standalone)) {
        kind_ = Kind::standalone;
        token = take(1);
    } else if (is_one_of(text.front(), newline)) {
        take(1);
    } else if (is_one_of(text.front(), quotes)) {
        kind_ = Kind::quoted;
        token = take_quoted();
    } else {
        token = take(std::ranges::find_if(text, [&](char c) { return ends_token(c); }) - text.begin());
    }
    keep_last(token);
    // keep_last() may have swapped the string under the token away, so the result is read from
    // where it was stored.
    return last_viewed_ ? last_view_ : std::string_view(lasttoken_);
}

std::string parser::nexttoken() {
    const std::string_view token = advance();
    std::string shown = kind_ == Kind::quoted ? std::string(token) : left_chars(token, longest_token);
    if (uppercase) make_upper_case(shown);
    return shown;
}

std::string_view parser::nextview() {
    const std::string_view token = advance();
    return last_viewed_ && last_upper_ ? std::string_view(lasttoken()) : token;
}

void parser::replacetoken() {
    const std::string& last = lasttoken();
    prependbuffer(kind_ == Kind::quoted ? '"' + last + "\" " : last + ' ');
}

std::string parser::next_signed_token() {
    // Where the hyphen stands alone, -5 would come as two tokens. The usual set is put back before
    // the uncut token is returned.
    std::string usual = std::exchange(standalone, RemoveChar(standalone, '-'));
    nexttoken();
    standalone = std::move(usual);
    return lasttoken();
}

std::string parser::nextword() {
    kind_ = Kind::plain;
    bufferisempty();
    const std::string_view text = rest();
    const std::size_t closing = text.starts_with('"') ? text.find('"', 1) : none;
    // The search starts at the closing quote, so "a b",c gives "a b" with its quotes. A quote that
    // is never closed counts as an ordinary character.
    lasttoken_ = take(text.find_first_of(word_separators, closing == none ? 0 : closing));
    last_viewed_ = false;
    // One comma goes with the word before it, so a,,b gives a, an empty word and b, while a comma
    // at the very end adds no word.
    if (!bufferisempty() && rest().front() == ',') take(1);
    bufferisempty();
    return lasttoken_;
}

std::string parser::nthtoken(int n) const {
    parser ahead = *this;
    for (int i = 0; i < n; ++i) ahead.nextword();
    const std::string& last = ahead.lasttoken();
    return last.starts_with('"') ? last : left_chars(last, longest_token);
}

int parser::numtokens() const {
    int count = 0;
    for (parser ahead = *this; !ahead.bufferisempty(); ahead.nextword()) ++count;
    return count;
}

LastTwoTokens SplitLastTwoTokens(std::string_view text) {
    const auto reversed = [](std::string_view bytes) { return std::string(bytes.rbegin(), bytes.rend()); };
    // Reading the reversed bytes from the front finds the last token first: "row 3" is read as "3
    // wor", and each piece is then turned round again. The last token must therefore be taken
    // before the second last.
    parser backwards(reversed(text));
    const auto next = [&] {
        backwards.nexttoken();
        return TrimSet(reversed(backwards.lasttoken()), " ");
    };
    LastTwoTokens parts;
    parts.last = next();
    parts.secondlast = next();
    parts.rest = TrimSet(reversed(backwards.getbuffer()), " ");
    return parts;
}

}  // namespace kovalt
