#pragma once

#include <array>
#include <cstdint>

#include "base/random.h"
#include "base/text_sink.h"
#include "numeric/significance/permuted_dyads.h"
#include "numeric/similarity/pair_sums.h"

namespace kovalt {

/// How alike two series are, by seven measures at once.
class tsim {
public:
    enum Measure { pearson, euclidean, hamming, match, jaccard, goodman_kruskal, hubert, nvar };
    /// They are reported, and compared, in single precision.
    using Measures = std::array<float, nvar>;

    void addcase(double x, double y) { add<false>(x, y); }
    /// As the sums of `pair_sums.h` add.
    template <bool checked = true>
    void add(double x, double y) {
        moments_.add<checked>(x, y);
        matches_.add<checked>(x, y);
        products_.add<checked>(x, y);
        squared_differences_.add<checked>(x, y);
        presence_.add<checked>(x, y);
    }

    /// Without a pair all are missing; the correlation also if a variance is below 1E-7.
    [[nodiscard]] Measures calc() const;

private:
    pair_sums::OriginSums moments_;
    pair_sums::TermSums<double, pair_sums::Counting<pair_sums::Equal>> matches_;
    pair_sums::TermSums<double, pair_sums::Product> products_;
    pair_sums::TermSums<double, pair_sums::DifferenceSquared> squared_differences_;
    /// A value of magnitude 0.0001 or more is a tie.
    pair_sums::PresenceTable<double, pair_sums::AtLeastTolerance> presence_;
};

/// The quadratic assignment procedure ("Quadratic assignment as a general data analysis strategy", 1976) for two
/// square matrices of one size: a stays, and b is relabelled by swap_each_with_later. Each test starts the generator
/// from the seed.
///
/// The results have a row for each measure and the columns Obs Value, Significance, Average, Std Dev, Minimum, Maximum,
/// Prop >= Obs and Prop <= Obs. The observed arrangement counts as one more permutation. Without permutations, and
/// for an undefined observed value, there are no proportions; an undefined permuted value is left out of them.
struct tqapsim {
    static constexpr int observed_column = 1;
    static constexpr int significance_column = 2;

    /// Tests all seven measures.
    [[nodiscard]] tsmat runpermutations(const tsmat& a, const tsmat& b) const;
    /// Tests the correlation alone, by the sum of the products. No cell may be missing.
    [[nodiscard]] tsmat runfastpermutations(const tsmat& a, const tsmat& b) const;

    void print(TextSink& out, const tsmat& results, std::string_view xname, std::string_view yname) const;

    DyadChoice dyads;
    int seed = 32767;
    int nperm = 20000;
    SystemGenerator* generator = &system_generator;
};

}  // namespace kovalt
