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

void parser::setbuffer(std::string text) {
    buffer_ = std::move(text);
    position_ = 0;
}

void parser::prependbuffer(std::string_view text) { setbuffer(fmt::format("{} {}", text, rest())); }

void parser::readbufferfromfile(TextReader& file) {
    setbuffer(file.only_space_remains() ? std::string() : TrimSet(file.read_line(), " ,;"));
}

bool parser::bufferisempty() {
    const std::string_view text = trimmed_view(rest());
    position_ = text.data() - buffer_.data();
    buffer_.resize(position_ + text.size());
    return position_ == buffer_.size();
}

void parser::clear() {
    setbuffer({});
    lasttoken_.clear();
    kind_ = Kind::plain;
}

std::string parser::take(std::size_t bytes) {
    std::string taken(rest().substr(0, bytes));
    position_ += taken.size();
    return taken;
}

bool parser::ends_token(char c) const {
    return is_one_of(c, delimiters) || is_one_of(c, standalone) || is_one_of(c, newline);
}

std::string parser::take_quoted() {
    const std::string opening = take(1);
    if (matching_quotes && doubled_quotes) {
        std::string token;
        for (;;) {
            token += take(rest().find(opening));
            take(1);
            if (!rest().starts_with(opening)) return token;
            token += take(1);
        }
    }
    const std::string_view text = rest();
    const std::size_t partner = matching_quotes || opening == "\"" ? text.find(opening) : none;
    const bool paired = partner != none && (partner + 1 == text.size() || ends_token(text[partner + 1]));
    std::string token = take(paired || matching_quotes ? partner : text.find_first_of(quotes));
    take(1);
    return token;
}

std::string parser::nexttoken() {
    take(rest().find_first_not_of(delimiters));
    const std::string_view text = rest();
    kind_ = Kind::plain;
    if (text.empty()) {
        lasttoken_.clear();
    } else if (is_one_of(text.front(), standalone)) {
        kind_ = Kind::standalone;
        lasttoken_ = take(1);
    } else if (is_one_of(text.front(), newline)) {
        take(1);
        lasttoken_.clear();
    } else if (is_one_of(text.front(), quotes)) {
        kind_ = Kind::quoted;
        lasttoken_ = take_quoted();
    } else {
        lasttoken_ = take(std::ranges::find_if(text, [&](char c) { return ends_token(c); }) - text.begin());
    }
    if (uppercase) lasttoken_ = UpperCaseStr(lasttoken_);
    return kind_ == Kind::quoted ? lasttoken_ : left_chars(lasttoken_, longest_token);
}

void parser::replacetoken() { prependbuffer(kind_ == Kind::quoted ? '"' + lasttoken_ + "\" " : lasttoken_ + ' '); }

std::string parser::next_signed_token() {
    std::string usual = std::exchange(standalone, RemoveChar(standalone, '-'));
    nexttoken();
    standalone = std::move(usual);
    return lasttoken_;
}

std::string parser::nextword() {
    kind_ = Kind::plain;
    bufferisempty();
    const std::string_view text = rest();
    const std::size_t closing = text.starts_with('"') ? text.find('"', 1) : none;
    lasttoken_ = take(text.find_first_of(word_separators, closing == none ? 0 : closing));
    if (!bufferisempty() && rest().front() == ',') take(1);
    bufferisempty();
    return lasttoken_;
}

std::string parser::nthtoken(int n) const {
    parser ahead = *this;
    for (int i = 0; i < n; ++i) ahead.nextword();
    return ahead.lasttoken_.starts_with('"') ? ahead.lasttoken_ : left_chars(ahead.lasttoken_, longest_token);
}

int parser::numtokens() const {
    int count = 0;
    for (parser ahead = *this; !ahead.bufferisempty(); ahead.nextword()) ++count;
    return count;
}

LastTwoTokens SplitLastTwoTokens(std::string_view text) {
    const auto reversed = [](std::string_view bytes) { return std::string(bytes.rbegin(), bytes.rend()); };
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
