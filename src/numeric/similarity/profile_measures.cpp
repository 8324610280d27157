#include "numeric/similarity/profile_measures.h"

#include <array>

#include "base/arithmetic.h"
#include "base/index_check.h"
#include "base/moments.h"

namespace kovalt {
namespace {

constexpr double negligible = 1e-7;

/// Calls visit(x, y) in double precision for each present pair and returns their number.
template <class T, class Visit>
int for_each_pair(std::span<const T> x, std::span<const T> y, Visit visit) {
    if (!x.empty()) check_index(std::ssize(x), std::ssize(y));
    int pairs = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double a = x[i];
        const double b = y[i];
        if (either_missing(a, b)) continue;
        visit(a, b);
        ++pairs;
    }
    return pairs;
}

struct PairSum {
    double total = 0;
    int pairs = 0;

    double mean() const { return pairs > 0 ? total / pairs : missing; }
    double sum() const { return pairs > 0 ? total : missing; }
};

template <class T, class Term>
PairSum sum_over_pairs(std::span<const T> x, std::span<const T> y, Term term) {
    double total = 0;
    const int pairs = for_each_pair(x, y, [&](double a, double b) { total += term(a, b); });
    return {total, pairs};
}

template <class T>
PairSum absolute_differences(std::span<const T> x, std::span<const T> y) {
    return sum_over_pairs(x, y, [](double a, double b) { return std::abs(a - b); });
}

template <class T>
PairSum squared_differences(std::span<const T> x, std::span<const T> y) {
    return sum_over_pairs(x, y, [](double a, double b) { return (a - b) * (a - b); });
}

/// The share of the pairs that `count` which `succeed`.
template <class T, class Count, class Succeed>
double share_of_pairs(std::span<const T> x, std::span<const T> y, Count count, Succeed succeed) {
    PairSum successes;
    for_each_pair(x, y, [&](double a, double b) {
        if (!count(a, b)) return;
        successes.total += succeed(a, b);
        ++successes.pairs;
    });
    return successes.mean();
}

constexpr auto either_positive = [](double a, double b) { return a > 0 || b > 0; };
constexpr auto both_positive = [](double a, double b) { return a > 0 && b > 0; };
constexpr auto near = [](double a, double b) { return std::abs(a - b) <= negligible; };
constexpr auto apart = [](double a, double b) { return std::abs(a - b) > negligible; };

/// Scaled up from the present pairs to the whole length of x.
template <class T>
double scaled_to_length(std::span<const T> x, const PairSum& sum, double value) {
    return sum.pairs > 0 ? static_cast<double>(x.size()) * value / sum.pairs : missing;
}

template <class T>
double euclidean(std::span<const T> x, std::span<const T> y) {
    const PairSum squares = squared_differences(x, y);
    return scaled_to_length(x, squares, std::sqrt(squares.total));
}

template <class T>
double normed_ssd(std::span<const T> x, std::span<const T> y) {
    double ssd = 0, ssqx = 0, ssqy = 0;
    for_each_pair(x, y, [&](double a, double b) {
        ssd += (a - b) * (a - b);
        ssqx += a * a;
        ssqy += b * b;
    });
    return ssqx > 0 && ssqy > 0 ? ssd / (ssqx * ssqy) : missing;
}

template <class T>
double match_proportion(std::span<const T> x, std::span<const T> y) {
    return sum_over_pairs(x, y, std::equal_to()).mean();
}

template <class T>
double positive_matches(std::span<const T> x, std::span<const T> y) {
    return share_of_pairs(x, y, either_positive, both_positive);
}

template <class T>
double cross_products(std::span<const T> x, std::span<const T> y) {
    return sum_over_pairs(x, y, std::multiplies()).sum();
}

/// Pearson's, with the value given when one profile alone is constant.
template <class T>
double correlation(std::span<const T> x, std::span<const T> y, double one_constant) {
    CoMoments moments;
    if (for_each_pair(x, y, [&](double a, double b) { moments.add(a, b); }) == 0) return missing;
    const bool x_is_constant = moments.x.mcssq < negligible;
    const bool y_is_constant = moments.y.mcssq < negligible;
    if (x_is_constant || y_is_constant) return x_is_constant && y_is_constant ? 1 : one_constant;
    return moments.codeviation / std::sqrt(moments.x.mcssq * moments.y.mcssq);
}

}  // namespace

