/*
 * Rewires a network by moving one tie at a time and keeping the moves that improve its clustering,
 * its sum of geodesic distances or both. Search holds a list of tied pairs and a list of untied
 * ones, and each trial exchanges one of each in TieState, scores the result and then either swaps
 * the list entries or undoes the change. TieState writes through to the caller's matrix and
 * updates its counts with each tie, so clustering needs no recount, while distances are searched
 * afresh. The lists, the bits and the matrix have to agree between trials.
 */
#include "analysis/change/rewire/rewire.h"

#include <bit>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/shuffle.h"

namespace kovalt {
namespace {

using Word = std::uint64_t;

/// The ties of a network as bit rows and bit columns, with each node's number of neighbours and of tied ordered pairs
/// among them, kept up to date as ties come and go.
class TieState {
public:
    // Each row takes width_ words, so 65 nodes need 2. The two count vectors have n_ + 1 entries
    // because nodes are numbered from 1.
    explicit TieState(timat& network)
        : m_(network),
          n_(network.calcn()),
          width_((n_ + 63) / 64),
          out_(width_ * n_),
          in_(width_ * n_),
          neighbours_(n_ + 1),
          pairs_(n_ + 1) {
        for (int i = 1; i <= n_; ++i) {
            for (int j = 1; j <= n_; ++j) {
                if (m_(i, j) > 0) set_bits(i, j, true);
            }
        }
        // Needs the finished bit rows, since counting pairs for x reads the rows of its
        // neighbours.
        for (int x = 1; x <= n_; ++x) {
            neighbours_[x] = count(row(x));
            pairs_[x] = pairs_among_neighbours(x);
        }
    }

    int n() const { return n_; }
    bool tie(int u, int v) const { return bit(row(u), v); }

    /// Cell (u, v) becomes 1 or 0, whatever value it held.
    void set(int u, int v, bool tied) {
        // Written before the early return, so a tied cell holding 3 still becomes 1 although its
        // bit does not change.
        m_(u, v) = tied ? 1 : 0;
        if (tie(u, v) == tied) return;
        set_bits(u, v, tied);
        neighbours_[u] += tied ? 1 : -1;
        // Every other node that has both u and v among its neighbours gains or loses the ordered pair (u, v).
        const std::span<const Word> to_u = column(u), to_v = column(v);
        // The common bits of the two columns are the nodes tied to both u and v. The pair counts
        // as one of distinct nodes, so u and v must differ; pair_lists guarantees this with i > j.
        for (int w = 0; w < width_; ++w) {
            for (Word both = to_u[w] & to_v[w]; both != 0; both &= both - 1) {
                const int x = 64 * w + std::countr_zero(both) + 1;
                if (x != u) pairs_[x] += tied ? 1 : -1;
            }
        }
        // The neighbour set of u itself has changed, which can alter its count by more than one,
        // so it is counted anew.
        pairs_[u] = pairs_among_neighbours(u);
    }

    // Averages, over nodes with at least two neighbours, the share of ordered neighbour pairs that
    // are tied; the weighted kind weights each node by its unordered pairs. With 4 neighbours and
    // 6 tied ordered pairs, the density is 6 / 12 = 0.5, the weight 6 and the weighted term 3. The
    // result is missing if node 1 does not reach every node or no node has two neighbours.
    double clustering(ClusteringKind kind) const {
        if (!reaches_all_from_first()) return missing;
        double sum = 0, weights = 0;
        int counted = 0;
        for (int x = 1; x <= n_; ++x) {
            const std::int64_t k = neighbours_[x];
            const std::int64_t pairs = k * (k - 1) / 2;
            if (kind == ClusteringKind::weighted) weights += static_cast<double>(pairs);
            if (k < 2) continue;
            const double density = static_cast<double>(pairs_[x]) / static_cast<double>(k * (k - 1));
            if (kind == ClusteringKind::unweighted) {
                sum += density;
                ++counted;
            } else if (const double weighted = density * static_cast<double>(pairs); weighted < 1e37) {
                sum += weighted;
            }
        }
        if (kind == ClusteringKind::weighted) return weights > 0 ? sum / weights : missing;
        return counted > 0 ? sum / counted : missing;
    }

