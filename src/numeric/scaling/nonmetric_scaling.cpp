/*
 * Fits a configuration whose distances follow the rank order of given proximities. The order of
 * the list carries the ranks: once tie blocks have been found, the values are overwritten with
 * current distances, and entries move only within their blocks. Each iteration normalizes the
 * configuration, measures its distances, derives fitted values that ascend along the list, and
 * moves the points down the gradient of the misfit. A first phase takes the sorted distances as
 * fitted values, a second takes monotone regression, and a last pass without a move reports the
 * stress.
 */
#include "numeric/scaling/nonmetric_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/shell_sort.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {

void ProximityList::reserve(int count) {
    values.allocate(count);
    id.allocate(count);
    jd.allocate(count);
}

// Appends at the end and keeps the three vectors equally long. It does not look for the entry's
// rank, so the list has to be sorted before scaling.
void ProximityList::addtie(int i, int j, float x) {
    const int k = size() + 1;
    for (auto* v : {&id, &jd}) v->reallocsize(k);
    values.reallocsize(k);
    id[k] = i;
    jd[k] = j;
    values[k] = x;
}

void ShellSortPairs(ProximityList& list, int lo, int hi) {
    // Maps the sort's positions, which start at 1, onto the range: with lo = 4, position 1 is
    // entry 4.
    const int offset = lo - 1;
    // The list of a few thousand points' pairs takes seconds to sort, so the sort polls for STOP.
    std::uint32_t comparisons = 0;
    shell_sort(
        hi - lo + 1,
        [&](int a, int b) {
            if ((++comparisons & 0xFFFFF) == 0) checkpoint();
            return list.values[a + offset] < list.values[b + offset];
        },
        [&](int a, int b) {
            std::swap(list.values[a + offset], list.values[b + offset]);
            std::swap(list.id[a + offset], list.id[b + offset]);
            std::swap(list.jd[a + offset], list.jd[b + offset]);
        });
}

void PairDistances(ProximityList& list, const tsmat& configuration) {
    for (int k = 1; k <= list.size(); ++k) {
        const auto a = configuration.row(list.id[k]), b = configuration.row(list.jd[k]);
        double square = 0;
        for (std::size_t l = 0; l < a.size(); ++l) square += std::pow(double{a[l]} - b[l], 2);
        list.values[k] = static_cast<float>(std::sqrt(square));
    }
}

tivec FindTieBlocks(const ProximityList& list, double eps) {
    const int m = list.size();
    tivec ties(m);
    for (int first = 1, next; first <= m; first = next) {
        next = first + 1;
        while (next <= m && std::abs(double{list.values[next]} - list.values[first]) <= eps) ++next;
        // Closeness is measured from the first value, so a slow drift cannot chain a block
        // together. With eps 0.1, the values 1, 1.08 and 1.16 give 1, 0, 0: the third starts a
        // block of its own.
        if (next - first > 1) ties[first] = next - first - 1;
    }
    return ties;
}

namespace {

struct Fit {
    /// Raw stress: the squared misfits.
    double raw = 0;
    double stress = 0;
};

/// One run of the scaling: the configuration, its best so far, the gradients and the fitted distances.
class NonMetricRun {
public:
    // The tie blocks must be found here, while the list still holds proximities. Members are
    // initialized in the order of their declaration, so m_ has to stay ahead of dhat_.
    NonMetricRun(ProximityList& list, tsmat& x, tmdsoptions& options)
        : list_(list),
          x_(x),
          options_(options),
          n_(x.nr()),
          p_(x.nc()),
          m_(list.size()),
          ties_(FindTieBlocks(list, options.eps)),
          dhat_(m_),
          gradient_(n_, p_),
          previous_gradient_(n_, p_) {}

    void run();

private:
    enum class Phase { rank_images = 1, monotone = 2 };

    void normalize();
    void fit(Phase phase);
    void rank_image_fit();
    void monotone_fit();
    Fit fit_stress() const;
    /// Sorts the distances of each tie block ascending, carrying their points.
    void sort_tie_blocks();
    void compute_gradient(double e2);
    double step_factor();