double VectorEuclideanDistance(Profile x, Profile y) {
    const PairSum squares = squared_differences(x, y);
    return squares.pairs > 0 ? std::sqrt(squares.total) : missing;
}

double ProfileEuclideanDistance(Profile x, Profile y) { return euclidean(x, y); }

double VectorManhattanDistance(Profile x, Profile y) { return absolute_differences(x, y).sum(); }

double VectorMeanAbsDifference(Profile x, Profile y) { return absolute_differences(x, y).mean(); }

double VectorNormedSSD(Profile x, Profile y) { return normed_ssd(x, y); }

double VectorMatchProportion(Profile x, Profile y) { return match_proportion(x, y); }

double VectorNonMatchProportion(Profile x, Profile y) { return Difference(1, VectorMatchProportion(x, y)); }

double VectorMismatchCount(Profile x, Profile y) { return sum_over_pairs(x, y, std::not_equal_to()).total; }

double ProfileNearMatchProportion(Profile x, Profile y) { return sum_over_pairs(x, y, near).mean(); }

double ProfileNearNonMatchProportion(Profile x, Profile y) { return Difference(1, ProfileNearMatchProportion(x, y)); }

double ProfileNearMismatchCount(Profile x, Profile y) { return sum_over_pairs(x, y, apart).sum(); }

double VectorPositiveMatchProportion(Profile x, Profile y) {
    return share_of_pairs(x, y, either_positive, [](double a, double b) { return std::abs(a - b) < negligible; });
}

double VectorJaccardDistance(Profile x, Profile y) { return Difference(1, VectorPositiveMatchProportion(x, y)); }

double ProfileOverlaps(Profile x, Profile y) { return sum_over_pairs(x, y, both_positive).mean(); }

double ProfilePositiveMatches(Profile x, Profile y) { return positive_matches(x, y); }

double ProfileJaccardDistance(Profile x, Profile y) { return Difference(1, positive_matches(x, y)); }

double ProfileCoverage(Profile x, Profile y) {
    const auto y_positive = [](double, double b) { return b > 0; };
    return share_of_pairs(x, y, y_positive, both_positive);
}

double ProfileCrossProducts(Profile x, Profile y) { return cross_products(x, y); }

double VectorCorrelation(Profile x, Profile y) { return correlation(x, y, 0); }

double SimPearsonCorrelation(PairRow x, PairRow y) { return correlation(x, y, missing); }

double SimCovariance(PairRow x, PairRow y) {
    CoMoments moments;
    if (for_each_pair(x, y, [&](double a, double b) { moments.add(a, b); }) == 0) return missing;
    return moments.codeviation;
}

double SimCrossProducts(PairRow x, PairRow y) { return cross_products(x, y); }

double SimAvgCrossProducts(PairRow x, PairRow y) { return sum_over_pairs(x, y, std::multiplies()).mean(); }

double SimMatches(PairRow x, PairRow y) { return match_proportion(x, y); }

double SimPositiveMatches(PairRow x, PairRow y) { return positive_matches(x, y); }

double SimHammingCount(PairRow x, PairRow y) { return sum_over_pairs(x, y, near).sum(); }

double SimIdentityCoefficient(PairRow x, PairRow y) {
    double products = 0, squares = 0;
    for_each_pair(x, y, [&](double a, double b) {
        products += a * b;
        squares += a * a + b * b;
    });
    return squares > 0 ? 2 * products / squares : missing;
}

