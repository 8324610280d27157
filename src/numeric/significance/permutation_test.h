#pragma once

#include <vector>

#include "base/random.h"
#include "base/statistics.h"
#include "core/vector.h"
#include "numeric/on_stop.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {

// The one loop behind every permutation test. A test brings its statistic, its shuffle and its counting rule:
//
//     SystemGenerator generator(seed);
//     const auto shuffle = [&](tivec& p) { swap_each_with_any(p, generator); };
//     const PermutationTally tally = permutation_test(n, {.count = 5000}, shuffle, moran_of_permutation);
//     const double significance = tally.pgreat();

/// When a permuted value ties with the observed one. By default, when they are equal.
struct CountingRule {
    double tolerance = 0;
    /// Both are rounded to single precision first.
    bool single_precision = false;
};

/// How the permuted values of one statistic compare with its observed value. An undefined value (missing or
/// not-a-number) is counted nowhere, and nothing is counted against an undefined observed value.
class PermutationTally {
public:
    explicit PermutationTally(double observed, CountingRule rule = {}) : observed_(observed), rule_(rule) {}

    void add(double permuted);

    double observed() const { return observed_; }
    /// The permutations drawn, and those of them that were counted.
    int performed() const { return performed_; }
    int counted() const { return greater_ + ties_ + less_; }

    int greater() const { return greater_; }
    int less() const { return less_; }
    /// A tie counts in both tails.
    int ge() const { return greater_ + ties_; }
    int le() const { return less_ + ties_; }

    /// The tails' shares, with the observed arrangement as one more permutation; missing if nothing was counted.
    double pgreat() const { return share(ge(), 1); }
    double pless() const { return share(le(), 1); }
    /// The same among the permutations alone.
    double share_as_large() const { return share(ge(), 0); }
    double share_as_small() const { return share(le(), 0); }

    /// The statistics of the permuted values.
    tstatsrec distribution() const { return permuted_.calc(); }

private:
    double share(int tail, double extra) const {
        return counted() > 0 ? (tail + extra) / (counted() + extra) : missing;
    }

    double observed_;
    CountingRule rule_;
    int performed_ = 0, greater_ = 0, ties_ = 0, less_ = 0;
    tunivariate permuted_;
};

struct PermutationPlan {
    int count = 0;
    CountingRule rule;
    OnStop on_stop = OnStop::abandon;
};

/// Calls shuffle(p) and visit(p) for each permutation of the plan, moving the gauge, and returns how many were done.
/// p starts as 1..n and is never reset, so each shuffle continues from the last. Seeding is the caller's business.
template <class Shuffle, class Visit>
int for_each_permutation(int n, const PermutationPlan& plan, Shuffle&& shuffle, Visit&& visit) {
    tivec p = one2n(n);
    int done = 0;
    for (; done < plan.count; ++done) {
        if (StepWaitingProgress(done, plan.count)) {
            if (plan.on_stop == OnStop::abandon) throw Stopped();
            break;
        }
        shuffle(p);
        visit(std::as_const(p));
    }
    return done;
}

/// Tests statistic(p). Its observed value is that of the identity, by the same code, so that ties stay ties.
/// A statistic that returns a number gives a PermutationTally; one that returns a range of them, always of the same
/// length, gives a std::vector with a tally for each.
template <class Shuffle, class Statistic>
auto permutation_test(int n, const PermutationPlan& plan, Shuffle&& shuffle, Statistic&& statistic) {
    const auto observed = statistic(one2n(n));
    if constexpr (std::is_arithmetic_v<decltype(observed)>) {
        PermutationTally tally(observed, plan.rule);
        for_each_permutation(n, plan, shuffle, [&](const tivec& p) { tally.add(statistic(p)); });
        return tally;
    } else {
        std::vector<PermutationTally> tallies;
        for (const double value : observed) tallies.emplace_back(value, plan.rule);
        for_each_permutation(n, plan, shuffle, [&](const tivec& p) {
            std::size_t k = 0;
            for (const double value : statistic(p)) tallies.at(k++).add(value);
        });
        return tallies;
    }
}

/// A shuffle that exchanges nodes only within their groups. Groups take their turns in order of first appearance.
class GroupedShuffle {
public:
    /// Any code for each node.
    explicit GroupedShuffle(const tivec& groups, SystemGenerator& generator = system_generator);

    void operator()(tivec& p);

private:
    /// For each group, its nodes in ascending order and in the order of the last shuffle.
    tvec<tivec> members_;
    tvec<tivec> shuffled_;
    SystemGenerator* generator_;
};

}  // namespace kovalt