    /// Breadth-first search from 64 sources at a time, each source one bit of a word at every node.
    double geodesic_sum() const {
        // Sums the distances over ordered pairs, so the undirected path 1-2-3 gives 4 x 1 + 2 x 2
        // = 8. Bit b of seen[v - 1] says that source first + b has reached v.
        std::vector<Word> seen(n_), frontier(n_), next(n_);
        std::int64_t sum = 0;
        for (int first = 1; first <= n_; first += 64) {
            const int sources = std::min(64, n_ - first + 1);
            // Shifting a 64-bit word by 64 is undefined, so a full batch gets its mask separately.
            // With 100 nodes the second batch has 36 sources and a mask of 36 ones.
            const Word all = sources == 64 ? ~Word{0} : (Word{1} << sources) - 1;
            std::ranges::fill(seen, 0);
            std::ranges::fill(frontier, 0);
            // A source counts as seen from the start, so a way back to itself adds nothing to the
            // sum.
            for (int b = 0; b < sources; ++b) seen[first + b - 1] = frontier[first + b - 1] = Word{1} << b;
            for (int distance = 1;; ++distance) {
                std::ranges::fill(next, 0);
                for (int u = 1; u <= n_; ++u) {
                    const Word from = frontier[u - 1];
                    if (from == 0) continue;
                    const std::span<const Word> alters = row(u);
                    for (int w = 0; w < width_; ++w) {
                        for (Word bits = alters[w]; bits != 0; bits &= bits - 1)
                            next[64 * w + std::countr_zero(bits)] |= from;
                    }
                }
                bool grew = false;
                for (int v = 0; v < n_; ++v) {
                    // Only first arrivals remain, so each source adds its shortest distance to v
                    // once and the search ends when no bit is new.
                    next[v] &= ~seen[v];
                    seen[v] |= next[v];
                    sum += std::int64_t{std::popcount(next[v])} * distance;
                    grew |= next[v] != 0;
                }
                if (!grew) break;
                std::swap(frontier, next);
            }
            // One unreached node for any source makes the whole sum missing.
            for (const Word reached : seen) {
                if (reached != all) return missing;
            }
        }
        return static_cast<double>(sum);
    }

private:
    std::span<const Word> row(int u) const { return std::span(out_).subspan(width_ * (u - 1), width_); }
    std::span<const Word> column(int v) const { return std::span(in_).subspan(width_ * (v - 1), width_); }
    static bool bit(std::span<const Word> words, int node) { return words[(node - 1) / 64] >> ((node - 1) % 64) & 1; }
    static int count(std::span<const Word> words) {
        int total = 0;
        for (const Word w : words) total += std::popcount(w);
        return total;
    }

    // Both copies change together, because set() finds the nodes tied to u and v from the columns
    // while the other methods read the rows.
    void set_bits(int u, int v, bool tied) {
        const auto flip = [&](std::vector<Word>& words, int line, int node) {
            Word& word = words[width_ * (line - 1) + (node - 1) / 64];
            const Word mask = Word{1} << ((node - 1) % 64);
            word = tied ? word | mask : word & ~mask;
        };
        flip(out_, u, v);
        flip(in_, v, u);
    }

    /// The ordered pairs of distinct neighbours of x that are tied.
    std::int64_t pairs_among_neighbours(int x) const {
        const std::span<const Word> of_x = row(x);
        std::int64_t pairs = 0;
        for (int w = 0; w < width_; ++w) {
            for (Word bits = of_x[w]; bits != 0; bits &= bits - 1) {
                const int a = 64 * w + std::countr_zero(bits) + 1;
                const std::span<const Word> of_a = row(a);
                for (int z = 0; z < width_; ++z) pairs += std::popcount(of_a[z] & of_x[z]);
                // A neighbour with a self-loop has matched itself in the count above; that is no
                // pair of distinct nodes.
                pairs -= tie(a, a);
            }
        }
        return pairs;
    }

