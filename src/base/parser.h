#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "base/text_file.h"

namespace kovalt {

/// Tokens and words are cut to this many characters, unless they are quoted.
inline constexpr int longest_token = 255;

/// The tokenizer of selection lists, command lines and file headers. Its character classes may change between tokens.
/// At the end of the buffer every token and word is empty.
class parser {
public:
    explicit parser(std::string text = {}) : buffer_(std::move(text)) {}
    /// Reads text that the caller holds, without a copy; the text must outlive the parser or its next buffer.
    static parser over(std::string_view text);

    /// Skipped before a token, and end it.
    std::string delimiters{token_delimiters};
    /// Each is a token of its own.
    std::string standalone = "/|";
    /// End a token; one that is no delimiter is itself an empty token.
    std::string newline = "\n\r";
    /// Whether tokens come in upper case, quoted ones too.
    bool uppercase = true;
    /// Whether a quoted token ends only at the kind of quote that opened it.
    bool matching_quotes = false;
    /// Whether, with matching quotes, the closing kind doubled inside a quoted token stands for one of it.
    bool doubled_quotes = false;

    void setbuffer(std::string text);
    /// What has not been read.
    std::string getbuffer() const { return std::string(rest()); }
    /// The same, as a view that lasts until the buffer is changed.
    std::string_view rest() const { return text().substr(position_); }
    /// Puts the text and a blank in front.
    void prependbuffer(std::string_view text);
    /// The next line that is not blank, without the blanks, commas and semicolons at its ends; empty at the end. The
    /// buffer is the line where the reader holds it, so the reader's text must outlive it.
    void readbufferfromfile(TextReader& file);
    /// Whether only white space is left. Trims the buffer.
    bool bufferisempty();
    void clear();

    /// A token that opens with a quote of either kind loses it and runs to the next of either kind. Between a pair of
    /// double quotes, though, an apostrophe is an ordinary character.
    std::string nexttoken();
    /// The token or word read last, uncut.
    const std::string& lasttoken() const;
    /// The next token whole, as nexttoken() reads it, but as a view that lasts until the parser moves on: a token may
    /// be a line as long as the file. Only a parser that gives upper case makes a copy.
    std::string_view nextview();
    bool standalonefound() const { return kind_ == Kind::standalone; }
    bool quotedfound() const { return kind_ == Kind::quoted; }
    /// Puts the last token back, to be read again.
    void replacetoken();

    /// 0 for a token that is no integer.
    int nextinteger() { return StrToIntDefault(nexttoken(), 0); }
    /// The next token as StrToNumberChecked reads it. A hyphen is its sign even where hyphens stand alone.
    template <class Number>
    std::optional<Number> parsevalue() {
        return StrToNumberChecked<Number>(next_signed_token());
    }

    // Words know no classes and keep their case and quotes: a blank, tab or comma outside double quotes ends them.

    std::string nextword();
    /// Word n from here, without moving on.
    std::string nthtoken(int n) const;
    /// The words left.
    int numtokens() const;

private:
    enum class Kind { plain, standalone, quoted };

    /// Takes that many bytes, or all that are left.
    std::string_view take(std::size_t bytes);
    bool ends_token(char c) const;
    std::string_view take_quoted();
    /// Reads the next token, kept as the last one, and gives it as it stands in the text.
    std::string_view advance();
    void keep_last(std::string_view token);
    std::string next_signed_token();

    std::string_view text() const { return viewing_ ? viewed_ : std::string_view(buffer_); }

    std::string buffer_;
    /// Text held elsewhere, read in place of the buffer.
    std::string_view viewed_;
    bool viewing_ = false;
    std::size_t position_ = 0;
    mutable std::string lasttoken_;
    /// The last token as a view into text held elsewhere, until lasttoken() copies it.
    std::string_view last_view_;
    /// A quoted token whose doubled quotes became single ones.
    std::string unquoted_;
    mutable bool last_viewed_ = false;
    bool last_upper_ = false;
    Kind kind_ = Kind::plain;
};

/// The words of the text.
inline int CountTokens(std::string text) { return parser(std::move(text)).numtokens(); }

struct LastTwoTokens {
    std::string rest;
    std::string secondlast;
    std::string last;
};

/// "my data row 3" gives "my data", "ROW" and "3".
LastTwoTokens SplitLastTwoTokens(std::string_view text);

}  // namespace kovalt
