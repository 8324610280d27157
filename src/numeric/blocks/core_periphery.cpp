/*
 * Splits the nodes of a square matrix into a core and a periphery and searches for a split of high
 * fitness. The split keeps running tallies of the ties within the core, within the periphery and
 * overall, which flip updates from one node's neighbours; most fitness measures are then worked
 * out from the tallies without reading the matrix. CoreStart orders the nodes by score and takes
 * the best leading group as the core, and CoreLocalSearch improves a split by single flips.
 */
#include "numeric/blocks/core_periphery.h"

#include <cmath>

#include "base/statistics.h"
#include "core/sorting.h"
#include "core/transpose.h"
#include "platform/progress.h"

namespace kovalt {

CorePeripherySplit::Tally& CorePeripherySplit::Tally::operator+=(const Tally& t) {
    sum += t.sum, nonzero += t.nonzero, high += t.high, low += t.low, equal += t.equal;
    return *this;
}

CorePeripherySplit::Tally& CorePeripherySplit::Tally::operator-=(const Tally& t) {
    sum -= t.sum, nonzero -= t.nonzero, high -= t.high, low -= t.low, equal -= t.equal;
    return *this;
}

CorePeripherySplit::Tally CorePeripherySplit::tally_of(float x) const {
    if (x == 0) return {};
    const double value = x;
    // Zero cells have returned an empty tally above, so where zeros matter they are found by
    // subtracting nonzero from the number of pairs. A cell of 1 counts as high, one of -2 as low.
    return {.sum = value,
            .nonzero = 1,
            .high = value > 1e-7,
            .low = value < 1e-7,
            .equal = !is_missing(density_) && value == density_};
}

CorePeripherySplit::CorePeripherySplit(const tsmat& data, double density, CoreFitness fitness)
    : data_(data),
      density_(density),
      fitness_(fitness),
      n_(data.nr()),
      core_(n_ + 1),
      to_core_(n_ + 1),
      to_all_(n_ + 1) {
    check_square(data);
    // Rows of the transpose, so that both cells of a pair are read along rows.
    const tsmat columns = transposeof(data);
    start_.reserve(n_ + 1);
    for (int i = 1; i <= n_; ++i) {
        start_.push_back(static_cast<int>(neighbour_.size()));
        const auto out = data.row(i), in = columns.row(i);
        for (int j = 1; j <= n_; ++j) {
            if (i == j || (out[j - 1] == 0 && in[j - 1] == 0)) continue;
            Tally both = tally_of(out[j - 1]);
            both += tally_of(in[j - 1]);
            neighbour_.push_back(j);
            pair_.push_back(both);
            to_all_[i] += both;
            // A pair is met from both ends but must join the total once; its tally already holds
            // the cells of both directions.
            if (j > i) total_ += both;
        }
    }
    start_.push_back(static_cast<int>(neighbour_.size()));
    periphery_ = total_;
}

void CorePeripherySplit::flip(int node) {
    const bool joins = !core_[node];
    // A node with 2 ties to the core and 3 to the periphery adds 2 to the core block on joining
    // and takes 3 from the periphery block; those 3 become mixed, which fitness finds as the
    // remainder. Leaving reverses this.
    const Tally outside = to_all_[node] - to_core_[node];
    if (joins) {
        core_core_ += to_core_[node];
        periphery_ -= outside;
    } else {
        core_core_ -= to_core_[node];
        periphery_ += outside;
    }
    for (int t = start_[node - 1]; t < start_[node]; ++t) {
        if (joins) {
            to_core_[neighbour_[t]] += pair_[t];
        } else {
            to_core_[neighbour_[t]] -= pair_[t];
        }
    }
    core_[node] = joins;
    core_size_ += joins ? 1 : -1;
}

tivec CorePeripherySplit::classes() const {
    tivec classes(n_);
    for (int i = 1; i <= n_; ++i) classes[i] = core_[i] ? 1 : 2;
    return classes;
}

long long CorePeripherySplit::equal_pairs(const Tally& block, long long pairs) const {
    return density_ == 0 ? pairs - block.nonzero : block.equal;
}

double CorePeripherySplit::correlation() const {
    tcorr pairs;
    for (int i = 1; i <= n_; ++i) {
        const auto row = data_.row(i);
        for (int j = 1; j <= n_; ++j) {
            if (i == j) continue;
            // This measure reads all the cells against the ideal pattern, so a call costs O(n^2),
            // unlike the measures taken from the tallies.
            const double ideal = core_[i] && core_[j] ? 1 : core_[i] || core_[j] ? density_ : 0;
            pairs.addcasena(ideal, row[j - 1]);
        }
    }
    const double r = pairs.calc().corr;
    return is_missing(r) ? 0 : std::max(r, 0.0);
}

double CorePeripherySplit::fitness() const {
    const long long c = core_size_, p = n_ - core_size_;
    const long long core_pairs = c * (c - 1), periphery_pairs = p * (p - 1);
    const long long all_pairs = static_cast<long long>(n_) * (n_ - 1);
    // Pairs are ordered: n = 5 with a core of 2 gives 2 core, 6 periphery, 12 mixed and 18 other
    // pairs out of 20.
    const long long mixed_pairs = all_pairs - core_pairs - periphery_pairs;
    const long long other_pairs = all_pairs - core_pairs;
    const Tally mixed = total_ - core_core_ - periphery_;
    const double other_sum = total_.sum - core_core_.sum;
    const bool with_density = !is_missing(density_);
    switch (fitness_) {
        case CoreFitness::correlation: return correlation();
        case CoreFitness::hamming: {
            if (core_pairs < 3 || periphery_pairs < 3) return 0;
            long long counted = core_pairs + periphery_pairs;
            long long matches = core_core_.high + (periphery_pairs - periphery_.nonzero + periphery_.low);
            if (with_density) counted += mixed_pairs, matches += equal_pairs(mixed, mixed_pairs);
            return double(matches) / double(counted);
        }
        case CoreFitness::sxy:
            if (other_pairs == 0) return -10000;
            return core_core_.sum + (with_density ? density_ * mixed.sum : 0);
        case CoreFitness::density: {
            if (core_pairs <= 2 || other_pairs <= 2) return 0;
            const double core_mean = core_core_.sum / double(core_pairs);
            if (other_sum == 0) return core_mean * double(other_pairs) + 1;
            return core_mean - other_sum / double(other_pairs) + 1;
        }
        case CoreFitness::empty_periphery:
            if (other_pairs == 0) return 0;
            if (other_sum == 0) return double(other_pairs);
            return 1 - other_sum / double(other_pairs);
        case CoreFitness::negative: {
            // The result is the mean outside the core over the mean within: sum 18 over 18 pairs
            // and sum 4 over 2 pairs give 18 * 2 / (18 * 4) = 0.5. Replacing a tiny q prevents a
            // division by zero when the core is empty or has no ties.
            double q = double(other_pairs) * core_core_.sum;
            if (q < 1e-7) q = 1e-4;
            return other_sum * double(core_pairs) / q;
        }
    }
    return 0;
}

void CorePeripherySplit::scores(tdvec& score) const {
    // Does one step of power iteration on the matrix plus its transpose. The new values go to t
    // because later nodes still need the old ones; if all are zero, the scores stay as they were.
    tdvec t(n_);
    double squares = 0;
    for (int i = 1; i <= n_; ++i) {
        double sum = 0;
        for (int a = start_[i - 1]; a < start_[i]; ++a) sum += pair_[a].sum * score[neighbour_[a]];
        t[i] = sum;
        squares += sum * sum;
    }
    const double norm = std::sqrt(squares);
    if (norm > 0) {
        for (int i = 1; i <= n_; ++i) score[i] = t[i] / norm;
    }
}

// The split must come in with an empty core, since the first loop's flips are meant to add nodes.
// Of equally good cores the smallest is kept, and the last loop takes the nodes beyond it out
// again.
void CoreStart(CorePeripherySplit& split, const tsmat& data) {
    const int n = data.nr();
    tdvec score(n, 1.0);
    for (int round = 1; round <= 2; ++round) split.scores(score);
    const tivec order = sort_order(score, Order::descending);

    float best = -2;
    int best_size = 0;
    for (int m = 1; m < n; ++m) {
        checkpoint();
        split.flip(order[m]);
        const auto f = static_cast<float>(split.fitness());
        if (f > best) best = f, best_size = m;
    }
    for (int m = n - 1; m > best_size; --m) split.flip(order[m]);
}

// A pass ends at its first improving flip and the next starts again from node 1, so passes bounds
// the number of flips kept, not of full sweeps. A pass that keeps none ends the search.
double CoreLocalSearch(CorePeripherySplit& split, int passes) {
    double best = split.fitness();
    const int n = split.classes().n();
    for (int pass = 1; pass <= passes; ++pass) {
        bool kept = false;
        for (int i = 1; i <= n && !kept; ++i) {
            checkpoint();
            split.flip(i);
            const double f = split.fitness();
            if (f > best) {
                best = f;
                kept = true;
            } else {
                split.flip(i);
            }
        }
        if (!kept) break;
    }
    return best;
}

}  // namespace kovalt