    // Follows ties in their own direction from node 1 only, so in a directed network it does not
    // show that every node reaches every other.
    bool reaches_all_from_first() const {
        // An empty network has no words, so reached[0] below would not exist.
        if (n_ == 0) return true;
        std::vector<Word> reached(width_), frontier(width_);
        reached[0] = frontier[0] = 1;
        for (bool grew = true; grew;) {
            std::vector<Word> next(width_);
            for (int w = 0; w < width_; ++w) {
                for (Word bits = frontier[w]; bits != 0; bits &= bits - 1) {
                    const std::span<const Word> alters = row(64 * w + std::countr_zero(bits) + 1);
                    for (int z = 0; z < width_; ++z) next[z] |= alters[z];
                }
            }
            grew = false;
            for (int w = 0; w < width_; ++w) {
                next[w] &= ~reached[w];
                reached[w] |= next[w];
                grew |= next[w] != 0;
            }
            frontier = std::move(next);
        }
        return count(reached) == n_;
    }

    timat& m_;
    int n_;
    int width_;
    std::vector<Word> out_, in_;
    std::vector<int> neighbours_;
    std::vector<std::int64_t> pairs_;
};

using Pair = std::pair<int, int>;

struct PairLists {
    std::vector<Pair> ties, others;
};

/// Unordered pairs (i, j), i > j, for i = 2..n: tied either way, or not at all.
PairLists pair_lists(const TieState& state) {
    PairLists lists;
    for (int i = 2; i <= state.n(); ++i) {
        // The condition selects the list to append to; a tie in one direction is enough for the
        // tied list.
        for (int j = 1; j < i; ++j) (state.tie(i, j) || state.tie(j, i) ? lists.ties : lists.others).emplace_back(i, j);
    }
    return lists;
}

// Returns the slots 1 to size in random order; users subtract 1 to index the lists.
tivec shuffled_order(std::size_t size, SystemGenerator& generator) {
    tivec order(static_cast<int>(size));
    for (int k = 1; k <= order.n(); ++k) order[k] = k;
    swap_each_with_later(order, generator);
    return order;
}

constexpr int most_passes = 15;

// Hill climbing over single tie moves. run() picks single() or two(), which set the acceptance
// rule and the stopping rule, and pass() carries out the trials for both.
class Search {
public:
    Search(timat& network, const RewireOptions& options, SystemGenerator& generator)
        : state_(network), lists_(pair_lists(state_)), options_(options), generator_(generator) {}

    RewireResult run() {
        RewireResult result;
        result.initial = {clustering(), state_.geodesic_sum()};
        RewireScores scores = result.initial;
        if (single_objective()) {
            single(distance_objective() ? scores.geodesic_sum : scores.clustering);
            // single() follows only its own score, so both are measured again on the final
            // network; two() keeps both current.
            scores = {clustering(), state_.geodesic_sum()};
        } else {
            two(scores);
        }
        result.final = scores;
        result.trials = trials_;
        return result;
    }

private:
    // Relies on the order of the enumerators: an objective placed after minimize_distance is
    // treated as a double one.
    bool single_objective() const { return options_.objective <= RewireObjective::minimize_distance; }
    bool distance_objective() const {
        return options_.objective == RewireObjective::maximize_distance ||
               options_.objective == RewireObjective::minimize_distance;
    }
    double clustering() const { return state_.clustering(options_.clustering); }

    void set_pair(const Pair& pair, bool tied) {
        state_.set(pair.first, pair.second, tied);
        state_.set(pair.second, pair.first, tied);
    }

    /// Calls trial(t, u) for the rows of every tie slot against every non-tie slot of one pass, until it returns
    /// false. False if the search is to end.
    template <class Trial>
    bool pass(Trial trial) {
        // The orders are drawn anew for each pass, ties first, so exchanging these two lines
        // changes the result for a given seed. Acceptances swap entries between the lists and
        // never change their sizes; 3 ties and 7 others make up to 21 trials a pass.
        const tivec tie_order = shuffled_order(lists_.ties.size(), generator_);
        const tivec other_order = shuffled_order(lists_.others.size(), generator_);
        for (const int t : tie_order) {
            for (const int u : other_order) {
                Pair& removed = lists_.ties[t - 1];
                Pair& added = lists_.others[u - 1];
                set_pair(removed, false);
                set_pair(added, true);
                ++trials_;
                const bool kept = trial();
                if (kept) {
                    // The slots keep their places: the tie slot now holds the newly tied pair, and
                    // the following trials of the inner loop move that one.
                    std::swap(removed, added);
                } else {
                    set_pair(added, false);
                    set_pair(removed, true);
                }
                // Asked only after the move is settled, so an early end leaves lists and network
                // in agreement.
                if (options_.stop()) return false;
                // After the swap, removed refers to the pair that is now tied.
                if (kept && !after_acceptance(removed)) return false;
            }
        }
        return true;
    }

