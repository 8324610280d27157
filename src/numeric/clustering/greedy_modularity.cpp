#include "numeric/clustering/greedy_modularity.h"

#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <span>
#include <vector>

#include "base/statistics.h"
#include "core/renumber.h"
#include "core/sorting.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr double largest = std::numeric_limits<double>::max();

double total_weight(const tsmat& weights) {
    double total = 0;
    for (int i = 1; i <= weights.nr(); ++i) {
        for (int j = 1; j <= weights.nr(); ++j) {
            if (i != j) total += weights(i, j);
        }
    }
    if (total == 0) throw Error("Adjacency matrix sums to zero.");
    return total;
}

/// Whether every sum of weights is exact in single precision, and merging can only lower a group's attraction to
/// groups it has no tie with.
bool sums_stay_exact(const tsmat& weights, double total) {
    constexpr double exact_in_single = 16'777'216;
    if (total > exact_in_single) return false;
    for (int i = 1; i <= weights.nr(); ++i) {
        for (int j = 1; j <= weights.nr(); ++j) {
            const float w = weights(i, j);
            if (i != j && (w < 0 || w != std::trunc(w))) return false;
        }
    }
    return true;
}

double merge_change(float e_gh, float e_hg, float a_g, float a_h) {
    return double{e_gh} + double{e_hg} - 2.0 * double{a_g} * double{a_h};
}

/// The shares as a table of every pair of groups, recomputed after each merge.
class SharesTable {
public:
    SharesTable(const tsmat& weights, double total)
        : weights_(weights), total_(total), e_(weights.nr(), weights.nr()), a_(weights.nr()) {}

    /// Q of the partition, whose groups are named by nodes; `live` ascending.
    float recompute(const tivec& group, const std::vector<int>& live) {
        const int n = weights_.nr();
        for (const int c : live) {
            a_[c] = 0;
            for (const int d : live) e_(c, d) = 0;
        }
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (i != j) e_(group[i], group[j]) += weights_(i, j);
            }
        }
        float q = 0;
        for (const int c : live) {
            for (const int d : live) {
                e_(c, d) = static_cast<float>(e_(c, d) / total_);
                a_[c] += e_(c, d);
            }
        }
        for (const int c : live) q += e_(c, c) - a_[c] * a_[c];
        return q;
    }

    float e(int c, int d) const { return e_(c, d); }
    float a(int c) const { return a_[c]; }

private:
    const tsmat& weights_;
    double total_;
    tsmat e_;
    tsvec a_;
};

GreedyModularity by_recomputing(const tsmat& weights, double total, int k, bool maximize) {
    const int n = weights.nr();
    tivec group = one2n(n);
    std::vector<int> live(group.begin(), group.end());
    SharesTable shares(weights, total);
    float q = shares.recompute(group, live);
    while (static_cast<int>(live.size()) > std::max(k, 1)) {
        double best = maximize ? -largest : largest;
        int kept = live[1], merged = live[0];
        for (std::size_t x = 1; x < live.size(); ++x) {
            for (std::size_t y = 0; y < x; ++y) {
                const int g = live[x], h = live[y];
                const double change = merge_change(shares.e(g, h), shares.e(h, g), shares.a(g), shares.a(h));
                if (maximize ? change > best : change < best) best = change, kept = g, merged = h;
            }
        }
        for (int& c : group) {
            if (c == merged) c = kept;
        }
        std::erase(live, merged);
        q = shares.recompute(group, live);
        checkpoint();
    }
    return {renumber(group).codes, q};
}

/// The sums of the weights between groups, which merge as the groups do, and each group's best partner among the
/// groups below it.
class MergingGroups {
public:
    MergingGroups(const tsmat& weights, double total) : n_(weights.nr()), total_(total), ties_(n_ + 1), out_(n_) {
        for (int i = 1; i <= n_; ++i) {
            for (int j = 1; j <= n_; ++j) {
                const float w = weights(i, j);
                if (i == j || w == 0) continue;
                ties_[i][j].from += w;
                ties_[j][i].to += w;
                out_[i] += w;
            }
        }
        live_.assign(n_, 0);
        std::iota(live_.begin(), live_.end(), 1);
        for (int c = 1; c <= n_; ++c) by_share_.insert({share(c), c});
        partner_.assign(n_ + 1, Partner{});
        for (int c = 2; c <= n_; ++c) find_partner(c);
    }

    int groups() const { return static_cast<int>(live_.size()); }

    /// The first of the pairs that change Q most.
    std::pair<int, int> best() const {
        int kept = 0;
        for (const int g : std::span(live_).subspan(1)) {
            if (kept == 0 || partner_[g].change > partner_[kept].change) kept = g;
        }
        return {kept, partner_[kept].group};
    }