    ProximityList& list_;
    tsmat& x_;
    tmdsoptions& options_;
    const int n_, p_, m_;
    const tivec ties_;
    // Counted from 0: dhat_[k - 1] is the fitted value of list entry k.
    std::vector<double> dhat_;
    tdmat gradient_, previous_gradient_;
    Fit current_;
    int phase_steps_ = 0;
    double factor_ = 1;
};

// Centres each column and scales the total sum of squares to n, which keeps step lengths
// comparable between iterations. Coordinates 0 and 4 become -2 and 2, with total 8, and then -1
// and 1.
void NonMetricRun::normalize() {
    double total = 0;
    for (int a = 1; a <= p_; ++a) {
        double sum = 0;
        for (int i = 1; i <= n_; ++i) sum += x_(i, a);
        const double mean = sum / n_;
        for (int i = 1; i <= n_; ++i) {
            x_(i, a) = static_cast<float>(x_(i, a) - mean);
            total += double{x_(i, a)} * x_(i, a);
        }
    }
    if (!(total > 0)) throw Error("All points coincide: there are no distances to scale.");
    const double scale = std::sqrt(n_ / total);
    for (float& cell : x_.cells()) cell = static_cast<float>(cell * scale);
}

// Tied proximities prescribe no order among themselves, so their entries line up by current
// distance and add no misfit for being out of order. The blocks keep their positions, so ties_
// stays valid.
void NonMetricRun::sort_tie_blocks() {
    for (int k = 1; k <= m_; ++k) {
        if (ties_[k] > 0) ShellSortPairs(list_, k, k + ties_[k]);
    }
}

// The k-th smallest distance becomes the fitted value of the k-th entry: distances 3, 1, 2 in rank
// order are fitted by 1, 2, 3.
void NonMetricRun::rank_image_fit() {
    for (int k = 1; k <= m_; ++k) dhat_[k - 1] = list_.values[k];
    std::ranges::sort(dhat_);
    sort_tie_blocks();
}

void NonMetricRun::monotone_fit() {
    sort_tie_blocks();
    // Adjacent blocks that fall out of order are pooled until the means never decrease.
    struct Block {
        double sum;
        int count;
        double mean() const { return sum / count; }
    };
    std::vector<Block> blocks;
    for (int k = 1; k <= m_; ++k) {
        blocks.push_back({list_.values[k], 1});
        // A merge lowers the mean of the last block, which may then fall below the one before,
        // hence the loop. For 3, 4, 1 the last two pool to 2.5, which is below 3, so all three
        // become 8/3.
        while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() >= blocks.back().mean()) {
            const Block last = blocks.back();
            blocks.pop_back();
            blocks.back().sum += last.sum;
            blocks.back().count += last.count;
        }
    }
    int k = 0;
    for (const Block& block : blocks) {
        for (int c = 0; c < block.count; ++c) dhat_[k++] = block.mean();
    }
}

// Measures against dhat_ as it stands. The inner steps of run() rely on this to judge new
// distances by unchanged fitted values.
Fit NonMetricRun::fit_stress() const {
    double raw = 0, spread = 0;
    for (int k = 1; k <= m_; ++k) {
        const double d = list_.values[k];
        raw += (d - dhat_[k - 1]) * (d - dhat_[k - 1]);
        spread += d * d;
    }
    return {raw, spread > 0 ? std::sqrt(raw / spread) : 0};
}

void NonMetricRun::fit(Phase phase) {
    phase == Phase::rank_images ? rank_image_fit() : monotone_fit();
    current_ = fit_stress();
}

void NonMetricRun::compute_gradient(double e2) {
    std::ranges::fill(gradient_.cells(), 0.0);
    for (int k = 1; k <= m_; ++k) {
        const double d = list_.values[k];
        if (d <= 1e-7) continue;
        // Positive where a pair is too far apart, so a move against the gradient draws it
        // together: with e2 = 1, distance 2 and fitted value 1 give 0.5. Distances near 0 are
        // skipped above, as they would blow up the quotient.
        const double w = e2 - dhat_[k - 1] / d;
        const int i = list_.id[k], j = list_.jd[k];
        for (int a = 1; a <= p_; ++a) {
            const double difference = double{x_(i, a)} - x_(j, a);
            if (std::abs(difference) <= 1e-7) continue;
            gradient_(i, a) += w * difference;
            gradient_(j, a) -= w * difference;
        }
    }
}

double NonMetricRun::step_factor() {
    ++phase_steps_;
    if (phase_steps_ == 1) {
        factor_ = 1;
    } else {
        double g = 0, previous = 0, product = 0;
        const auto now = gradient_.cells(), before = previous_gradient_.cells();
        for (std::size_t c = 0; c < now.size(); ++c) {
            g += now[c] * now[c];
            previous += before[c] * before[c];
            product += now[c] * before[c];
        }
        const double cosine = g * previous > 0 ? product / std::sqrt(g * previous) : 0;
        // Steps lengthen while successive gradients agree and shorten when they turn back. From 1,
        // a cosine of 1 gives 4, then about 6.3, tending to 8; a cosine of -1 gives 0.25. The cube
        // root damps the influence of older steps.
        factor_ = std::pow(4.0, cosine * cosine * cosine) * std::cbrt(factor_);
    }
    std::ranges::copy(gradient_.cells(), previous_gradient_.cells().begin());
    return factor_;
}

