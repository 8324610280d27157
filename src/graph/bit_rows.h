#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graph/graph.h"

namespace kovalt {

/// Who is joined to whom, one bit for each pair. Every node is joined to itself.
class BitRows {
public:
    /// One node's row.
    class Row {
    public:
        explicit Row(std::span<const std::uint64_t> words) : words_(words) {}
        bool has(int node) const { return words_[word_of(node)] >> bit_of(node) & 1; }

    private:
        std::span<const std::uint64_t> words_;
    };

    explicit BitRows(const Graph& graph) : width_(word_of(graph.n()) + 1), words_(width_ * graph.n()) {
        for (int ego = 1; ego <= graph.n(); ++ego) {
            join(ego, ego);
            for (const int alter : graph.getalters(ego)) join(ego, alter);
        }
    }

    Row operator[](int ego) const { return Row(std::span(words_).subspan(width_ * (ego - 1), width_)); }

private:
    static std::size_t word_of(int node) { return static_cast<unsigned>(node) / 64; }
    static unsigned bit_of(int node) { return static_cast<unsigned>(node) % 64; }
    void join(int ego, int alter) { words_[width_ * (ego - 1) + word_of(alter)] |= std::uint64_t{1} << bit_of(alter); }

    std::size_t width_;
    std::vector<std::uint64_t> words_;
};

}  // namespace kovalt
