/*
 * Turns two profiles into one number in two ways that share their arithmetic: a single pair goes
 * through measure_of, a whole matrix through table_of. Each measure type names a Sums template,
 * which gathers over the positions, and a static value, which makes the result of the finished
 * sums and the number of positions. The public functions bind one such type each, and their
 * addresses serve as keys: row_pair_table finds the table function for an address, and the named
 * lists at the end hold the same addresses under display names. A measure's function and its table
 * entry must therefore name the same type, or a table would differ from its pairs taken one by
 * one.
 */
#include "numeric/similarity/profile_measures.h"

#include <algorithm>
#include <array>

#include "base/arithmetic.h"
#include "numeric/similarity/pair_lanes.h"
#include "numeric/similarity/pair_sums.h"

namespace kovalt {
namespace {

using namespace pair_sums;

// Each measure names the sums it takes and what it makes of them, given the number of positions compared.

/// Scaled up from the present pairs to the whole length.
double scaled_to_length(double length, double pairs, double value) {
    // With 2 of 4 positions present and a value of 6, this gives 4 * 6 / 2 = 12; with all present
    // the value is unchanged. The test also keeps the division from a zero count.
    return pairs > 0 ? length * value / pairs : missing;
}

struct Euclidean {
    template <class V>
    using Sums = TermSums<V, DifferenceSquared>;
    // The count is tested before the root is taken, because the root of a missing sum() would be
    // some other number and no longer the missing value.
    static double value(const Sums<double>& s, double) { return s.pairs > 0 ? std::sqrt(s.total) : missing; }
};
struct ScaledEuclidean {
    template <class V>
    using Sums = TermSums<V, DifferenceSquared>;
    // The root comes first and the scaling after it: differences of 3 and 4 at 2 of 4 positions
    // give 4 * 5 / 2 = 10. With no position missing this equals Euclidean.
    static double value(const Sums<double>& s, double n) { return scaled_to_length(n, s.pairs, std::sqrt(s.total)); }
};
struct Manhattan {
    template <class V>
    using Sums = TermSums<V, AbsoluteDifference>;
    static double value(const Sums<double>& s, double) { return s.sum(); }
};
// Absolute differences of 1 and 3 at 2 of 4 positions give 4 in Manhattan, 4 * 4 / 2 = 8 here and
// 2 in MeanAbsoluteDifference.
struct ScaledManhattan {
    template <class V>
    using Sums = TermSums<V, AbsoluteDifference>;
    static double value(const Sums<double>& s, double n) { return scaled_to_length(n, s.pairs, s.total); }
};
struct MeanAbsoluteDifference {
    template <class V>
    using Sums = TermSums<V, AbsoluteDifference>;
    static double value(const Sums<double>& s, double) { return s.mean(); }
};
struct NormedSsd {
    template <class V>
    using Sums = NormedSsdSums<V>;
    // The divisor is the product of the two sums of squares, with no root: (1, 2) against (2, 4)
    // gives 5 / (5 * 20) = 0.05. A profile that is 0 at all present pairs makes the result missing
    // instead of dividing by zero.
    static double value(const Sums<double>& s, double) {
        return s.x_squares > 0 && s.y_squares > 0 ? s.ssd / (s.x_squares * s.y_squares) : missing;
    }
};

/// The share of the present pairs with a property, or its complement.
template <class Property, bool complement = false>
struct ShareWith {
    template <class V>
    using Sums = TermSums<V, Counting<Property>>;
    // The mean of a term that is 1 or 0 is the share of pairs with the property. It can be
    // missing, and a plain 1 - missing would be a large negative number that no longer tests as
    // missing, so the complement goes through Difference.
    static double value(const Sums<double>& s, double) { return complement ? Difference(1, s.mean()) : s.mean(); }
};
/// The number of present pairs with a property: without any, missing or 0.
template <class Property, bool missing_without_pairs = true>
struct CountWith {
    template <class V>
    using Sums = TermSums<V, Counting<Property>>;
    // Both branches give the same count once a pair is present. Without one, total is still its
    // initial 0, while sum() turns that into missing.
    static double value(const Sums<double>& s, double) { return missing_without_pairs ? s.sum() : s.total; }
};
/// Among the pairs that are `Counted`, the share that `Succeed`, or its complement.
template <class Counted, class Succeeds, bool complement = false>
struct ShareAmong {
    template <class V>
    using Sums = ShareSums<V, Counted, Succeeds>;
    // Pairs outside Counted enter neither part of the ratio. With EitherPositive and BothPositive,
    // (1, 0, 1) against (1, 0, 0) counts two pairs, of which one succeeds, so the share is 0.5 and
    // the position with two zeros has no effect.
    static double value(const Sums<double>& s, double) { return complement ? Difference(1, s.share()) : s.share(); }
};

template <class Term, bool mean = false>
struct SumOf {
    template <class V>
    using Sums = TermSums<V, Term>;
    static double value(const Sums<double>& s, double) { return mean ? s.mean() : s.sum(); }
};

/// The product-moment correlation, with the value given when one profile alone is constant.
template <auto one_constant>
struct Correlation {
    template <class V>
    using Sums = MomentSums<V>;
    static double value(const Sums<double>& s, double) {
        // Without a present pair both sums of squares are 0, so this test must come first or the
        // profiles would pass for two constants and give 1.
        if (s.x_weight == 0) return missing;
        // The bound applies to the sum of squared deviations, not to a variance, so it does not
        // depend on the number of pairs. A single present pair leaves both sums at 0 and counts as
        // constant on both sides.
        const bool x_is_constant = s.x_ssq < negligible;
        const bool y_is_constant = s.y_ssq < negligible;
        // Two constant profiles give 1 even at different levels, as (2, 2) against (5, 5). Leaving
        // here also keeps a zero out of the divisor below.
        if (x_is_constant || y_is_constant) return x_is_constant && y_is_constant ? 1 : one_constant();
        return s.codeviation / std::sqrt(s.x_ssq * s.y_ssq);
    }
};
struct Codeviation {
    template <class V>
    using Sums = MomentSums<V>;
    // The sum of products of deviations is returned undivided: (1, 2, 3) against (2, 4, 6) gives
    // 4. Testing x_weight is enough, since add raises both weights under the same mask.
    static double value(const Sums<double>& s, double) { return s.x_weight == 0 ? missing : s.codeviation; }
};

struct LargestCrossMinimum {
    template <class V>
    using Sums = LargestMinimum<V>;
    // The running maximum starts from 0, so with a pair present the result is never below 0. The
    // count tells that 0 apart from having no pairs.
    static double value(const Sums<double>& s, double) { return s.pairs > 0 ? s.largest : missing; }
};
struct Identity {
    template <class V>
    using Sums = IdentitySums<V>;
    // Equal profiles that are not all 0 give 1, and proportional ones less: (1, 2) against (2, 4)
    // gives 2 * 10 / 25 = 0.8.
    static double value(const Sums<double>& s, double) { return s.squares > 0 ? 2 * s.products / s.squares : missing; }
};
struct OverlapOverSmallerTotal {
    template <class V>
    using Sums = OverlapSums<V>;
    static double value(const Sums<double>& s, double) {
        // For 0/1 memberships of 3 and 2 ties with both of the smaller shared, this gives 2 / 2 =
        // 1. The bound is on the magnitude, so negative totals still divide.
        const double smaller = std::min(s.x_total, s.y_total);
        return s.pairs == 0 || std::abs(smaller) < negligible ? missing : s.products / smaller;
    }
};
struct Bonacich72 {
    template <class V>
    using Sums = MembershipSums<V>;
    static double value(const Sums<double>& s, double n) {
        if (s.pairs == 0) return missing;
        // For 0/1 profiles these are the cells of a 2 x 2 table: a in both, b in x alone, c in y
        // alone and d in neither. The squares run wherever their own profile is present, so a tie
        // in x facing a missing y falls into b. Since n is the whole length, positions missing in
        // both fall into d.
        const double a = s.products, b = s.x_squares - a, c = s.y_squares - a;
        const double d = n - (a + b + c);
        // Values other than 0 and 1 can make a cell negative. Both products must be at least 0 for
        // the root below, so this comes before it.
        if (a * d < 0 || b * c < 0) return missing;
        // Where the two products meet, the formula below becomes 0 / 0, and 0.5 is its limit.
        if (std::abs(a * d - b * c) < 0.0001) return 0.5;
        // With n = 10, a = 3, b = 1, c = 2 and d = 4 the products are 12 and 2, giving (12 -
        // sqrt(24)) / 10, about 0.71.
        return (a * d - std::sqrt(a * d * b * c)) / (a * d - b * c);
    }
};
struct CohensKappa {
    template <class V>
    using Sums = AgreementCounts<V>;
    static double value(const Sums<double>& s, double) {
        const double a = s.both, b = s.first_only, c = s.second_only, d = s.neither;
        const double m = a + b + c + d;
        // The cells hold counts, so this means no present pair, and it must precede the divisions
        // by m.
        if (m < negligible) return missing;
        // The agreement expected from the margins, as a count. For a = 4, b = 1, c = 2 and d = 3
        // it is 3 + 2 = 5, and kappa is (7 - 5) / (10 - 5) = 0.4.
        const double expected = (a + b) * (a + c) / m + (c + d) * (b + d) / m;
        // When all pairs fall in one cell of the diagonal, expected equals m and the divisor would
        // be 0, so the result is missing.
        return m > expected ? (a + d - expected) / (m - expected) : missing;
    }
};
struct ValuedJaccard {
    template <class V>
    using Sums = ValuedJaccardSums<V>;
    static double value(const Sums<double>& s, double) {
        // (1, 3) against (2, 1) gives (1 + 1) / (2 + 3) = 0.4.
        return s.larger_values > 0 ? s.smaller_values / s.larger_values : missing;
    }
};

// What Correlation returns when exactly one profile is constant: VectorCorrelation takes 0,
// SimPearsonCorrelation takes missing.
constexpr double zero() { return 0; }
constexpr double no_value() { return missing; }

using PositiveMatches = ShareAmong<EitherPositive, BothPositive>;
using JaccardDistance = ShareAmong<EitherPositive, BothPositive, true>;

template <class Measure, class T>
double measure_of(std::span<const T> x, std::span<const T> y) {
    // The length handed to value includes the missing positions; only the scaled distances and
    // Bonacich72 use it.
    return Measure::value(sums_of<typename Measure::template Sums<double>>(x, y), static_cast<double>(x.size()));
}

template <class Measure>
tsmat table_of(const tsmat& m, PairPositions positions, const std::function<void(int)>& before_row) {
    return lane_table<Measure>(m, positions, before_row);
}

}  // namespace

double VectorEuclideanDistance(Profile x, Profile y) { return measure_of<Euclidean>(x, y); }
double ProfileEuclideanDistance(Profile x, Profile y) { return measure_of<ScaledEuclidean>(x, y); }
double VectorManhattanDistance(Profile x, Profile y) { return measure_of<Manhattan>(x, y); }
double VectorMeanAbsDifference(Profile x, Profile y) { return measure_of<MeanAbsoluteDifference>(x, y); }
double VectorNormedSSD(Profile x, Profile y) { return measure_of<NormedSsd>(x, y); }
// Equal and Unequal compare exactly, while the Near and Apart measures below allow a difference of
// up to 1E-7.
double VectorMatchProportion(Profile x, Profile y) { return measure_of<ShareWith<Equal>>(x, y); }
double VectorNonMatchProportion(Profile x, Profile y) { return measure_of<ShareWith<Equal, true>>(x, y); }
// Gives 0 when no pair is present, where ProfileNearMismatchCount gives missing.
double VectorMismatchCount(Profile x, Profile y) { return measure_of<CountWith<Unequal, false>>(x, y); }
double ProfileNearMatchProportion(Profile x, Profile y) { return measure_of<ShareWith<Near>>(x, y); }
double ProfileNearNonMatchProportion(Profile x, Profile y) { return measure_of<ShareWith<Near, true>>(x, y); }
double ProfileNearMismatchCount(Profile x, Profile y) { return measure_of<CountWith<Apart>>(x, y); }
double VectorPositiveMatchProportion(Profile x, Profile y) {
    // Succeeds only where the values agree, so 2 against 3 is a failure here but a success in
    // ProfilePositiveMatches, which asks only that both be positive.
    return measure_of<ShareAmong<EitherPositive, Close>>(x, y);
}
double VectorJaccardDistance(Profile x, Profile y) { return measure_of<ShareAmong<EitherPositive, Close, true>>(x, y); }
double ProfileOverlaps(Profile x, Profile y) { return measure_of<ShareWith<BothPositive>>(x, y); }
double ProfilePositiveMatches(Profile x, Profile y) { return measure_of<PositiveMatches>(x, y); }
// The order of the arguments matters: the share is taken among the positions where y is positive.
// For x = (1, 1, 0) and y = (1, 1, 1) it is 2/3, and 1 with the two exchanged.
double ProfileCoverage(Profile x, Profile y) { return measure_of<ShareAmong<SecondPositive, BothPositive>>(x, y); }
double ProfileJaccardDistance(Profile x, Profile y) { return measure_of<JaccardDistance>(x, y); }
double ProfileCrossProducts(Profile x, Profile y) { return measure_of<SumOf<Product>>(x, y); }
double VectorCorrelation(Profile x, Profile y) { return measure_of<Correlation<zero>>(x, y); }
double ProfileCodeviation(Profile x, Profile y) { return measure_of<Codeviation>(x, y); }
double ProfileCrossMinimums(Profile x, Profile y) { return measure_of<SumOf<Smaller>>(x, y); }
double ProfileLargestCrossMinimum(Profile x, Profile y) { return measure_of<LargestCrossMinimum>(x, y); }
double ProfileIdentityCoefficient(Profile x, Profile y) { return measure_of<Identity>(x, y); }
double ProfileOverlapOverSmallerTotal(Profile x, Profile y) { return measure_of<OverlapOverSmallerTotal>(x, y); }
double ProfileBonacich72(Profile x, Profile y) { return measure_of<Bonacich72>(x, y); }

double SimPearsonCorrelation(PairRow x, PairRow y) { return measure_of<Correlation<no_value>>(x, y); }
double SimCovariance(PairRow x, PairRow y) { return measure_of<Codeviation>(x, y); }
double SimCrossProducts(PairRow x, PairRow y) { return measure_of<SumOf<Product>>(x, y); }
double SimAvgCrossProducts(PairRow x, PairRow y) { return measure_of<SumOf<Product, true>>(x, y); }
double SimMatches(PairRow x, PairRow y) { return measure_of<ShareWith<Equal>>(x, y); }
double SimPositiveMatches(PairRow x, PairRow y) { return measure_of<PositiveMatches>(x, y); }
// Near includes a difference of exactly 1E-7 and Apart excludes it, so for finite values this
// count and DistHamming add up to the number of present pairs.
double SimHammingCount(PairRow x, PairRow y) { return measure_of<CountWith<Near>>(x, y); }
double SimIdentityCoefficient(PairRow x, PairRow y) { return measure_of<Identity>(x, y); }
double SimCohensKappa(PairRow x, PairRow y) { return measure_of<CohensKappa>(x, y); }
double SimValuedJaccard(PairRow x, PairRow y) { return measure_of<ValuedJaccard>(x, y); }
double DistEuclidean(PairRow x, PairRow y) { return measure_of<ScaledEuclidean>(x, y); }
double DistManhattan(PairRow x, PairRow y) { return measure_of<ScaledManhattan>(x, y); }
double DistMeanAbsoluteDifference(PairRow x, PairRow y) { return measure_of<MeanAbsoluteDifference>(x, y); }
double DistNormedSSD(PairRow x, PairRow y) { return measure_of<NormedSsd>(x, y); }
double DistNonMatches(PairRow x, PairRow y) { return measure_of<ShareWith<Equal, true>>(x, y); }
double DistJaccard(PairRow x, PairRow y) { return measure_of<JaccardDistance>(x, y); }
double DistHamming(PairRow x, PairRow y) { return measure_of<CountWith<Apart>>(x, y); }

// The key is the function's address, so a wrapper or lambda around a listed measure is not found.
// Null is an ordinary answer, on which compare_rows measures the pairs one by one; other callers
// must test for it before calling.
RowPairTable row_pair_table(PairMeasure measure) {
    struct Entry {
        PairMeasure measure;
        RowPairTable table;
    };
    static const Entry entries[] = {
        {SimPearsonCorrelation, table_of<Correlation<no_value>>},
        {SimCovariance, table_of<Codeviation>},
        {SimCrossProducts, table_of<SumOf<Product>>},
        {SimAvgCrossProducts, table_of<SumOf<Product, true>>},
        {SimMatches, table_of<ShareWith<Equal>>},
        {SimPositiveMatches, table_of<PositiveMatches>},
        {SimHammingCount, table_of<CountWith<Near>>},
        {SimIdentityCoefficient, table_of<Identity>},
        {SimCohensKappa, table_of<CohensKappa>},
        {SimValuedJaccard, table_of<ValuedJaccard>},
        {DistEuclidean, table_of<ScaledEuclidean>},
        {DistManhattan, table_of<ScaledManhattan>},
        {DistMeanAbsoluteDifference, table_of<MeanAbsoluteDifference>},
        {DistNormedSSD, table_of<NormedSsd>},
        {DistNonMatches, table_of<ShareWith<Equal, true>>},
        {DistJaccard, table_of<JaccardDistance>},
        {DistHamming, table_of<CountWith<Apart>>},
    };
    // The search projects each entry to its measure and returns the end of the array when none
    // matches, which must not be dereferenced.
    const auto found = std::ranges::find(entries, measure, &Entry::measure);
    return found == std::end(entries) ? nullptr : found->table;
}

// The same lookup for measures of the ProfileMeasure type. Several entries here share a table
// function with the other overload, as ProfileEuclideanDistance and DistEuclidean do, because both
// name the same measure type.
RowPairTable row_pair_table(ProfileMeasure measure) {
    struct Entry {
        ProfileMeasure measure;
        RowPairTable table;
    };
    static const Entry entries[] = {
        {VectorEuclideanDistance, table_of<Euclidean>},
        {ProfileEuclideanDistance, table_of<ScaledEuclidean>},
        {VectorManhattanDistance, table_of<Manhattan>},
        {VectorMeanAbsDifference, table_of<MeanAbsoluteDifference>},
        {VectorNormedSSD, table_of<NormedSsd>},
        {VectorMatchProportion, table_of<ShareWith<Equal>>},
        {VectorNonMatchProportion, table_of<ShareWith<Equal, true>>},
        {VectorMismatchCount, table_of<CountWith<Unequal, false>>},
        {ProfileNearMatchProportion, table_of<ShareWith<Near>>},
        {ProfileNearNonMatchProportion, table_of<ShareWith<Near, true>>},
        {ProfileNearMismatchCount, table_of<CountWith<Apart>>},
        {VectorPositiveMatchProportion, table_of<ShareAmong<EitherPositive, Close>>},
        {VectorJaccardDistance, table_of<ShareAmong<EitherPositive, Close, true>>},
        {ProfileOverlaps, table_of<ShareWith<BothPositive>>},
        {ProfilePositiveMatches, table_of<PositiveMatches>},
        {ProfileCoverage, table_of<ShareAmong<SecondPositive, BothPositive>>},
        {ProfileJaccardDistance, table_of<JaccardDistance>},
        {ProfileCrossProducts, table_of<SumOf<Product>>},
        {VectorCorrelation, table_of<Correlation<zero>>},
        {ProfileCodeviation, table_of<Codeviation>},
        {ProfileCrossMinimums, table_of<SumOf<Smaller>>},
        {ProfileLargestCrossMinimum, table_of<LargestCrossMinimum>},
        {ProfileIdentityCoefficient, table_of<Identity>},
        {ProfileOverlapOverSmallerTotal, table_of<OverlapOverSmallerTotal>},
        {ProfileBonacich72, table_of<Bonacich72>},
    };
    const auto found = std::ranges::find(entries, measure, &Entry::measure);
    return found == std::end(entries) ? nullptr : found->table;
}

std::span<const NamedPairMeasure> similarity_measures() {
    // Static storage keeps the returned span valid after the call. The array size is written out:
    // an entry removed without lowering it would leave a default entry at the end of the list.
    static constexpr std::array<NamedPairMeasure, 10> measures{{
        {"Correlation", SimPearsonCorrelation},
        {"Covariance", SimCovariance},
        {"Cross-Products", SimCrossProducts},
        {"Matches", SimMatches},
        {"Jaccard", SimPositiveMatches},
        {"Avg Cross-Products", SimAvgCrossProducts},
        {"Hamming-sim", SimHammingCount},
        {"Identity Coefficient", SimIdentityCoefficient},
        {"Cohen's Kappa", SimCohensKappa},
        {"Valued Jaccard", SimValuedJaccard},
    }};
    return measures;
}

std::span<const NamedPairMeasure> profile_similarity_measures() {
    // Order and names differ from similarity_measures, and there is no Hamming count, so a
    // position or name from one list must not be used in the other: the fourth entry is Matches
    // there and Avg Cross-Products here.
    static constexpr std::array<NamedPairMeasure, 9> measures{{
        {"Pearson correlation", SimPearsonCorrelation},
        {"Covariance", SimCovariance},
        {"Cross-Products", SimCrossProducts},
        {"Avg Cross-Products", SimAvgCrossProducts},
        {"Matches", SimMatches},
        {"Jaccard", SimPositiveMatches},
        {"Valued Jaccard", SimValuedJaccard},
        {"Identity Coefficient", SimIdentityCoefficient},
        {"Cohen's Kappa", SimCohensKappa},
    }};
    return measures;
}

std::span<const NamedPairMeasure> profile_dissimilarity_measures() {
    // The Euclidean and Manhattan entries are the forms scaled to the whole length, and the
    // Hamming distance is a count, not a share.
    static constexpr std::array<NamedPairMeasure, 7> measures{{
        {"Euclidean distance", DistEuclidean},
        {"Manhattan distance", DistManhattan},
        {"Avg absolute difference", DistMeanAbsoluteDifference},
        {"Normed SSD", DistNormedSSD},
        {"Proportion of non-matches", DistNonMatches},
        {"Jaccard distance", DistJaccard},
        {"Hamming distance", DistHamming},
    }};
    return measures;
}

}  // namespace kovalt