void NonMetricRun::run() {
    Phase phase = Phase::rank_images;
    int counter = 1, best_iteration = 0, gap = 0, previous_step = -2;
    bool final = false;
    tsmat best = x_;
    for (;;) {
        // Both limits count from the phase's first iteration: with the defaults and a start at 1,
        // tests begin at 6 and the phase ends by 25.
        const int first_test = options_.mint + counter - 1, last_of_phase = counter + options_.maxt - 1;
        const int inner_steps = p_ == 1 || phase == Phase::monotone ? 1 : 5;
        // With n = 2 this would divide by 0; NonMetricScaling refuses that case beforehand.
        const double c = phase == Phase::monotone && p_ == 1 ? static_cast<double>(n_) / (n_ - 2) : 1;
        // Reset for each phase, because stresses against different kinds of fitted values cannot
        // be compared.
        double best_stress = 1e37;
        phase_steps_ = 0;
        bool restart = false;
        for (;;) {
            checkpoint();
            normalize();
            PairDistances(list_, x_);
            if (final) {
                fit(phase == Phase::rank_images ? Phase::monotone : Phase::rank_images);
                // The phase's own fit comes last, since it overwrites dhat_ and current_, from
                // which the result is taken.
                fit(phase);
                options_.fstress = current_.stress;
                options_.iter = counter;
                return;
            }
            fit(phase);
            const double s = current_.stress;
            if (s < options_.crit) {
                // Together the two flags repeat the outer loop in the same phase, where the next
                // pass reports and returns.
                final = restart = true;
                break;
            }
            if (std::abs(best_stress - s) / s < 1e-5) break;
            const double improvement = best_stress - s;
            if (improvement >= 0) {
                best_stress = s;
                gap = counter - best_iteration;
                best_iteration = counter;
                best = x_;
            }
            if (counter >= first_test) {
                if (counter > options_.lastit) {
                    final = restart = true;
                    break;
                }
                // Four iterations without a new best also end the phase. It then goes back to the
                // best configuration and to that iteration's number.
                if (counter >= last_of_phase || counter - 4 >= best_iteration) {
                    x_ = best;
                    counter = best_iteration;
                    break;
                }
                // The longer the wait for a new best, the more it must bring: 0.02 % of the stress
                // after one iteration, 0.18 % after three.
                if (counter == best_iteration && improvement < gap * gap * 0.0002 * s) break;
            }
            ++counter;
            const double e1 = phase == Phase::rank_images ? 1 : 1 - c * s * s;
            // Stress also has the squared distances in its denominator; subtracting s * s brings
            // their change into the gradient.
            const double e2 = phase == Phase::rank_images ? 1 : 1 - s * s;
            for (int step = 1; step <= inner_steps; ++step) {
                compute_gradient(e2);
                const int running_step = counter + step - 2;
                double factor = step_factor();
                // The learnt factor applies only if the preceding iteration was the best so far
                // and this step directly follows the last one counted. After an iteration of
                // several inner steps the numbers do not join up, so the next one opens with
                // factor 1.
                if (counter != best_iteration + 1 || running_step != previous_step + 1) factor = 1;
                previous_step = running_step;
                const double move = factor / (e1 * n_);
                for (int i = 1; i <= n_; ++i) {
                    for (int a = 1; a <= p_; ++a) x_(i, a) = static_cast<float>(x_(i, a) - move * gradient_(i, a));
                }
                if (phase == Phase::monotone) break;
                const double before = current_.raw;
                PairDistances(list_, x_);
                current_ = fit_stress();
                // The fitted values stay fixed during the inner steps, so these end once they gain
                // less than 1 % of the raw stress.
                if (current_.stress < options_.stcrit || current_.raw > 0.99 * before) break;
            }
        }
        if (restart) continue;
        if (phase == Phase::rank_images) {
            phase = Phase::monotone;
            ++counter;
        } else {
            final = true;
        }
    }
}

}  // namespace

void NonMetricScaling(ProximityList& list, tsmat& configuration, ProximityKind kind, tmdsoptions& options) {
    if (configuration.nr() == 2 && configuration.nc() == 1) {
        throw Error("Two points cannot be scaled in one dimension: their one distance has no order to fit.");
    }
    if (kind == ProximityKind::similarities && list.size() > 0) {
        const auto [smallest, largest] = std::ranges::minmax(list.values);
        // Reverses the order within the same range: 9, 5, 2 become 2, 6, 9. Similarities must
        // therefore arrive in descending order. The extremes are copies, so overwriting the values
        // does not alter them.
        for (float& v : list.values) v = largest + smallest - v;
    }
    NonMetricRun(list, configuration, options).run();
}

}  // namespace kovalt