    void merge(int kept, int merged) {
        by_share_.erase({share(kept), kept});
        by_share_.erase({share(merged), merged});
        std::map<int, Tie>& own = ties_[kept];
        for (const auto& [d, tie] : ties_[merged]) {
            if (d == kept) continue;
            if (d == merged) {
                own[kept].from += tie.from;
                continue;
            }
            own[d].from += tie.from;
            own[d].to += tie.to;
            std::map<int, Tie>& third = ties_[d];
            const Tie mirror = third[merged];
            third.erase(merged);
            third[kept].from += mirror.from;
            third[kept].to += mirror.to;
        }
        // The ties between the two now lie within the kept group.
        if (const auto between = own.find(merged); between != own.end()) {
            const Tie tie = between->second;
            own.erase(between);
            own[kept].from += tie.from + tie.to;
        }
        ties_[merged].clear();
        out_[kept] += out_[merged];
        live_.erase(std::ranges::lower_bound(live_, merged));
        by_share_.insert({share(kept), kept});

        // Only the kept group's changes differ, and those to groups without a tie can only fall.
        for (const int g : live_) {
            const int p = partner_[g].group;
            const bool tied_above = g > kept && ties_[kept].contains(g);
            if (g == kept || p == kept || p == merged || tied_above) find_partner(g);
        }
    }

    /// Q from the groups that are left, as the table of shares would give it.
    float q() const {
        float q = 0;
        for (const int c : live_) {
            const auto own = ties_[c].find(c);
            const float within = own == ties_[c].end() ? 0 : share_of(own->second.from);
            q += within - share(c) * share(c);
        }
        return q;
    }

private:
    struct Tie {
        /// From the group to the other, and back.
        double from = 0;
        double to = 0;
    };
    struct Partner {
        int group = 0;
        double change = -largest;
    };

    float share_of(double weight) const { return static_cast<float>(weight / total_); }
    float share(int c) const { return share_of(out_[c]); }

    void find_partner(int g) {
        Partner best;
        const float a_g = share(g);
        const auto consider = [&](int h, double change) {
            if (change > best.change || (change == best.change && h < best.group)) best = {h, change};
        };
        for (const auto& [h, tie] : ties_[g]) {
            if (h >= g) break;
            consider(h, merge_change(share_of(tie.from), share_of(tie.to), a_g, share(h)));
        }
        // Without a tie the change is -2 a(g) a(h), largest for the least share, or for the first group if g sends
        // nothing.
        const auto untied = [&](int h) { return h < g && !ties_[g].contains(h); };
        if (a_g == 0) {
            for (const int h : live_) {
                if (h >= g) break;
                if (untied(h)) {
                    consider(h, merge_change(0, 0, a_g, share(h)));
                    break;
                }
            }
        } else {
            for (const auto& [share_h, h] : by_share_) {
                if (!untied(h)) continue;
                consider(h, merge_change(0, 0, a_g, share_h));
                break;
            }
        }
        partner_[g] = best;
    }

    int n_;
    double total_;
    /// For each group, the others it has ties with, in ascending order, and itself for the ties within.
    std::vector<std::map<int, Tie>> ties_;
    tdvec out_;
    /// Ascending.
    std::vector<int> live_;
    std::set<std::pair<float, int>> by_share_;
    std::vector<Partner> partner_;
};

GreedyModularity by_merging(const tsmat& weights, double total, int k) {
    const int n = weights.nr();
    MergingGroups groups(weights, total);
    tivec parent = one2n(n);
    while (groups.groups() > std::max(k, 1)) {
        const auto [kept, merged] = groups.best();
        groups.merge(kept, merged);
        parent[merged] = kept;
        checkpoint();
    }
    tivec group(n);
    for (int i = n; i >= 1; --i) group[i] = parent[i] == i ? i : group[parent[i]];
    return {renumber(group).codes, groups.q()};
}

}  // namespace

GreedyModularity GreedyModularityClustering(const tsmat& weights, int k, bool maximize) {
    if (weights.nr() != weights.nc()) throw Error("The adjacency matrix is not square.");
    const double total = total_weight(weights);
    if (maximize && sums_stay_exact(weights, total)) return by_merging(weights, total, k);
    return by_recomputing(weights, total, k, maximize);
}

int BestTwoClassSplit(tivec& result, const tsvec& scores) {
    const int m = scores.n();
    result = tivec(m);
    tivec order;
    for (int i = 1; i <= m; ++i) {
        if (!is_missing(scores[i])) order.append(i);
    }
    sortby(order, scores, Order::descending);
    double best = -2;
    int end = 0;
    tivec top(m);
    for (int i = 1; i < order.n(); ++i) {
        top[order[i]] = 1;
        tcorr correlation;
        for (const int j : order) correlation.addcase(top[j], scores[j]);
        const double r = correlation.calc().corr;
        if (!is_missing(r) && r > best) {
            best = r;
            end = order[i];
            result = top;
        }
    }
    return end;
}

}  // namespace kovalt
