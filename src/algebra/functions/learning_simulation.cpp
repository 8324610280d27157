#include <cmath>

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/statistics.h"
#include "numeric/random/generators.h"
#include "platform/progress.h"

namespace kovalt::algebra {
namespace {

/// Mutual learning between an organisational code and its members ("Exploration and exploitation in organizational
/// learning", Organization Science 2, 1991). Beliefs are -1, 0 or 1 on each dimension; reality is -1 or 1. Every draw
/// comes from the shared subtractive generator, which is never reseeded here.
class MarchSimulation {
public:
    MarchSimulation(int persons, int dimensions, float p1, float p2)
        : nper_(persons),
          ndim_(dimensions),
          p1_(p1),
          p2_(p2),
          persons_(persons, std::vector<int>(dimensions)),
          reality_(dimensions),
          orgcode_(dimensions) {}

    /// One run of at most maxit periods; returns the code's knowledge at the start of its last period.
    double run(int maxit) {
        initialize();
        int it = 0;
        int changes;
        do {
            changes = learnbycode();
            learnfromcode();
            ++it;
        } while (changes > 0 && it < maxit);
        return orgscore_;
    }

private:
    void initialize() {
        for (int i = 0; i < ndim_; ++i) {
            reality_[i] = NextSubtractiveRandom() < 0.5 ? 1 : -1;
            orgcode_[i] = 0;
            for (std::vector<int>& beliefs : persons_) beliefs[i] = RandomIntBetween(0, 2) - 1;
        }
    }

    double getknowledge(const std::vector<int>& beliefs) const {
        int right = 0;
        for (int i = 0; i < ndim_; ++i) right += beliefs[i] == reality_[i] ? 1 : 0;
        return static_cast<double>(right) / ndim_;
    }

    int learnbycode() {
        superiors_.clear();
        orgscore_ = getknowledge(orgcode_);
        for (int j = 0; j < nper_; ++j) {
            if (getknowledge(persons_[j]) > orgscore_) superiors_.push_back(j);
        }
        int changes = 0;
        for (int d = 0; d < ndim_; ++d) {
            if (const auto belief = shouldchangecode(d)) {
                orgcode_[d] = *belief;
                ++changes;
            }
        }
        return changes;
    }

    /// The superior group's majority belief on the dimension, if the code takes it.
    std::optional<int> shouldchangecode(int d) const {
        int plus = 0, minus = 0, agree = 0, disagree = 0;
        for (const int j : superiors_) {
            const int belief = persons_[j][d];
            plus += belief == 1 ? 1 : 0;
            minus += belief == -1 ? 1 : 0;
            (belief == orgcode_[d] ? agree : disagree) += 1;
        }
        if (plus == minus) return std::nullopt;
        const float u = NextSubtractiveRandom();
        if (disagree - agree <= 0 || !(u > std::pow(1.0 - p2_, disagree - agree))) return std::nullopt;
        return plus > minus ? 1 : -1;
    }

    void learnfromcode() {
        for (int i = 0; i < ndim_; ++i) {
            if (orgcode_[i] == 0) continue;
            for (std::vector<int>& beliefs : persons_) {
                if (p1_ > NextSubtractiveRandom()) beliefs[i] = orgcode_[i];
            }
        }
    }

    int nper_, ndim_;
    float p1_, p2_;
    std::vector<std::vector<int>> persons_;
    std::vector<int> reality_, orgcode_;
    std::vector<int> superiors_;
    double orgscore_ = 0;
};

constexpr int periods = 100;

/// Persons, dimensions and runs: the fallback for an absent or mistyped one; none is refused.
int count_or(Call& call, int fallback, std::string_view noun) {
    const int count = call.size_or(fallback, noun);
    if (count == 0) throw Refusal(fmt::format("ERROR: The number of {} must be at least 1.", noun));
    return count;
}

}  // namespace

void AlgMarch(Call& call) {
    const std::string first = call.peek();
    if (first.empty() || first == "?") throw Error("Syntax is <outfile> = march(<nperson>,<ndim>,<p1>,<p2>,<nrun>");
    const int persons = count_or(call, 50, "persons");
    const int dimensions = count_or(call, 30, "dimensions");
    const float p1 = static_cast<float>(call.number_or(0.2));
    const float p2 = static_cast<float>(call.number_or(0.8));
    const int runs = count_or(call, 1000, "runs");
    if (static_cast<double>(persons) * dimensions > 1e8) throw Error("The simulation is too large.");

    MarchSimulation simulation(persons, dimensions, p1, p2);
    tunivariate scores;
    for (int run = 1; run <= runs; ++run) {
        checkpoint(run, runs);
        scores.addcase(simulation.run(periods));
    }
    const tstatsrec s = scores.calc();
    tsmat result(1, 7);
    result.cdvn = {"Avg", "SD", "p1", "p2", "Runs", "Persons", "Dims"};
    const std::array<double, 7> values{s.mean, s.sd, p1, p2, s.n, double(persons), double(dimensions)};
    for (int j = 1; j <= 7; ++j) result(1, j) = to_cell<float>(values[j - 1]);
    save_dataset(call.output, result);
}

}  // namespace kovalt::algebra