double SimCohensKappa(PairRow x, PairRow y) {
    double a = 0, b = 0, c = 0, d = 0;
    for_each_pair(x, y, [&](double u, double v) {
        if (u > 0) {
            (v > 0 ? a : b) += 1;
        } else {
            (v > 0 ? c : d) += 1;
        }
    });
    const double m = a + b + c + d;
    if (m < negligible) return missing;
    const double expected = (a + b) * (a + c) / m + (c + d) * (b + d) / m;
    return m > expected ? (a + d - expected) / (m - expected) : missing;
}

double SimValuedJaccard(PairRow x, PairRow y) {
    double smaller = 0, larger = 0;
    for_each_pair(x, y, [&](double a, double b) {
        smaller += std::min(a, b);
        larger += std::max(a, b);
    });
    return larger > 0 ? smaller / larger : missing;
}

double DistEuclidean(PairRow x, PairRow y) { return euclidean(x, y); }

double DistManhattan(PairRow x, PairRow y) {
    const PairSum differences = absolute_differences(x, y);
    return scaled_to_length(x, differences, differences.total);
}

double DistMeanAbsoluteDifference(PairRow x, PairRow y) { return absolute_differences(x, y).mean(); }

double DistNormedSSD(PairRow x, PairRow y) { return normed_ssd(x, y); }

double DistNonMatches(PairRow x, PairRow y) { return Difference(1, match_proportion(x, y)); }

double DistJaccard(PairRow x, PairRow y) { return Difference(1, positive_matches(x, y)); }

double DistHamming(PairRow x, PairRow y) { return sum_over_pairs(x, y, apart).sum(); }

std::span<const NamedPairMeasure> similarity_measures() {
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

double ProfileCodeviation(Profile x, Profile y) {
    CoMoments moments;
    if (for_each_pair(x, y, [&](double a, double b) { moments.add(a, b); }) == 0) return missing;
    return moments.codeviation;
}

double ProfileCrossMinimums(Profile x, Profile y) {
    const PairSum minimums = sum_over_pairs(x, y, [](double a, double b) { return std::min(a, b); });
    return minimums.pairs > 0 ? minimums.total : missing;
}

double ProfileLargestCrossMinimum(Profile x, Profile y) {
    double largest = 0;
    const int pairs = for_each_pair(x, y, [&](double a, double b) { largest = std::max(largest, std::min(a, b)); });
    return pairs > 0 ? largest : missing;
}

double ProfileIdentityCoefficient(Profile x, Profile y) {
    double products = 0, squares = 0;
    for_each_pair(x, y, [&](double a, double b) {
        products += a * b;
        squares += a * a + b * b;
    });
    return squares > 0 ? 2 * products / squares : missing;
}

double ProfileOverlapOverSmallerTotal(Profile x, Profile y) {
    double products = 0, x_total = 0, y_total = 0;
    const int pairs = for_each_pair(x, y, [&](double a, double b) {
        products += a * b;
        x_total += a;
        y_total += b;
    });
    const double smaller = std::min(x_total, y_total);
    return pairs == 0 || std::abs(smaller) < negligible ? missing : products / smaller;
}

double ProfileBonacich72(Profile x, Profile y) {
    double a = 0;
    if (for_each_pair(x, y, [&](double u, double v) { a += u * v; }) == 0) return missing;
    double x_squares = 0, y_squares = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (!is_missing(x[k])) x_squares += x[k] * x[k];
        if (!is_missing(y[k])) y_squares += y[k] * y[k];
    }
    const double b = x_squares - a, c = y_squares - a;
    const double d = static_cast<double>(x.size()) - (a + b + c);
    if (a * d < 0 || b * c < 0) return missing;
    if (std::abs(a * d - b * c) < 0.0001) return 0.5;
    return (a * d - std::sqrt(a * d * b * c)) / (a * d - b * c);
}

}  // namespace kovalt
