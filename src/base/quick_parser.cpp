#include "base/quick_parser.h"

#include <iterator>

#include "base/fields.h"
#include "base/parser.h"
#include "base/strings.h"
#include "platform/paths.h"

namespace kovalt {

void Tquickparser::setbuffer(std::string_view text) {
    std::vector<std::string> words = split_comma_text(text);
    words_.assign(std::move_iterator(words.begin()), std::move_iterator(words.end()));
}

bool Tquickparser::readbuffer(TextReader& file) {
    setbuffer(file.only_space_remains() ? "" : *file.next_line());
    return !bufferisempty();
}

std::string Tquickparser::getbuffer() const { return comma_text(std::vector(words_.begin(), words_.end())); }

std::string Tquickparser::nextword() {
    lastword_cut_ = false;
    if (words_.empty()) return lastword_ = std::string();
    lastword_ = std::move(words_.front());
    words_.pop_front();
    if (lastword_.size() > longest_token && folder_of(lastword_).empty()) {
        std::string cut = left_chars(lastword_, longest_token);
        lastword_cut_ = cut.size() < lastword_.size();
        lastword_ = std::move(cut);
    }
    return lastword_;
}

int Tquickparser::getnextint() { return StrToIntDefault(nextword(), -1); }

void Tquickparser::recode(std::string_view from, std::string_view to) {
    for (std::string& word : words_) {
        if (EqualNoCase(word, from)) word = to;
    }
}

std::string NthToken(std::string_view text, int n) {
    Tquickparser words(text);
    if (n > words.count()) return {};
    for (int i = 0; i < n; ++i) words.nextword();
    return words.lastword();
}

}  // namespace kovalt
