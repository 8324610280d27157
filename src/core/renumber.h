#pragma once

#include <string>

#include "core/labels.h"
#include "core/sorting.h"
#include "core/value_index.h"

namespace kovalt {

/// Values replaced by the codes 1..k(), with what each code stands for: a partition, and a frequency table.
template <class T>
struct Renumbering {
    /// For each position.
    tivec codes;
    /// For each code.
    tvec<T> values;
    tivec counts;

    int k() const { return values.n(); }
};

/// The value that each code stands for, written out: labels for the rows or columns of a table by groups.
[[nodiscard]] inline tstrvec value_labels(const Renumbering<int>& renumbering) {
    tstrvec labels;
    for (const int value : renumbering.values) labels.append(std::to_string(value));
    return labels;
}

/// Codes in the order of first appearance.
template <class T>
[[nodiscard]] Renumbering<T> simplerenumber(const tvec<T>& v) {
    ValueIndex<T> distinct;
    tivec codes(v.n());
    std::ranges::transform(v, codes.begin(), [&](const T& x) { return distinct.appendifnew(x); });
    tivec counts(distinct.n());
    for (const int code : codes) ++counts[code];
    return {std::move(codes), distinct.values(), std::move(counts)};
}

/// Codes in the ascending order of the values.
template <class T>
[[nodiscard]] Renumbering<T> renumber(const tvec<T>& v) {
    const Renumbering<T> met = simplerenumber(v);
    const tivec ascending = sort_order(met.values);
    tivec rank(met.k());
    for (int code = 1; code <= met.k(); ++code) rank[ascending[code]] = code;
    return {copydsl(rank, met.codes), copydsl(met.values, ascending), copydsl(met.counts, ascending)};
}

/// Codes in the order of first appearance, all values that occur only once sharing a code under the first of them.
template <class T>
[[nodiscard]] Renumbering<T> renumberandcombine(const tvec<T>& v) {
    const Renumbering<T> met = simplerenumber(v);
    const int first_singleton = met.counts.lookup(1);
    tvec<T> combined = v;
    for (int i = 1; i <= v.n(); ++i) {
        if (met.counts[met.codes[i]] == 1) combined[i] = met.values[first_singleton];
    }
    return simplerenumber(combined);
}

template <class T>
int numdistinct(const tvec<T>& v) {
    return simplerenumber(v).k();
}

/// How often each of the listed values occurs in v.
template <class T>
[[nodiscard]] tivec updatefrequencies(const tvec<T>& v, const tvec<T>& listed) {
    const ValueIndex<T> index(listed);
    tivec counts(listed.n());
    for (const T& x : v) {
        if (const int position = index.lookup(x)) ++counts[position];
    }
    return counts;
}

}  // namespace kovalt
