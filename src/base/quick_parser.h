#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/text_file.h"

namespace kovalt {

/// The words of a line of comma text, taken from the front.
class Tquickparser {
public:
    explicit Tquickparser(std::string_view text = {}) { setbuffer(text); }
    /// Takes the words of text that the caller holds as they are asked for: a line may hold millions. The text must
    /// outlive the parser or its next buffer.
    static Tquickparser over(std::string_view text);

    void setbuffer(std::string_view text);
    /// Takes the words of the next line that is not blank. False, with no words, at the end of the file.
    bool readbuffer(TextReader& file);
    /// The words left, as comma text.
    std::string getbuffer() const;
    int count() const;
    bool bufferisempty() const;

    /// Empty when none is left. Cut to longest_token, unless it is a path.
    std::string nextword();
    /// -1 for a word that is no integer.
    int getnextint();
    const std::string& lastword() const { return lastword_; }
    /// The last word was longer than longest_token and was cut.
    bool lastword_cut() const { return lastword_cut_; }
    void putbacklastword() { words_.push_front(lastword_); }

    /// Replaces every word that equals `from`, in any case.
    void recode(std::string_view from, std::string_view to);

private:
    /// Takes the next word that is still in the text, if any.
    bool take_from_text() const;
    void take_all_from_text() const;

    mutable std::deque<std::string> words_;
    /// The words not yet taken from text held elsewhere.
    mutable std::optional<CommaWords> unread_;
    std::string lastword_;
    bool lastword_cut_ = false;
};

/// Word n, from 1, of a comma text, or empty.
std::string NthToken(std::string_view text, int n);

}  // namespace kovalt
