#pragma once

#include <array>
#include <cstdint>

#include "base/text_sink.h"
#include "numeric/significance/permuted_dyads.h"

namespace kovalt {

/// How alike two series are, by seven measures at once.
class tsim {
public:
    enum Measure { pearson, euclidean, hamming, match, jaccard, goodman_kruskal, hubert, nvar };
    /// They are reported, and compared, in single precision.
    using Measures = std::array<float, nvar>;

    void addcase(double x, double y);

    /// Without a pair all are missing; the correlation also if a variance is below 1E-7.
    [[nodiscard]] Measures calc() const;

private:
    double correlation() const;

    std::int64_t n_ = 0, matches_ = 0;
    /// The pairs in which x, y and both are present, which takes a magnitude of 0.0001.
    std::int64_t with_x_ = 0, with_y_ = 0, with_both_ = 0;
    double products_ = 0, squared_differences_ = 0;
    /// Sums of the values as measured from the first pair; those of whole numbers are exact, so that ties stay ties.
    double x0_ = 0, y0_ = 0, sx_ = 0, sy_ = 0, sxx_ = 0, syy_ = 0, sxy_ = 0;
};

/// The quadratic assignment procedure ("Quadratic assignment as a general data analysis strategy", 1976) for two
/// square matrices of one size: a stays, and b is relabelled. Each test starts from the seed.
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
};

}  // namespace kovalt
