#include "numeric/clustering/modularity_merges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include "base/single_range.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr double largest = std::numeric_limits<double>::max();

double merge_change(double e_gh, double e_hg, float a_g, float a_h) {
    return e_gh + e_hg - 2.0 * double{a_g} * double{a_h};
}

/// The sum over the groups of the share within less the square of the share sent.
template <class Within, class Sent>
float modularity(std::span<const int> groups, ModularitySum sum, Within within, Sent sent) {
    if (sum == ModularitySum::single) {
        float q = 0;
        for (const int c : groups) q += static_cast<float>(within(c)) - sent(c) * sent(c);
        return q;
    }
    double q = 0;
    for (const int c : groups) q += within(c) - double{sent(c)} * sent(c);
    return static_cast<float>(q);
}

/// The shares of every pair of groups, counted afresh from the nodes' ties after each merge.
class RecountedShares {
public:
    RecountedShares(const ModularityArcs& network, bool divides, ModularityGoal goal)
        : network_(network),
          divides_(divides),
          goal_(goal),
          e_(network.n(), network.n()),
          a_(network.n()),
          cluster_of_(one2n(network.n())),
          groups_(cluster_of_.begin(), cluster_of_.end()) {
        recount();
    }

    int groups() const { return static_cast<int>(groups_.size()); }

    ClusterPair best() const {
        const bool raise = goal_ == ModularityGoal::raise;
        double best = raise ? -largest : largest;
        ClusterPair pair{groups_[1], groups_[0]};
        for (std::size_t x = 1; x < groups_.size(); ++x) {
            for (std::size_t y = 0; y < x; ++y) {
                const int g = groups_[x], h = groups_[y];
                const double change = merge_change(e_(g, h), e_(h, g), a_[g], a_[h]);
                if (raise ? change > best : change < best) best = change, pair = {g, h};
            }
        }
        return pair;
    }

    void merge(ClusterPair pair) {
        for (int& c : cluster_of_) c = c == pair.lower ? pair.higher : c;
        groups_.erase(std::ranges::lower_bound(groups_, pair.lower));
        recount();
    }

    float modularity(ModularitySum sum) const {
        return kovalt::modularity(
            groups_, sum, [&](int c) { return e_(c, c); }, [&](int c) { return a_[c]; });
    }

private:
    void recount() {
        for (const int c : groups_) {
            std::ranges::fill(e_.row(c), 0.0);
            a_[c] = 0;
        }
        // Summed in single precision where a single holds the sums: ties of -3E38 leave its range.
        for (int from = 1; from <= network_.n(); ++from) {
            for (const auto& [to, weight] : network_.arcs_from(from)) {
                double& sum = e_(cluster_of_[from], cluster_of_[to]);
                sum = single_rounded(sum + static_cast<float>(weight));
            }
        }
        if (!divides_) return;
        for (const int c : groups_) {
            for (const int d : groups_) {
                double& share = e_(c, d);
                if (share == 0) continue;
                share = single_rounded(share / network_.total());
                a_[c] += static_cast<float>(share);
            }
        }
    }

    const ModularityArcs& network_;
    bool divides_;
    ModularityGoal goal_;
    tdmat e_;
    tsvec a_;
    tivec cluster_of_;
    /// Ascending.
    std::vector<int> groups_;
};

/// Whole, non-negative weights that sum to at most 2^24 make every sum of them exact in single precision, so that the
/// sums between groups can be merged as the groups are, and divided afresh give the shares that a recount gives.
bool merges_stay_exact(const ModularityArcs& network) {
    constexpr double exact_in_single = 16'777'216;
    if (!(network.total() <= exact_in_single)) return false;
    for (int from = 1; from <= network.n(); ++from) {
        for (const auto& [to, weight] : network.arcs_from(from)) {
            if (!(weight > 0 && weight == std::trunc(weight))) return false;
        }
    }
    return true;
}

/// The sums of the weights between groups that have ties, merged as the groups are. Each group remembers its best
/// partner among the lower groups it has ties with, and looks again when its share sent or a partner's changes.
/// Pairs without a tie only lower Q, by -2 a(g) a(h), so they are weighed only when no tied pair raises it.
class MergedShares {
public:
    explicit MergedShares(const ModularityArcs& network)
        : total_(network.total()),
          rows_(network.n() + 1),
          inside_(network.n() + 1),
          sent_(network.n() + 1),
          partner_(network.n() + 1) {
        for (int from = 1; from <= network.n(); ++from) {
            for (const auto& [to, weight] : network.arcs_from(from)) {
                rows_[from].push_back({to, weight, 0});
                rows_[to].push_back({from, 0, weight});
            }
        }
        for (Row& row : rows_) {
            std::ranges::sort(row, {}, &Tie::group);
            Row combined;
            for (const Tie& tie : row) {
                if (!combined.empty() && combined.back().group == tie.group) {
                    combined.back().from += tie.from;
                    combined.back().to += tie.to;
                } else {
                    combined.push_back(tie);
                }
            }
            row = std::move(combined);
        }
        for (int c = 1; c <= network.n(); ++c) {
            groups_.push_back(c);
            sent_[c] = sum_sent(c);
            by_sent_.insert({sent_[c], c});
        }
        for (const int c : groups_) find_partner(c);
    }

