/*
 * Finds how a valued network falls into components as a cut-off moves through its distinct values.
 * Symmetric data whose ties only accumulate go through one union-find, fed with ties sorted in
 * cut-off order; other data get a new graph and a component search at each cut-off. Both ways
 * number the components by their lowest nodes, so equal partitions have equal labels and repeats
 * can be dropped by comparing them. The stored partitions become the columns of the result.
 */
#include "analysis/cohesion/regions/valued_components.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <vector>

#include "base/number_text.h"
#include "core/matrix_tests.h"
#include "graph/components.h"

namespace kovalt {
namespace {

bool passes(float x, float v, CutOff operation) {
    // The tolerance applies to equality alone: against a cut-off of 0.5, a cell of 0.50005 is
    // equal and one of 0.5002 is not. The ordered comparisons are exact.
    constexpr double within = 1e-4;
    switch (operation) {
        case CutOff::greater: return x > v;
        case CutOff::greater_or_equal: return x >= v;
        case CutOff::equal: return std::abs(static_cast<double>(x) - v) < within;
        case CutOff::less_or_equal: return x <= v;
        case CutOff::less: return x < v;
        case CutOff::not_equal: return std::abs(static_cast<double>(x) - v) >= within;
    }
    return false;
}

bool descending(CutOff operation) {
    return operation == CutOff::greater || operation == CutOff::greater_or_equal || operation == CutOff::equal;
}

/// Zeros, most cells of a network, are set aside so that only the other values are sorted.
std::vector<float> cut_offs(const tsmat& m, CutOff operation) {
    std::vector<float> values;
    bool zero = false, positive_zero = false;
    for (const float cell : m.cells()) {
        if (is_missing(cell)) continue;
        if (cell == 0) {
            zero = true;
            // Both zeros compare equal, so one entry stands for all. Its sign can matter only to
            // the label, and it is negative only when every zero is.
            positive_zero |= !std::signbit(cell);
        } else {
            values.push_back(cell);
        }
    }
    if (zero) values.push_back(positive_zero ? 0.0F : -0.0F);
    std::ranges::sort(values);
    // Only exact repeats go. With "equal", 0.5 and 0.50005 stay two cut-offs, but if no other
    // value is near they pass the same ties, and the second is dropped when stored.
    values.erase(std::ranges::unique(values).begin(), values.end());
    if (descending(operation)) std::ranges::reverse(values);
    return values;
}

/// Whole values without decimals, the others with the fewest that keep all labels apart.
tstrvec cut_off_labels(const std::vector<float>& values) {
    tstrvec labels;
    // The values 2, 0.21 and 0.24 need two decimals, since one would give 0.2 twice. The search
    // ends at nine decimals even if some labels still coincide, and at once when there are no
    // values.
    for (int decimals = 1;; ++decimals) {
        labels = {};
        std::set<std::string> distinct;
        for (const float value : values) {
            const bool whole = std::nearbyint(value) == value;
            labels.append(FloatToStrDecimals(value, whole ? 0 : decimals));
            distinct.insert(labels[labels.n()]);
        }
        if (static_cast<int>(distinct.size()) == labels.n() || decimals >= 9) return labels;
    }
}

class UnionFind {
public:
    explicit UnionFind(int n) : parent_(n + 1) { std::iota(parent_.begin(), parent_.end(), 0); }
    // Each step links a node to its grandparent and moves there, which shortens later searches. In
    // the chain 4, 3, 2, 1 a search from 4 links 4 to 2 and then reaches 1.
    int root(int node) {
        while (parent_[node] != node) node = parent_[node] = parent_[parent_[node]];
        return node;
    }
    /// False if they were joined already.
    bool join(int a, int b) {
        a = root(a), b = root(b);
        if (a == b) return false;
        // The lower root stays on top, so a group's root is its lowest node.
        parent_[std::max(a, b)] = std::min(a, b);
        return true;
    }

private:
    std::vector<int> parent_;
};

struct Edge {
    float value;
    int a, b;
};

}  // namespace

timat ValuedComponentPartitions(const tsmat& m, CutOff operation) {
    const int n = m.nr();
    const std::vector<float> values = cut_offs(m, operation);
    std::vector<tivec> partitions;
    std::vector<float> stored;
    // Only the last stored partition is compared, so one that returns after a different one is
    // kept again. Of a run of equal partitions, the first cut-off supplies the label.
    const auto store = [&](tivec labels, float value) {
        if (!partitions.empty() && partitions.back() == labels) return;
        partitions.push_back(std::move(labels));
        stored.push_back(value);
    };

    // With "equal" and "not equal" a tie can drop out at the next cut-off, and union-find cannot
    // split a group again.
    const bool adds_ties = operation != CutOff::equal && operation != CutOff::not_equal;
    if (adds_ties && IsSymmetric(m)) {
        // The ties of 0 all pass at the same cut-off, and are joined then without being listed.
        std::vector<Edge> edges;
        bool zero_ties = false;
        for (int i = 2; i <= n; ++i) {
            for (int j = 1; j < i; ++j) {
                const float x = m(i, j);
                if (is_missing(x)) continue;
                if (x == 0) {
                    zero_ties = true;
                } else {
                    edges.push_back({x, i, j});
                }
            }
        }
        // In the order of the cut-offs, so that each cut-off passes a longer prefix.
        std::ranges::stable_sort(edges, [&](const Edge& x, const Edge& y) {
            return descending(operation) ? x.value > y.value : x.value < y.value;
        });
        UnionFind groups(n);
        std::size_t next = 0;
        for (const float value : values) {
            // True until something is stored, so the first cut-off gets a column even if nothing
            // joins. With "greater", no cell exceeds the highest value, and that column has every
            // node alone.
            bool merged = partitions.empty();
            // The position carries over between cut-offs, so each tie is joined once. Stopping at
            // the first tie that fails is right only because of the sort.
            for (; next < edges.size() && passes(edges[next].value, value, operation); ++next) {
                merged |= groups.join(edges[next].a, edges[next].b);
            }
            if (zero_ties && passes(0, value, operation)) {
                zero_ties = false;
                for (int i = 2; i <= n; ++i) {
                    for (int j = 1; j < i; ++j) {
                        if (m(i, j) == 0) merged |= groups.join(i, j);
                    }
                }
            }
            if (!merged) continue;
            // A root's entry in code is 0 until its group is met. Groups {1, 3} and {2} give the
            // labels 1, 2, 1.
            tivec labels(n), code(n);
            int count = 0;
            for (int node = 1; node <= n; ++node) {
                int& number = code[groups.root(node)];
                if (number == 0) number = ++count;
                labels[node] = number;
            }
            store(std::move(labels), value);
        }
    } else {
        for (const float value : values) {
            // Data that are not symmetric come here too, where a tie one way does not by itself
            // join two nodes.
            const Graph ties(m, [&](float x) { return passes(x, value, operation); });
            store(numbered_by_lowest_node(getcomponents(ties, Connection::strong)).label, value);
        }
    }

    timat output(n, static_cast<int>(partitions.size()));
    output.rdvn = m.rdvn;
    // Labels are made from the stored cut-offs alone, so dropped ones cannot force extra decimals.
    output.cdvn = cut_off_labels(stored);
    for (int c = 1; c <= output.nc(); ++c) {
        for (int node = 1; node <= n; ++node) output(node, c) = partitions[c - 1][node];
    }
    return output;
}

}  // namespace kovalt
