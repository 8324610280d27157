/*
 * Computes fifteen measures for the ego network of every node: its alters and the ties among them
 * and with ego. One EgoMeasures object prepares the symmetrized graph and the neighborhoods once
 * and is then asked for each node in turn. A sweep over the alters gathers the counts and fills a
 * small matrix, which serves for the distances and the betweenness. Between calls position_ must
 * be all 0, while seen_ is kept and told apart by a stamp that grows.
 */
#include "analysis/ego/basic/ego_basic_measures.h"

#include <array>
#include <numeric>

#include "core/columns.h"
#include "graph/breadth_first.h"
#include "graph/dependencies.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// The weak components of the alters, by union and find.
class Components {
public:
    explicit Components(int k) : parent_(k + 1), count_(k) { std::iota(parent_.begin(), parent_.end(), 0); }

    // Only a join of two different roots lowers the count, so repeated or mutual arcs do no harm:
    // with four alters, joining 1-2, 2-1 and 3-4 leaves 2.
    void join(int a, int b) {
        a = root(a), b = root(b);
        if (a == b) return;
        parent_[a] = b;
        --count_;
    }
    int count() const { return count_; }

private:
    // Each node passed on the way up is pointed at its grandparent, which shortens later climbs. A
    // root is its own parent and ends the loop.
    int root(int a) {
        while (parent_[a] != a) a = parent_[a] = parent_[parent_[a]];
        return a;
    }

    std::vector<int> parent_;
    int count_;
};

class EgoMeasures {
public:
    EgoMeasures(const Graph& ties, TieDirection neighborhood)
        : ties_(ties),
          neighbours_(ties.symmetrized()),
          alters_(ties.neighborhoods(neighborhood)),
          position_(ties.n() + 1),
          seen_(ties.n() + 1) {
        for (int node = 1; node <= ties.n(); ++node) {
            const std::span<const int> out = ties.getalters(node);
            loops_.push_back(std::ranges::find(out, node) != out.end());
        }
    }

    std::array<double, 15> of(int ego) {
        const std::span<const int> alters = alters_.getalters(ego);
        const int k = static_cast<int>(alters.size());
        // Without alters the counts and betweenness are 0 and most ratios are missing. Returning
        // here leaves the stamp and positions untouched.
        if (k == 0)
            return {0, 0, missing, missing, missing, missing, missing, missing, 0, 0, missing, 0, missing, 0, 0};
        ++stamp_;
        for (int i = 0; i < k; ++i) position_[alters[i]] = i + 2;  // ego is node 1 of its network

        tsmat egonet(k + 1, k + 1);
        Components components(k);
        double arcs = 0, degrees = 0, reach = 0;
        for (int i = 0; i < k; ++i) {
            const int alter = alters[i];
            reach += mark(alter);
            for (const int node : neighbours_.getalters(alter)) {
                if (node == ego) continue;
                // Counted with repeats, unlike reach. If two alters share one outside neighbour
                // and have no others, reach is 3, degrees + size is 4 and the efficiency is 75.
                ++degrees;
                reach += mark(node);
            }
            // The flags were pushed from node 1 on, so a node's flag sits one place lower.
            degrees += loops_[alter - 1];
            for (const int node : ties_.getalters(alter)) {
                if (node == ego) {
                    egonet(i + 2, 1) = 1;
                } else if (node != alter && is_alter(node)) {
                    egonet(i + 2, position_[node]) = 1;
                    // Alters take rows from 2 in the matrix but numbers from 1 in the components,
                    // hence the shift by one.
                    components.join(i + 1, position_[node] - 1);
                    ++arcs;
                }
            }
        }
        for (const int node : ties_.getalters(ego)) {
            if (node != ego && is_alter(node)) egonet(1, position_[node]) = 1;
        }
        // Undoes just the entries set for this ego. Any left over would pass for alters of the
        // next one.
        for (const int alter : alters) position_[alter] = 0;

        // Half the ordered pairs without an arc: three alters with one arc give (6 - 1) / 2 = 2.5.
        const double size = k, pairs = size * (k - 1), broker = (pairs - arcs) / 2;
        const auto share = [&](double count, double of) { return of > 0 ? 100 * count / of : missing; };
        const Graph network(egonet);
        // With several weak components some alter cannot reach another, so the searches are
        // spared. A single one does not ensure directed paths, so distances checks again.
        const auto [average, diameter] =
            components.count() == 1 ? distances(network, pairs) : std::pair{missing, missing};
        // Sums over ordered pairs. Two unconnected alters, each tied both ways with ego, give 2,
        // reported as 1 after halving for symmetry and as 100 when normalized by the 2 ordered
        // pairs.
        const double raw = ego_betweenness(network);
        return {size,
                arcs,
                pairs,
                share(arcs, pairs),
                average,
                diameter,
                static_cast<double>(components.count()),
                100 * components.count() / size,
                reach,
                100 * reach / (ties_.n() - 1),
                degrees > 0 ? 100 * reach / (degrees + size) : missing,
                broker,
                pairs > 0 ? broker * 2 / pairs : missing,
                issymmetric(egonet) ? raw / 2 : raw,
                share(raw, pairs)};
    }

private:
    bool is_alter(int node) const { return position_[node] != 0; }

    /// 1 if the node was not yet counted for this ego.
    int mark(int node) {
        if (seen_[node] == stamp_) return 0;
        seen_[node] = stamp_;
        return 1;
    }

    /// The mean and the largest distance among the alters, avoiding ego; both missing if one cannot reach another.
    std::pair<double, double> distances(const Graph& network, double pairs) {
        BreadthFirst search(network.n());
        double sum = 0, largest = 0;
        const auto avoid_ego = [](int, int to) { return to != 1; };
        for (int source = 2; source <= network.n(); ++source) {
            search.from(network, source, {}, avoid_ego);
            // All nodes but ego must be in the search order, the source included.
            if (static_cast<int>(search.order().size()) < network.n() - 1) return {missing, missing};
            for (const int node : search.order()) {
                sum += search.distance(node);
                largest = std::max<double>(largest, search.distance(node));
            }
        }
        // A single alter has no pairs, and its sum of 0 is returned undivided.
        return {pairs > 0 ? sum / pairs : sum, largest};
    }

    static double ego_betweenness(const Graph& network) {
        Dependencies dependencies(network);
        double sum = 0;
        // Starts at 2 because ego cannot lie between itself and another node.
        for (int source = 2; source <= network.n(); ++source) {
            dependencies.of(source);
            sum += dependencies.on(1);
        }
        return sum;
    }

    static bool issymmetric(const tsmat& m) {
        for (int i = 2; i <= m.nr(); ++i) {
            for (int j = 1; j < i; ++j) {
                if (m(i, j) != m(j, i)) return false;
            }
        }
        return true;
    }

    // Held by reference, so the caller's graph has to outlive this object.
    const Graph& ties_;
    Graph neighbours_, alters_;
    std::vector<bool> loops_;
    tivec position_, seen_;
    int stamp_ = 0;
};

}  // namespace

tsmat ego_basic_measures(const Graph& ties, TieDirection neighborhood) {
    tsmat measures(ties.n(), 15);
    EgoMeasures ego_measures(ties, neighborhood);
    for (int ego = 1; ego <= ties.n(); ++ego) {
        checkpoint(ego - 1, ties.n());
        copyvec2row(measures, ego, ego_measures.of(ego));
    }
    return measures;
}

}  // namespace kovalt