    int groups() const { return static_cast<int>(groups_.size()); }

    ClusterPair best() const {
        int first = 0;
        for (const int x : groups_) {
            const Partner& p = partner_[x];
            if (p.group != 0 && (first == 0 || p.change > partner_[first].change)) first = x;
        }
        if (first != 0 && partner_[first].change > 0) return {first, partner_[first].group};
        return best_with_untied();
    }

    void merge(ClusterPair pair) {
        const int kept = pair.higher, merged = pair.lower;
        std::vector<int> resent;
        for (const Tie& tie : rows_[merged]) {
            if (tie.group == kept || tie.group == merged) continue;
            move_tie(rows_[tie.group], merged, kept);
            if (tie.to != 0) resent.push_back(tie.group);
        }
        rows_[kept] = joined_row(kept, merged);
        inside_[kept] = share(within(kept));
        rows_[merged] = Row();
        groups_.erase(std::ranges::lower_bound(groups_, merged));
        by_sent_.erase({sent_[merged], merged});
        partner_[merged] = {};

        std::vector<int> changed{kept};
        update_sent(kept);
        for (const int d : resent) {
            if (update_sent(d)) changed.push_back(d);
        }
        std::vector<int> lost;
        for (const Tie& tie : rows_[kept]) {
            if (partner_[tie.group].group == merged) lost.push_back(tie.group);
        }
        for (const int y : changed) {
            for (const Tie& tie : rows_[y]) {
                if (tie.group > y) revise(tie.group, y, change_to(tie.group, y, tie), lost);
            }
        }
        for (const int x : changed) find_partner(x);
        for (const int x : lost) find_partner(x);
    }

    float modularity(ModularitySum sum) const {
        return kovalt::modularity(
            groups_, sum, [&](int c) { return inside_[c]; }, [&](int c) { return sent_[c]; });
    }

private:
    /// The weight from a group to another and back; to itself, the weight within.
    struct Tie {
        int group;
        double from;
        double to;
    };
    /// Ascending by group.
    using Row = std::vector<Tie>;
    struct Partner {
        int group = 0;
        double change = -largest;
    };

    float share(double weight) const { return weight == 0 ? 0 : static_cast<float>(weight / total_); }

    float sum_sent(int c) const {
        float sent = 0;
        for (const Tie& tie : rows_[c]) {
            if (tie.from != 0) sent += share(tie.from);
        }
        return sent;
    }

    bool update_sent(int c) {
        const float sent = sum_sent(c);
        if (sent == sent_[c]) return false;
        by_sent_.erase({sent_[c], c});
        by_sent_.insert({sent, c});
        sent_[c] = sent;
        return true;
    }

    static Row::const_iterator find(const Row& row, int group) {
        const auto at = std::ranges::lower_bound(row, group, {}, &Tie::group);
        return at != row.end() && at->group == group ? at : row.end();
    }

    double within(int c) const {
        const auto own = find(rows_[c], c);
        return own == rows_[c].end() ? 0 : own->from;
    }

    /// The change that merging g with a group h tied to it makes, from h's tie to g.
    double change_to(int g, int h, const Tie& tie_of_h) const {
        return merge_change(share(tie_of_h.to), share(tie_of_h.from), sent_[g], sent_[h]);
    }

    /// In a third group's row, the ties to the merged group join those to the kept one.
    static void move_tie(Row& row, int merged, int kept) {
        const auto at = std::ranges::lower_bound(row, merged, {}, &Tie::group);
        const Tie moved = *at;
        row.erase(at);
        const auto to_kept = std::ranges::lower_bound(row, kept, {}, &Tie::group);
        if (to_kept != row.end() && to_kept->group == kept) {
            to_kept->from += moved.from;
            to_kept->to += moved.to;
        } else {
            row.insert(to_kept, {kept, moved.from, moved.to});
        }
    }

