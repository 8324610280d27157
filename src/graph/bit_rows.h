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

    explicit BitRows(const Graph& graph) : BitRows(graph.n()) {
        for (int ego = 1; ego <= graph.n(); ++ego) {
            for (const int alter : graph.getalters(ego)) join(ego, alter);
        }
    }

    /// Nodes 1..n, each joined to itself alone.
    explicit BitRows(int n) : width_(word_of(n) + 1), words_(width_ * n) {
        for (int node = 1; node <= n; ++node) join(node, node);
    }

    Row operator[](int ego) const { return Row(std::span(words_).subspan(width_ * (ego - 1), width_)); }
    void join(int ego, int alter) { words_[width_ * (ego - 1) + word_of(alter)] |= std::uint64_t{1} << bit_of(alter); }

private:
    static std::size_t word_of(int node) { return static_cast<unsigned>(node) / 64; }
    static unsigned bit_of(int node) { return static_cast<unsigned>(node) % 64; }

    std::size_t width_;
    std::vector<std::uint64_t> words_;
};

}  // namespace kovalt
