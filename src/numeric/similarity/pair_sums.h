#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/arithmetic.h"
#include "base/index_check.h"
#include "base/values.h"

// The measures of two profiles as the sums they take over the positions, in order, and what each makes of its sums.
// Every sum is written once for a single pair, in doubles, and for two pairs side by side, in `Lanes`: each lane adds
// exactly what the single pair would, in the same order, so that a table of many pairs gives the same bits as the
// pairs one by one.

namespace kovalt::pair_sums {

/// Two pairs at once, in one register of every x86-64 processor.
using Lanes = double __attribute__((vector_size(16)));
using LaneMask = std::int64_t __attribute__((vector_size(16)));
inline constexpr int lane_count = 2;

template <class V>
using Mask = std::conditional_t<std::is_same_v<V, double>, bool, LaneMask>;

template <class V>
constexpr Mask<V> all_positions() {
    if constexpr (std::is_same_v<V, double>) {
        return true;
    } else {
        return LaneMask{} - 1;
    }
}

/// Every lane x, a zero keeping its sign.
inline Lanes splat(double x) { return Lanes{x, x}; }

inline double pick(bool m, double a, double b) { return m ? a : b; }
inline Lanes pick(LaneMask m, Lanes a, Lanes b) { return m ? a : b; }
inline bool both(bool a, bool b) { return a && b; }
inline LaneMask both(LaneMask a, LaneMask b) { return a & b; }
inline bool either(bool a, bool b) { return a || b; }
inline LaneMask either(LaneMask a, LaneMask b) { return a | b; }
inline bool inverse(bool a) { return !a; }
inline LaneMask inverse(LaneMask a) { return ~a; }

template <class V>
V one_if(Mask<V> m) {
    return pick(m, V{} + 1, V{});
}

/// As std::abs, std::min and std::max.
inline double magnitude(double a) { return std::abs(a); }
inline Lanes magnitude(Lanes a) {
    return std::bit_cast<Lanes>(std::bit_cast<LaneMask>(a) & std::numeric_limits<std::int64_t>::max());
}
template <class V>
V smaller(V a, V b) {
    return pick(b < a, b, a);
}
template <class V>
V larger(V a, V b) {
    return pick(a < b, b, a);
}

inline constexpr double negligible = 1e-7;

/// `in` and neither value missing, as is_missing tells; unless `checked` is false, for positions known to count.
template <bool checked, class V>
Mask<V> counted(V a, V b, Mask<V> in) {
    if constexpr (!checked) {
        return all_positions<V>();
    } else {
        return both(in, inverse(either(Mask<V>(a >= 1e37), Mask<V>(b >= 1e37))));
    }
}

template <bool checked, class V>
Mask<V> counted(V a, Mask<V> in) {
    if constexpr (!checked) {
        return all_positions<V>();
    } else {
        return both(in, inverse(Mask<V>(a >= 1e37)));
    }
}

// What a pair adds at a position.

struct DifferenceSquared {
    template <class V>
    V operator()(V a, V b) const {
        return (a - b) * (a - b);
    }
};
struct AbsoluteDifference {
    template <class V>
    V operator()(V a, V b) const {
        return magnitude(a - b);
    }
};
struct Product {
    template <class V>
    V operator()(V a, V b) const {
        return a * b;
    }
};
struct Smaller {
    template <class V>
    V operator()(V a, V b) const {
        return smaller(a, b);
    }
};
/// Counts of pairs with a property.
template <class Property>
struct Counting {
    template <class V>
    V operator()(V a, V b) const {
        return one_if<V>(Property{}(a, b));
    }
};

// Properties of a pair.

struct Equal {
    template <class V>
    Mask<V> operator()(V a, V b) const {
        return a == b;
    }
};
struct Unequal {
    template <class V>
    Mask<V> operator()(V a, V b) const {
        return a != b;
    }
};
struct Near {
    template <class V>
    Mask<V> operator()(V a, V b) const {
        return magnitude(a - b) <= negligible;
    }
};
/// Within 1E-7, the bound excluded.
struct Close {
    template <class V>
    Mask<V> operator()(V a, V b) const {
        return magnitude(a - b) < negligible;
    }
};
struct Apart {
    template <class V>
    Mask<V> operator()(V a, V b) const {
        return magnitude(a - b) > negligible;
    }
};
struct EitherPositive {
    template <class V>
    Mask<V> operator()(V a, V b) const {
        return either(Mask<V>(a > 0), Mask<V>(b > 0));
    }
};
struct BothPositive {
    template <class V>
    Mask<V> operator()(V a, V b) const {
        return both(Mask<V>(a > 0), Mask<V>(b > 0));
    }
};
struct SecondPositive {
    template <class V>
    Mask<V> operator()(V, V b) const {
        return b > 0;
    }
};

// The sums. Each adds the positions that `in` holds, leaving out a missing value.

/// One term summed over the present pairs, which it counts.
template <class V, class Term>
struct TermSums {
    V total{};
    V pairs{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = counted<checked>(a, b, in);
        total = pick(p, total + Term{}(a, b), total);
        pairs = pick(p, pairs + 1, pairs);
    }
    auto fields() { return std::tie(total, pairs); }

