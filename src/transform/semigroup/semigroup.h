#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// A relation among n nodes as n rows of bits.
class BitRelation {
public:
    explicit BitRelation(int n) : n_(n), words_((n + 63) / 64), bits_(static_cast<std::size_t>(n) * words_, 0) {}
    /// Every cell that is not 0 is a tie, unless it is missing.
    static BitRelation of(const tsmat& m);

    int n() const { return n_; }
    bool has(int i, int j) const { return (row(i)[(j - 1) / 64] >> ((j - 1) % 64)) & 1; }
    /// This relation followed by `then`: i reaches j through some e.
    [[nodiscard]] BitRelation followed_by(const BitRelation& then) const;
    /// The bits as bytes, for a hash.
    std::string key() const;

private:
    std::uint64_t* row(int i) { return bits_.data() + static_cast<std::size_t>(i - 1) * words_; }
    const std::uint64_t* row(int i) const { return bits_.data() + static_cast<std::size_t>(i - 1) * words_; }

    int n_;
    int words_;
    std::vector<std::uint64_t> bits_;
};

struct Semigroup {
    std::vector<BitRelation> elements;
    /// Element p's word: the generators, by number, whose product it is.
    std::vector<std::vector<int>> words;
    int generators = 0;
    /// Cell (i, j): the element that i followed by j is, 0 if that product was not formed.
    timat table;
    /// The search stopped at the capacity before the semigroup closed.
    bool incomplete = false;
};

/// The semigroup that the distinct relations generate: products breadth-first by word length up to `max_length`,
/// each element found by hash, at most `capacity` of them; then the table completed by following each word.
[[nodiscard]] Semigroup semigroup(const std::vector<BitRelation>& relations, int max_length, int capacity = 255);

/// A word as its generator numbers written one after another: "12" is 1 followed by 2.
std::string word_text(const std::vector<int>& word);

}  // namespace kovalt