    void single(double& score) {
        const bool maximize = options_.objective == RewireObjective::maximize_cc ||
                              options_.objective == RewireObjective::maximize_distance;
        std::unordered_set<std::int64_t> changed;
        int accepted = 0;
        after_acceptance = [&](const Pair& now_tied) {
            ++accepted;
            // Numbers each pair uniquely: with 10 nodes, (4, 2) gives 3 x 10 + 2 = 32. A pair tied
            // again later is not counted twice towards most_changes.
            changed.insert(std::int64_t{now_tied.first - 1} * state_.n() + now_tied.second);
            return std::cmp_less(changed.size(), options_.most_changes);
        };
        for (int passes = 1;; ++passes) {
            accepted = 0;
            const bool go_on = pass([&] {
                const double next = distance_objective() ? state_.geodesic_sum() : clustering();
                const bool better = maximize ? next > score : next < score;
                // While the score is missing, every move is accepted, so the search can wander to
                // a network that has one. From then on only strict improvements pass, and a
                // missing score is refused.
                if (!is_missing(score) && (is_missing(next) || !better)) return false;
                score = next;
                return true;
            });
            // A pass without an acceptance has tried every move on the same network, so another
            // pass would refuse them all again.
            if (!go_on || accepted == 0 || passes == most_passes) break;
        }
    }

    void two(RewireScores& scores) {
        const bool lower_cc = options_.objective == RewireObjective::min_cc_min_distance ||
                              options_.objective == RewireObjective::min_cc_max_distance;
        const bool lower_distance = options_.objective == RewireObjective::min_cc_min_distance ||
                                    options_.objective == RewireObjective::max_cc_min_distance;
        std::int64_t accepted = 0;
        // Counts every acceptance, a repeated pair included, and starts again from 0 with each
        // pass.
        after_acceptance = [&](const Pair&) { return ++accepted < options_.most_changes; };
        for (int passes = 1;; ++passes) {
            accepted = 0;
            const bool go_on = pass([&] {
                const RewireScores next{clustering(), state_.geodesic_sum()};
                if (is_missing(next.clustering) || is_missing(next.geodesic_sum)) return false;
                const bool cc_ok = lower_cc ? next.clustering < scores.clustering : next.clustering > scores.clustering;
                const bool distance_ok =
                    lower_distance ? next.geodesic_sum < scores.geodesic_sum : next.geodesic_sum > scores.geodesic_sum;
                // Both scores have to improve strictly; a gain in one with a tie in the other is
                // refused.
                if (!cc_ok || !distance_ok) return false;
                scores = next;
                return true;
            });
            if (!go_on || accepted == 0 || passes == most_passes) break;
        }
    }

    // Has to be declared before lists_, which is built from it in the constructor.
    TieState state_;
    PairLists lists_;
    const RewireOptions& options_;
    SystemGenerator& generator_;
    // Set by single() or two() before the first pass. It refers to their local variables, so it
    // must not be called after they return.
    std::function<bool(const Pair&)> after_acceptance;
    std::int64_t trials_ = 0;
};

}  // namespace

RewireScores rewire_scores(const timat& network, ClusteringKind kind) {
    // TieState needs a matrix it may write to, so the caller's constant one is copied.
    timat copy = network;
    const TieState state(copy);
    return {state.clustering(kind), state.geodesic_sum()};
}

// The caller's matrix is changed in place and holds the rewired network on return.
RewireResult rewire(timat& network, const RewireOptions& options, SystemGenerator& generator) {
    return Search(network, options, generator).run();
}

}  // namespace kovalt
