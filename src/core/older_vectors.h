#pragma once

#include <string_view>

#include "core/labels.h"
#include "core/queue.h"
#include "core/selection.h"
#include "core/sorting.h"

// The vectors of the older generation are the newer ones, with a few operations of their own.

namespace kovalt {

using sivector = tivec;
using dslvector = tdsl;
using bvector = tbvec;
using blvector = tbvec;
using svector = tsvec;
using evector = tevec;
using lvector = tstrvec;
using strvector = tstrvec;
using iqueue = tiqueue;
using istack = tistack;

/// Sets the capacity like allocate, but all values become zero.
template <class T>
void alloc(tvec<T>& v, int capacity) {
    v.fill(T{});
    v.reallocsize(v.n());
    v.allocate(capacity);
}

/// A list without storage becomes 1..n.
inline void setdefaultvalues(dslvector& list, int n) {
    if (!list.hasval()) list.allocsize(n);
}

/// Replaces each value by its dense rank, from 1, values within 1E-7 sharing one. Returns the highest rank.
template <class T>
int rank(tvec<T>& v, Order order = Order::ascending) {
    int ranks = 0;
    double distinct = 0;
    for (const int j : sort_order(v, order)) {
        if (ranks == 0 || std::abs(v[j] - distinct) >= 1e-7) {
            ++ranks;
            distinct = v[j];
        }
        v[j] = static_cast<T>(ranks);
    }
    return ranks;
}

/// The first position in low..high (0: the end) of the largest value that is not missing; 0 if there is none.
int largest(const svector& v, int low = 1, int high = 0);
int smallest(const svector& v, int low = 1, int high = 0);

/// Gives the values that are not missing a mean and a population deviation. False if they have no spread; they are then
/// only shifted.
bool standardize(svector& v, double mean, double deviation);

/// Drops labels that are just their positions. Other labels that are all whole numbers get an "N" in front.
void removenumericlabels(lvector& labels);

/// A label from each line that is not blank, without tabs and leading blanks.
[[nodiscard]] lvector readtextfile(std::string_view path);

}  // namespace kovalt
