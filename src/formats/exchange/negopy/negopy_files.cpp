/*
 * Turns the two text files of a Negopy network into node labels and tie matrices. Both readers
 * walk their text with a Words cursor, whose constructor passes over the heading line and which
 * counts line ends as it goes, so that a word that is no number is reported with its place.
 * ReadNegopyNames takes the number of nodes from the largest number it meets, while
 * ReadNegopyLinks is given that count as n and tests node pairs against it. The cursor holds
 * views, so the text and the file name must outlive the reading.
 */
#include "formats/exchange/negopy/negopy_files.h"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/strings.h"
#include "formats/exchange/exchange_text.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr std::string_view file_kind = "Negopy";

/// Words between blanks and line ends, which know the line they stand on.
class Words {
public:
    Words(std::string_view text, std::string_view file) : text_(text), file_(file) { skip_line(); }

    bool at_end() {
        skip_blanks();
        return at_ == text_.size();
    }

    /// Empty at the end.
    std::string_view next() {
        skip_blanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && !is_blank(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    template <class Number>
    Number next_number() {
        const std::string_view word = next();
        std::optional<Number> number;
        if constexpr (std::is_same_v<Number, int>) {
            number = parse_integer(word);
        } else {
            number = parse_real(word);
        }
        // next() stops right behind the word, so line_ is still the line on which the word stands,
        // even if blank lines were passed to reach it. An empty word means that the text ran out.
        if (!number) throw_not_a_number(file_, file_kind, line_, word.empty() ? "(the end of the file)" : word);
        return *number;
    }

    /// The rest of this line, which is then passed.
    std::string_view rest_of_line() {
        const std::size_t start = at_;
        // On a last line without a line end, find gives npos, which min turns into the end of the
        // text.
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        at_ = end;
        skip_line();
        return text_.substr(start, end - start);
    }

    void skip_line() {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        if (at_ < text_.size()) ++at_, ++line_;
    }

    /// True if only blanks are left on the line.
    bool line_ended() {
        while (at_ < text_.size() && is_blank(text_[at_]) && text_[at_] != '\n') ++at_;
        return at_ == text_.size() || text_[at_] == '\n';
    }

    std::size_t position() const { return at_; }
    std::size_t size() const { return text_.size(); }

private:
    // Where char is signed, the bytes of non-ASCII letters are negative; the first test keeps them
    // from counting as blanks and ending a word.
    static bool is_blank(char c) { return c >= 0 && c <= ' '; }

    void skip_blanks() {
        while (at_ < text_.size() && is_blank(text_[at_])) {
            if (text_[at_] == '\n') ++line_;
            ++at_;
        }
    }

    std::string_view text_;
    std::string_view file_;
    std::size_t at_ = 0;
    std::int64_t line_ = 1;
};

std::string name_of(std::string_view rest) {
    constexpr std::string_view controls_and_blank =
        "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a"
        "\x1b\x1c\x1d\x1e\x1f\x20";
    return TrimSet(rest, controls_and_blank);
}

}  // namespace

tstrvec ReadNegopyNames(std::string_view text, std::string_view file, int relations, std::int64_t most_cells) {
    std::vector<std::pair<int, std::string>> named;
    int n = 0;
    for (Words words(text, file); !words.at_end();) {
        const int k = words.next_number<int>();
        std::string name = name_of(words.rest_of_line());
        n = std::max(n, k);
        if (k >= 1) named.emplace_back(k, std::move(name));
    }
    // Checked before labels is allocated, so that one huge number in a short file is refused
    // before it costs memory.
    require_importable(n, n, relations + 1, most_cells);
    tstrvec labels(n);
    // Names are placed in file order, so the last line wins where a number is repeated.
    for (auto& [k, name] : named) labels[k] = std::move(name);
    return labels;
}

NegopyLinks ReadNegopyLinks(std::string_view text, std::string_view file, int n, int relations) {
    TieAccumulator ties(n, n);
    NegopyLinks read;
    std::unordered_map<std::int64_t, int> counts;
    std::int64_t c = 0;
    for (Words words(text, file); !words.at_end();) {
        checkpoint(static_cast<std::int64_t>(words.position()), static_cast<std::int64_t>(words.size()));
        const int i = words.next_number<int>();
        // A lone number leaves j at 0 and its line is passed over. Without the test, the first
        // number of the next line would be taken as j.
        const int j = words.line_ended() ? 0 : words.next_number<int>();
        if (i == 0 || j == 0) {
            words.skip_line();
            continue;
        }
        ++c;
        if (i < 1 || i > n || j < 1 || j > n) {
            read.notes.push_back(fmt::format("Node indices ({},{}) out of range at line {}.", i, j, c));
            words.skip_line();
            continue;
        }
        ties.add(i, j);
        // The key is unique because j is at most n: with n = 3, the pair (1,3) gives 1 * 4 + 3 = 7
        // and (2,1) gives 2 * 4 + 1 = 9. The product is formed in 64 bits, as it can exceed an
        // int.
        const int count = ++counts[std::int64_t{i} * (std::int64_t{n} + 1) + j];
        if (count > 1) {
            read.notes.push_back(fmt::format("Warning: Nodes {} and {} occur {} times in file {}.", i, j, count, file));
            read.notes.push_back(fmt::format("         (see line number {} in {})", c, file));
        }
        // Matrix 1 holds the counts, so the values of relation r go to matrix r + 1.
        for (int r = 1; r <= relations; ++r) ties.add(i, j, words.next_number<double>(), r + 1);
        words.skip_line();
    }
    for (int k = 1; k <= relations + 1; ++k) read.matrices.push_back(ties.matrix(k));
    return read;
}

}  // namespace kovalt