    double mean() const { return pairs > 0 ? total / pairs : missing; }
    double sum() const { return pairs > 0 ? total : missing; }
};

/// Among the pairs that are `Counted`, those that `Succeed`.
template <class V, class Counted, class Succeeds>
struct ShareSums {
    V successes{};
    V pairs{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = both(counted<checked>(a, b, in), Counted{}(a, b));
        successes = pick(p, successes + one_if<V>(Succeeds{}(a, b)), successes);
        pairs = pick(p, pairs + 1, pairs);
    }
    auto fields() { return std::tie(successes, pairs); }

    double share() const { return pairs > 0 ? successes / pairs : missing; }
};

template <class V>
struct NormedSsdSums {
    V ssd{};
    V x_squares{};
    V y_squares{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = counted<checked>(a, b, in);
        ssd = pick(p, ssd + (a - b) * (a - b), ssd);
        x_squares = pick(p, x_squares + a * a, x_squares);
        y_squares = pick(p, y_squares + b * b, y_squares);
    }
    auto fields() { return std::tie(ssd, x_squares, y_squares); }
};

template <class V>
struct IdentitySums {
    V products{};
    V squares{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = counted<checked>(a, b, in);
        products = pick(p, products + a * b, products);
        squares = pick(p, squares + (a * a + b * b), squares);
    }
    auto fields() { return std::tie(products, squares); }
};

template <class V>
struct ValuedJaccardSums {
    V smaller_values{};
    V larger_values{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = counted<checked>(a, b, in);
        smaller_values = pick(p, smaller_values + smaller(a, b), smaller_values);
        larger_values = pick(p, larger_values + larger(a, b), larger_values);
    }
    auto fields() { return std::tie(smaller_values, larger_values); }
};

// What makes a value a tie.

struct Positive {
    template <class V>
    Mask<V> operator()(V a) const {
        return a > 0;
    }
};
struct NonZero {
    template <class V>
    Mask<V> operator()(V a) const {
        return a != 0;
    }
};
/// At least 1E-4 from 0.
struct AtLeastTolerance {
    template <class V>
    Mask<V> operator()(V a) const {
        return magnitude(a) >= tolerance;
    }
};

/// The 2 x 2 table of the pairs by a tie in the first value, the second, both or neither.
template <class V, class Present>
struct PresenceTable {
    V both{};
    V first_only{};
    V second_only{};
    V neither{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        add_times<checked>(a, b, V{} + 1, in);
    }
    /// `times` pairs alike, as a table of counts holds them.
    template <bool checked = true>
    void add_times(V a, V b, V times, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = counted<checked>(a, b, in);
        const Mask<V> u = Present{}(a), v = Present{}(b);
        both = pick(pair_sums::both(p, pair_sums::both(u, v)), both + times, both);
        first_only = pick(pair_sums::both(p, pair_sums::both(u, inverse(v))), first_only + times, first_only);
        second_only = pick(pair_sums::both(p, pair_sums::both(inverse(u), v)), second_only + times, second_only);
        neither = pick(pair_sums::both(p, pair_sums::both(inverse(u), inverse(v))), neither + times, neither);
    }
    auto fields() { return std::tie(both, first_only, second_only, neither); }

