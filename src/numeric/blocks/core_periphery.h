#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

// A core and a periphery among the nodes of a network, judged against the ideal pattern of a pair (i, j): 1 with both
// in the core, a chosen density d with one of them, 0 with neither. Larger fitness is better.

enum class CoreFitness {
    /// The product-moment correlation r of the ideal with the cells, at least 0; pairs whose ideal is missing drop out.
    correlation,
    /// The share of pairs that match: ties in the core, no ties in the periphery, d between when it is given.
    hamming,
    /// The sum of the ideal times the cells.
    sxy,
    /// The mean in the core against the mean elsewhere.
    density,
    /// How empty the pairs outside the core are.
    empty_periphery,
    /// For negative data: the mean outside the core over the mean inside it.
    negative,
};

/// A split of a square matrix without missing cells, off the diagonal, that follows single nodes as they join or
/// leave the core. It keeps the sums and counts of the core-core, periphery-periphery and mixed pairs, so a flip
/// costs what the node's ties cost and every fitness but the correlation O(1); the correlation walks every pair in
/// row order, as its running moments must. On whole numbers the sums are exact.
class CorePeripherySplit {
public:
    /// Everyone in the periphery. A missing density leaves the mixed pairs out of the model.
    CorePeripherySplit(const tsmat& data, double density, CoreFitness fitness);
    /// It keeps a reference to the data, which must outlive it.
    CorePeripherySplit(tsmat&&, double, CoreFitness) = delete;

    bool in_core(int node) const { return core_[node]; }
    int core_size() const { return core_size_; }
    void flip(int node);
    [[nodiscard]] double fitness() const;

    /// 1 for the core, 2 for the periphery.
    [[nodiscard]] tivec classes() const;

    /// One round of power iteration on the symmetrized ties: each node's score becomes the sum of its ties both
    /// ways times its alters' scores, the whole scaled to unit length unless it is 0. O(n + ties).
    void scores(tdvec& score) const;

private:
    struct Tally {
        double sum = 0;
        long long nonzero = 0;
        long long high = 0;   // above 1E-7
        long long low = 0;    // below 1E-7, of the nonzero ones
        long long equal = 0;  // equal to the density, of the nonzero ones
        Tally& operator+=(const Tally& t);
        Tally& operator-=(const Tally& t);
        friend Tally operator-(Tally a, const Tally& b) { return a -= b; }
    };
    Tally tally_of(float x) const;
    /// The pairs of a block of this many that equal the density, zeros included.
    long long equal_pairs(const Tally& block, long long pairs) const;
    double correlation() const;

    const tsmat& data_;
    double density_;
    CoreFitness fitness_;
    int n_;
    std::vector<char> core_;
    int core_size_ = 0;
    /// For each node its neighbours, with the two cells between them as one tally.
    std::vector<int> start_;
    std::vector<int> neighbour_;
    std::vector<Tally> pair_;
    /// For each node, the cells to and from the core, and all of them.
    std::vector<Tally> to_core_;
    std::vector<Tally> to_all_;
    Tally core_core_, periphery_, total_;
};

/// The start of a search for a core: node scores from two rounds of power iteration on the symmetrized ties, ranked
/// from the highest by the Shell sort; then the prefix of that order whose core is fittest (strictly, in single
/// precision; the first among equals). Returns the split; with no prefix above -2, everyone in the periphery.
/// O(n (ties + fitness)).
void CoreStart(CorePeripherySplit& split, const tsmat& data);

/// Flips nodes in order, keeping the first flip that raises the fitness and starting again, for at most `passes`
/// passes. Returns the fitness reached.
double CoreLocalSearch(CorePeripherySplit& split, int passes);

}  // namespace kovalt