    Row joined_row(int kept, int merged) const {
        const Row &a = rows_[kept], &b = rows_[merged];
        Row joined;
        joined.reserve(a.size() + b.size());
        const auto outside = [&](const Tie& tie) { return tie.group != kept && tie.group != merged; };
        auto i = a.begin(), j = b.begin();
        while (i != a.end() || j != b.end()) {
            if (j == b.end() || (i != a.end() && i->group < j->group)) {
                if (outside(*i)) joined.push_back(*i);
                ++i;
            } else if (i == a.end() || j->group < i->group) {
                if (outside(*j)) joined.push_back(*j);
                ++j;
            } else {
                if (outside(*i)) joined.push_back({i->group, i->from + j->from, i->to + j->to});
                ++i, ++j;
            }
        }
        double inside = within(kept) + within(merged);
        if (const auto between = find(a, merged); between != a.end()) inside += between->from + between->to;
        if (inside != 0) joined.insert(std::ranges::lower_bound(joined, kept, {}, &Tie::group), {kept, inside, 0});
        return joined;
    }

    void find_partner(int x) {
        Partner best;
        for (const Tie& tie : rows_[x]) {
            if (tie.group >= x) break;
            const double change = merge_change(share(tie.from), share(tie.to), sent_[x], sent_[tie.group]);
            if (best.group == 0 || change > best.change) best = {tie.group, change};
        }
        partner_[x] = best;
    }

    /// The change of merging x with y is now `change`. A partner that falls is looked for again, with those in `lost`.
    void revise(int x, int y, double change, std::vector<int>& lost) {
        Partner& p = partner_[x];
        if (p.group == y) {
            if (change < p.change) lost.push_back(x);
            p.change = change;
        } else if (p.group == 0 || change > p.change || (change == p.change && y < p.group)) {
            p = {y, change};
        }
    }

    /// The lower group without a tie to x that it gains most with: the one that sends least, or the first if x sends
    /// nothing, when every such change is 0.
    std::optional<int> untied_partner(int x) const {
        const auto untied = [&](int y) { return y < x && find(rows_[x], y) == rows_[x].end(); };
        if (sent_[x] == 0) {
            for (const int y : groups_) {
                if (y >= x) break;
                if (untied(y)) return y;
            }
            return std::nullopt;
        }
        for (const auto& [sent, y] : by_sent_) {
            if (untied(y)) return y;
        }
        return std::nullopt;
    }

    ClusterPair best_with_untied() const {
        struct Candidate {
            ClusterPair pair;
            double change;
        };
        std::optional<Candidate> best;
        const float least = by_sent_.begin()->first;
        for (const int x : groups_) {
            std::optional<Candidate> own;
            if (const Partner& p = partner_[x]; p.group != 0) own = Candidate{{x, p.group}, p.change};
            const bool untied_may_win = !best || merge_change(0, 0, sent_[x], least) > best->change;
            if (const std::optional<int> y = untied_may_win ? untied_partner(x) : std::nullopt) {
                const double change = merge_change(0, 0, sent_[x], sent_[*y]);
                if (!own || change > own->change || (change == own->change && *y < own->pair.lower)) {
                    own = Candidate{{x, *y}, change};
                }
            }
            if (own && (!best || own->change > best->change)) best = own;
        }
        return best->pair;
    }

    double total_;
    std::vector<Row> rows_;
    /// The shares within the groups and sent by them.
    std::vector<float> inside_;
    std::vector<float> sent_;
    /// Ascending.
    std::vector<int> groups_;
    std::set<std::pair<float, int>> by_sent_;
    std::vector<Partner> partner_;
};

template <class Shares>
ModularityMerges merge_all(Shares& shares, const ModularityMergeRules& rules) {
    ModularityMerges result;
    if (rules.q_after_each) result.q.push_back(shares.modularity(rules.sum));
    while (shares.groups() > std::max(rules.groups, 1)) {
        const ClusterPair pair = shares.best();
        shares.merge(pair);
        result.pairs.push_back(pair);
        if (rules.q_after_each) result.q.push_back(shares.modularity(rules.sum));
        checkpoint();
    }
    if (!rules.q_after_each) result.q.push_back(shares.modularity(rules.sum));
    return result;
}

}  // namespace

ModularityMerges merge_by_modularity(const ModularityArcs& network, const ModularityMergeRules& rules) {
    if (rules.goal == ModularityGoal::raise && merges_stay_exact(network)) {
        MergedShares shares(network);
        return merge_all(shares, rules);
    }
    const bool divides = network.total() > 0 || (rules.negative_total_divides && network.total() != 0);
    RecountedShares shares(network, divides, rules.goal);
    return merge_all(shares, rules);
}

}  // namespace kovalt