    /// Among the pairs with a tie in either value, the share with one in both (Jaccard's coefficient); missing
    /// without any.
    double shared_over_present() const { return share_of_both(both + first_only + second_only); }
    /// The same among the pairs with a tie in the first value, and in the second.
    double first_entails_second() const { return share_of_both(both + first_only); }
    double second_entails_first() const { return share_of_both(both + second_only); }
    /// Goodman and Kruskal's gamma of the table; missing where both diagonals are empty.
    double gamma() const {
        const double agree = both * neither, disagree = first_only * second_only;
        return agree + disagree > 0 ? (agree - disagree) / (agree + disagree) : missing;
    }

private:
    double share_of_both(double whole) const { return whole > 0 ? both / whole : missing; }
};

/// The 2 x 2 table of positive against not positive.
template <class V>
using AgreementCounts = PresenceTable<V, Positive>;

template <class V>
struct OverlapSums {
    V products{};
    V x_total{};
    V y_total{};
    V pairs{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = counted<checked>(a, b, in);
        products = pick(p, products + a * b, products);
        x_total = pick(p, x_total + a, x_total);
        y_total = pick(p, y_total + b, y_total);
        pairs = pick(p, pairs + 1, pairs);
    }
    auto fields() { return std::tie(products, x_total, y_total, pairs); }
};

template <class V>
struct LargestMinimum {
    V largest{};
    V pairs{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = counted<checked>(a, b, in);
        largest = pick(p, larger(largest, smaller(a, b)), largest);
        pairs = pick(p, pairs + 1, pairs);
    }
    auto fields() { return std::tie(largest, pairs); }
};

/// The products over the present pairs, and the squares of each profile wherever it is present.
template <class V>
struct MembershipSums {
    V products{};
    V pairs{};
    V x_squares{};
    V y_squares{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = counted<checked>(a, b, in);
        products = pick(p, products + a * b, products);
        pairs = pick(p, pairs + 1, pairs);
        x_squares = pick(counted<checked>(a, in), x_squares + a * a, x_squares);
        y_squares = pick(counted<checked>(b, in), y_squares + b * b, y_squares);
    }
    auto fields() { return std::tie(products, pairs, x_squares, y_squares); }
};

/// Running means and sums of squared deviations of both profiles, and the sum of the products of the deviations, as
/// CoMoments takes them.
template <class V>
struct MomentSums {
    V x_weight{};
    V x_mean{};
    V x_ssq{};
    V y_weight{};
    V y_mean{};
    V y_ssq{};
    V codeviation{};

    template <bool checked = true>
    void add(V a, V b, Mask<V> in = all_positions<V>()) {
        const Mask<V> p = counted<checked>(a, b, in);
        const V dx = a - x_mean, x_w = x_weight + 1, x_m = x_mean + dx / x_w;
        const V dy = b - y_mean, y_w = y_weight + 1, y_m = y_mean + dy / y_w;
        x_weight = pick(p, x_w, x_weight);
        x_mean = pick(p, x_m, x_mean);
        x_ssq = pick(p, x_ssq + (a - x_m) * dx, x_ssq);
        y_weight = pick(p, y_w, y_weight);
        y_mean = pick(p, y_m, y_mean);
        y_ssq = pick(p, y_ssq + (b - y_m) * dy, y_ssq);
        codeviation = pick(p, codeviation + dx * (b - y_m), codeviation);
    }
    auto fields() { return std::tie(x_weight, x_mean, x_ssq, y_weight, y_mean, y_ssq, codeviation); }
};

/// The sums for the product-moment correlation of the values measured from the first pair: those of whole numbers are
/// exact, so that arrangements of the same values tie. For single pairs only.
struct OriginSums {
    double pairs = 0;
    double x_origin = 0;
    double y_origin = 0;
    double x_total = 0;
    double y_total = 0;
    double x_squares = 0;
    double y_squares = 0;
    double products = 0;

    template <bool checked = true>
    void add(double a, double b, bool in = true) {
        if (!counted<checked>(a, b, in)) return;
        if (pairs++ == 0) {
            x_origin = a;
            y_origin = b;
        }
        const double dx = a - x_origin, dy = b - y_origin;
        x_total += dx;
        y_total += dy;
        x_squares += dx * dx;
        y_squares += dy * dy;
        products += dx * dy;
    }

    /// Missing without a pair or where a variance is below 1E-7.
    double correlation() const {
        if (pairs == 0) return missing;
        const double n = pairs;
        const double vx = (n * x_squares - x_total * x_total) / (n * n);
        const double vy = (n * y_squares - y_total * y_total) / (n * n);
        return vx < negligible || vy < negligible ? missing
                                                  : (n * products - x_total * y_total) / (n * n) / std::sqrt(vx * vy);
    }
};

/// The sums of one pair of profiles over all their positions.
template <class Sums, class T>
Sums sums_of(std::span<const T> x, std::span<const T> y) {
    if (!x.empty()) check_index(std::ssize(x), std::ssize(y));
    Sums sums;
    for (std::size_t k = 0; k < x.size(); ++k) sums.add(static_cast<double>(x[k]), static_cast<double>(y[k]));
    return sums;
}

/// Lane l of the pairs' sums.
template <template <class> class Sums>
Sums<double> lane_of(Sums<Lanes>& lanes, int l) {
    Sums<double> one;
    auto from = lanes.fields();
    auto to = one.fields();
    [&]<std::size_t... field>(std::index_sequence<field...>) {
        ((std::get<field>(to) = std::get<field>(from)[l]), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(from)>>{});
    return one;
}

}  // namespace kovalt::pair_sums
