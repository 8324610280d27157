#pragma once

#include "base/fields.h"
#include "base/parser.h"
#include "base/strings.h"

namespace kovalt {

/// The words of a line of a list of ties. Each view lasts until the next word is taken.
class DataLine {
public:
    explicit DataLine(std::string_view line) : words_(line) {}

    /// Nothing after the last word. Words are whole, however long: what is kept of a label is the reader's to say.
    std::optional<std::string_view> next() { return words_.next(); }
    /// Empty after the last word, and between two commas.
    std::string_view word() { return next().value_or(""); }
    /// Whether the word taken last stood in quotes, so that no mark at its start means anything.
    bool quoted() const { return words_.quoted(); }
    /// The strength of a tie: 1 if no word is left, missing if it is no number.
    double value() {
        const std::optional<std::string_view> word = next();
        return word ? StrToFloatOrMissing(*word) : 1;
    }

private:
    CommaWords words_;
};

/// The words of a line of running text or of a ranking, between blanks, tabs and commas. Quotes mean nothing here. The
/// line must outlive it.
class PlainWords {
public:
    explicit PlainWords(std::string_view line) : rest_(trimmed_view(line)) {}

    /// Empty after the last word, and between two commas.
    std::string_view word() {
        const std::string_view word = rest_.substr(0, rest_.find_first_of(" \t,"));
        rest_ = trimmed_view(rest_.substr(word.size()));
        if (rest_.starts_with(',')) rest_ = trimmed_view(rest_.substr(1));
        return word;
    }

private:
    std::string_view rest_;
};

}  // namespace kovalt
