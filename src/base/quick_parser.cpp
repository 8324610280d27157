/*
 * Keeps words in a queue and hands them out from the front. Text given to over() stays in unread_
 * and is split a word at a time onto the back of the queue, while setbuffer() splits everything at
 * once. Whatever needs all the words, such as count(), first empties unread_, so even const
 * methods change the two mutable members.
 */
#include "base/quick_parser.h"

#include <iterator>

#include "base/fields.h"
#include "base/parser.h"
#include "base/strings.h"
#include "platform/paths.h"

namespace kovalt {

Tquickparser Tquickparser::over(std::string_view text) {
    Tquickparser words;
    words.unread_.emplace(text);
    return words;
}

bool Tquickparser::take_from_text() const {
    if (!unread_) return false;
    if (const std::optional<std::string_view> word = unread_->next()) {
        words_.emplace_back(*word);
        return true;
    }
    unread_.reset();
    return false;
}

void Tquickparser::take_all_from_text() const {
    while (take_from_text()) {
    }
}

int Tquickparser::count() const {
    take_all_from_text();
    return static_cast<int>(words_.size());
}

bool Tquickparser::bufferisempty() const { return words_.empty() && !take_from_text(); }

void Tquickparser::setbuffer(std::string_view text) {
    // Words still unread from an earlier text would otherwise follow the new ones.
    unread_.reset();
    std::vector<std::string> words = split_comma_text(text);
    words_.assign(std::move_iterator(words.begin()), std::move_iterator(words.end()));
}

bool Tquickparser::readbuffer(TextReader& file) {
    setbuffer(file.only_space_remains() ? "" : *file.next_line());
    return !bufferisempty();
}

std::string Tquickparser::getbuffer() const {
    take_all_from_text();
    return comma_text(std::vector(words_.begin(), words_.end()));
}

std::string Tquickparser::nextword() {
    lastword_cut_ = false;
    // The test also fetches a word from the text when the queue is empty, so front() is valid
    // below.
    if (bufferisempty()) return lastword_ = std::string();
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
    // Words still in the text would otherwise escape the replacement.
    take_all_from_text();
    for (std::string& word : words_) {
        if (EqualNoCase(word, from)) word = to;
    }
}

std::string NthToken(std::string_view text, int n) {
    Tquickparser words(text);
    if (n > words.count()) return {};
    for (int i = 0; i < n; ++i) words.nextword();
    // After n calls this is word n, cut as nextword() cuts it: for "a,b,c" and 2 it is b.
    return words.lastword();
}

}  // namespace kovalt
