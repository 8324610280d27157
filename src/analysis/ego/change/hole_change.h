#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/ego/change/triad_change.h"
#include "core/labels.h"
#include "core/matrix.h"

namespace kovalt {

/// The structural holes of one period, a broker tied to two nodes that are not tied to each other, by the categories
/// of the three, and what became of each at another period: unchanged, dissolved (the broker lost one of the two) or
/// closed (the two became tied). A tie is a present cell above 0. The holes are listed once; a table for other
/// categories of the nodes only recounts them, in O(holes + categories).
class HoleChange {
public:
    /// `texts` holds each node's category as text, "NA" for a missing value.
    HoleChange(const tsmat& from, const tsmat& to, const tvec<std::string>& texts, TieDirection broker_ties,
               AlterTie pair_ties);

    /// "x-y-z" for each triple of categories, y the broker's, x not after z in text order unless one is "NA"; then
    /// "?-y-?" for each broker category.
    const tstrvec& combos() const { return combos_; }
    std::size_t holes() const { return holes_count_; }

    /// The number of holes of each category, then the shares of them unchanged, dissolved and closed; 0 for a
    /// category without holes. `category` gives each node's category, from 1, in the order of first appearance.
    tdmat count(const tivec& category) const;

private:
    /// The holes of one broker, which follow each other and share its row whatever the categories.
    struct Broker {
        int node;
        /// Where its alters and its holes end.
        std::size_t alters_end, holes_end;
        std::array<std::int64_t, 4> holes;
    };

    template <class Packed>
    void recount(const std::vector<Packed>& holes, const std::vector<int>& code,
                 std::vector<std::int64_t>& cells) const;

    /// Each hole as the positions of its two nodes among its broker's alters and its fate, the column of the table
    /// less 2, packed so that a recount reads little memory: in 32 bits while no broker has 2^15 alters.
    std::vector<std::uint32_t> narrow_;
    std::vector<std::uint64_t> wide_;
    std::vector<int> alters_;
    std::vector<Broker> brokers_;
    std::size_t holes_count_ = 0;
    tstrvec combos_;
    int k_ = 0;
    /// By the categories of a, broker and b: the row of the triple.
    std::vector<int> full_row_;
};

}  // namespace kovalt
