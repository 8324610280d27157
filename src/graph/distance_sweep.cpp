#include "graph/distance_sweep.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/progress.h"

namespace kovalt {
namespace {

using Word = std::uint64_t;
constexpr int word_bits = 64;

/// Searches from up to 64 consecutive nodes in step. A level costs only the arcs of its frontier, so that long thin
/// networks take no longer than with one search at a time.
class WordSearch {
public:
    struct Arrival {
        int node;
        Word sources;
    };

    explicit WordSearch(const Graph& graph)
        : graph_(graph),
          seen_(graph.n() + 1),
          offered_(graph.n() + 1),
          touched_(graph.n() + 1),
          all_nodes_(one2n(graph.n())) {}

    void start(int first) {
        std::ranges::fill(seen_, 0);
        frontier_.clear();
        for (int bit = 0; bit < word_bits && first + bit <= graph_.n(); ++bit) arrive(first + bit, Word{1} << bit);
    }

    /// Takes all searches one step further. False when none has found a new node.
    bool advance() {
        const std::span<const int> touched = offer_to_alters();
        frontier_.clear();
        for (const int node : touched) {
            if (const Word fresh = std::exchange(offered_[node], 0) & ~seen_[node]) arrive(node, fresh);
        }
        return !frontier_.empty();
    }

    const std::vector<Arrival>& frontier() const { return frontier_; }

private:
    void arrive(int node, Word sources) {
        seen_[node] |= sources;
        frontier_.push_back({node, sources});
    }

    /// Returns the nodes that may have had an offer. After a broad frontier that is all: cheaper than keeping track.
    std::span<const int> offer_to_alters() {
        if (frontier_.size() > all_nodes_.size() / 8) {
            for (const auto [node, sources] : frontier_) {
                for (const int alter : graph_.getalters(node)) offered_[alter] |= sources;
            }
            return all_nodes_;
        }
        int* end = touched_.data();
        for (const auto [node, sources] : frontier_) {
            for (const int alter : graph_.getalters(node)) {
                *end = alter;
                end += offered_[alter] == 0;
                offered_[alter] |= sources;
            }
        }
        return {touched_.data(), end};
    }

    const Graph& graph_;
    std::vector<Word> seen_, offered_;
    std::vector<int> touched_;
    tivec all_nodes_;
    std::vector<Arrival> frontier_;
};

}  // namespace

void sweep_distances(const Graph& graph, const std::function<void(const NodesAtDistance&)>& visit, int max_distance) {
    // Searching backwards puts the targets of one ego in a word: neighbouring cells of a row, or one count.
    const Graph backwards = graph.reversed();
    WordSearch search(backwards);
    for (int first = 1; first <= graph.n(); first += word_bits) {
        // A graph of one word leaves the gauge to a caller that works through many of them.
        first == 1 ? checkpoint() : checkpoint(first - 1, graph.n());
        search.start(first);
        for (int distance = 1; distance <= max_distance && search.advance(); ++distance) {
            for (const auto [ego, targets] : search.frontier()) visit({ego, distance, first, targets});
        }
    }
}

tvec<DistanceTotals> distance_totals(const Graph& graph, int max_distance) {
    tvec<DistanceTotals> totals(graph.n());
    const auto add = [&](const NodesAtDistance& found) {
        DistanceTotals& total = totals[found.ego];
        const int count = found.count();
        total.reached += count;
        total.farthest = std::max(total.farthest, found.distance);
        total.sum += std::int64_t{count} * found.distance;
        total.reciprocal_sum += static_cast<double>(count) / found.distance;
    };
    sweep_distances(graph, add, max_distance);
    return totals;
}

tdvec pairs_by_distance(const Graph& graph) {
    tdvec pairs(graph.n());
    sweep_distances(graph, [&](const NodesAtDistance& found) { pairs[found.distance] += found.count(); });
    return pairs;
}

}  // namespace kovalt
