#include "numeric/similarity/profile_measures.h"

#include "base/arithmetic.h"
#include "base/index_check.h"
#include "base/moments.h"

namespace kovalt {
namespace {

constexpr double negligible = 1e-7;

/// Returns the number of pairs.
template <class Visit>
int for_each_pair(Profile x, Profile y, Visit visit) {
    if (!x.empty()) check_index(std::ssize(x), std::ssize(y));
    int pairs = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (either_missing(x[i], y[i])) continue;
        visit(x[i], y[i]);
        ++pairs;
    }
    return pairs;
}

struct PairSum {
    double total = 0;
    int pairs = 0;

    double mean() const { return pairs > 0 ? total / pairs : missing; }
};

template <class Term>
PairSum sum_over_pairs(Profile x, Profile y, Term term) {
    double total = 0;
    const int pairs = for_each_pair(x, y, [&](double a, double b) { total += term(a, b); });
    return {total, pairs};
}

PairSum absolute_differences(Profile x, Profile y) {
    return sum_over_pairs(x, y, [](double a, double b) { return std::abs(a - b); });
}

PairSum squared_differences(Profile x, Profile y) {
    return sum_over_pairs(x, y, [](double a, double b) { return (a - b) * (a - b); });
}

/// The share of the pairs that `count` which `succeed`.
template <class Count, class Succeed>
double share_of_pairs(Profile x, Profile y, Count count, Succeed succeed) {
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

}  // namespace

double VectorEuclideanDistance(Profile x, Profile y) {
    const PairSum squares = squared_differences(x, y);
    return squares.pairs > 0 ? std::sqrt(squares.total) : missing;
}

double ProfileEuclideanDistance(Profile x, Profile y) {
    const PairSum squares = squared_differences(x, y);
    return squares.pairs > 0 ? static_cast<double>(x.size()) * std::sqrt(squares.total) / squares.pairs : missing;
}

double VectorManhattanDistance(Profile x, Profile y) {
    const PairSum differences = absolute_differences(x, y);
    return differences.pairs > 0 ? differences.total : missing;
}

double VectorMeanAbsDifference(Profile x, Profile y) { return absolute_differences(x, y).mean(); }

double VectorNormedSSD(Profile x, Profile y) {
    double ssd = 0, ssqx = 0, ssqy = 0;
    for_each_pair(x, y, [&](double a, double b) {
        ssd += (a - b) * (a - b);
        ssqx += a * a;
        ssqy += b * b;
    });
    return ssqx == 0 || ssqy == 0 ? missing : ssd / (ssqx * ssqy);
}

double VectorMatchProportion(Profile x, Profile y) { return sum_over_pairs(x, y, std::equal_to()).mean(); }

double VectorNonMatchProportion(Profile x, Profile y) { return Difference(1, VectorMatchProportion(x, y)); }

double VectorMismatchCount(Profile x, Profile y) { return sum_over_pairs(x, y, std::not_equal_to()).total; }

double VectorPositiveMatchProportion(Profile x, Profile y) {
    return share_of_pairs(x, y, either_positive, [](double a, double b) { return std::abs(a - b) < negligible; });
}

double VectorJaccardDistance(Profile x, Profile y) { return Difference(1, VectorPositiveMatchProportion(x, y)); }

double ProfileOverlaps(Profile x, Profile y) { return sum_over_pairs(x, y, both_positive).mean(); }

double ProfilePositiveMatches(Profile x, Profile y) { return share_of_pairs(x, y, either_positive, both_positive); }

double ProfileCoverage(Profile x, Profile y) {
    const auto y_positive = [](double, double b) { return b > 0; };
    return share_of_pairs(x, y, y_positive, both_positive);
}

double ProfileCrossProducts(Profile x, Profile y) {
    const PairSum products = sum_over_pairs(x, y, std::multiplies());
    return products.pairs > 0 ? products.total : missing;
}

double VectorCorrelation(Profile x, Profile y) {
    CoMoments moments;
    if (for_each_pair(x, y, [&](double a, double b) { moments.add(a, b); }) == 0) return missing;
    const bool x_is_constant = moments.x.mcssq < negligible;
    const bool y_is_constant = moments.y.mcssq < negligible;
    if (x_is_constant || y_is_constant) return x_is_constant && y_is_constant ? 1 : 0;
    return moments.codeviation / std::sqrt(moments.x.mcssq * moments.y.mcssq);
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
