#pragma once

#include <functional>

#include "base/statistics.h"
#include "core/cell_conversion.h"
#include "core/vector.h"

namespace kovalt {

// Unless a routine says otherwise, missing values take no part and stay as they are.

template <Numbers Values>
double getsum(const Values& values) {
    double sum = 0;
    for (const auto x : values) sum += zero_if_missing(as_real(x));
    return sum;
}

template <class T>
tstatsrec getstats(const tvec<T>& v) {
    return statistics_of(v | std::views::transform(as_real<T>));
}

/// The sum of the values at the given positions, missing ones too.
template <class T>
double Sum(const tivec& positions, const tvec<T>& values) {
    double sum = 0;
    for (const int j : positions) sum += values.at(j);
    return sum;
}

/// The first position in low..high whose value none there beats; 0 if there is no value.
template <class T, class Beats>
int index_of_best(const tvec<T>& v, int low, int high, Beats beats) {
    int best = 0;
    for (int j = low; j <= high; ++j) {
        if (is_valid_case(as_real(v.at(j))) && (best == 0 || beats(v[j], v[best]))) best = j;
    }
    return best;
}

/// The first of equals; 1 if there is no value.
template <class T>
int indexoflargest(const tvec<T>& v) {
    return std::max(index_of_best(v, 1, v.n(), std::greater()), 1);
}

template <class T>
int indexofsmallest(const tvec<T>& v) {
    return std::max(index_of_best(v, 1, v.n(), std::less()), 1);
}

template <class T>
int negcount(const tvec<T>& v) {
    return static_cast<int>(std::ranges::count_if(v, [](T x) { return x < 0; }));
}

/// More than half of the positions hold a negative value.
template <class T>
bool mostlynegative(const tvec<T>& v) {
    return negcount(v) > v.n() / 2;
}

/// Each value x becomes change(x).
template <class T, class Change>
void change_values(tvec<T>& v, Change change) {
    for (T& x : v) {
        if (!is_missing(x)) x = to_cell<T>(change(static_cast<double>(x)));
    }
}

/// Makes every value missing.
template <class T>
void nafill(tvec<T>& v) {
    v.fill(missing_as<T>);
}

/// Gives the missing positions a value.
template <class T>
void recodena(tvec<T>& v, double value) {
    for (T& x : v) {
        if (is_missing(x)) x = to_cell<T>(value);
    }
}

/// Turns the scale round: the smallest value becomes the largest.
template <class T>
void reversevalues(tvec<T>& v) {
    const tstatsrec range = getstats(v);
    change_values(v, [&](double x) { return range.max - x + range.min; });
}

/// Negates a mostly negative vector.
template <class T>
void positivize(tvec<T>& v) {
    if (mostlynegative(v)) change_values(v, std::negate());
}

/// Divides by the largest value, if that is positive.
template <std::floating_point T>
void max1(tvec<T>& v) {
    const double largest = getstats(v).max;
    if (largest > 0) change_values(v, [&](double x) { return x / largest; });
}

/// Scales to the given Euclidean length, unless the present one is `negligible` or less.
template <std::floating_point T>
void normalize(tvec<T>& v, double length = 1, double negligible = 0) {
    const double norm = getstats(v).nrm;
    if (norm > negligible) change_values(v, [&](double x) { return length * x / norm; });
}

inline void norm2unitlength(tevec& v) { normalize(v, 1, 1e-9); }

}  // namespace kovalt
