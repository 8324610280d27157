#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/tie_accumulator.h"

namespace kovalt {

/// The kinds of block that a project file strings together, each opened by its own heading.
enum class PajekBlock { network, partition, vector, permutation, cluster, hierarchy };
inline constexpr int pajek_block_kinds = 6;

/// A matrix for each relation, in the order of the relation numbers, each labelled with its relation (mdvn); a file
/// without relation marks gives one unlabelled matrix. Two modes: the vertices of the first are the rows. Only the ties
/// are held: each matrix is made when it is asked for, so a network of many relations costs one matrix at a time.
class PajekRelations {
public:
    PajekRelations() = default;
    PajekRelations(TieAccumulator ties, std::vector<int> keys, std::vector<std::string> names, tstrvec row_labels,
                   tstrvec column_labels);

    std::size_t size() const { return keys_.size(); }
    int nr() const { return ties_.nr(); }
    int nc() const { return ties_.nc(); }
    /// The label of matrix i, from 0; empty when the file marks no relation.
    const std::string& name(std::size_t i) const { return names_.at(i); }

    [[nodiscard]] tsmat operator[](std::size_t i) const { return at(i); }
    [[nodiscard]] tsmat at(std::size_t i) const;

    class iterator {
    public:
        iterator(const PajekRelations& relations, std::size_t i) : relations_(&relations), i_(i) {}
        tsmat operator*() const { return relations_->at(i_); }
        iterator& operator++() { return ++i_, *this; }
        bool operator==(const iterator&) const = default;

    private:
        const PajekRelations* relations_;
        std::size_t i_;
    };
    iterator begin() const { return {*this, 0}; }
    iterator end() const { return {*this, size()}; }

private:
    TieAccumulator ties_{0, 0};
    /// The relation number under which the accumulator holds the ties of each matrix.
    std::vector<int> keys_;
    std::vector<std::string> names_;
    tstrvec row_labels_;
    tstrvec column_labels_;
};

struct PajekNetwork {
    PajekRelations relations;
    /// A labelled row of three for every vertex.
    tsmat coordinates;
    /// Ties were given as a *Matrix, which is not read.
    bool skipped_matrix = false;
    /// Ties passed over because an end of theirs is no vertex of the file, and the line of the first, from 1.
    std::int64_t unplaced_ties = 0;
    std::int64_t first_unplaced_line = 0;
    /// The vertices whose labels were longer than longest_token characters and were cut, ascending.
    std::vector<int> cut_labels;
    /// The blocks of the file by kind: only the first network is read. A file without a *Network line holds one.
    std::array<int, pajek_block_kinds> blocks{};
    /// The name on the *Network line of the network read.
    std::string network_name;
};

/// Reads the sections *Vertices, *Arcs, *Edges, *Arcslist and *Edgeslist of the first network of a file, passing over
/// all other lines and those that name no vertex, which it counts. Throws Error without a valid *Vertices line, or
/// for more than `most_cells`.
[[nodiscard]] PajekNetwork ReadPajekNet(std::string_view text, std::int64_t most_cells = largest_import);

}  // namespace kovalt
