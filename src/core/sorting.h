#pragma once

#include <functional>

#include "base/shell_sort.h"
#include "core/vector_edits.h"

namespace kovalt {

// Every sort here is the one Shell sort, so equal keys come out in the same order from all of them.

/// Sorts a list of positions by the keys at those positions.
template <class T, class Less = std::less<>>
void sortby(tivec& positions, const tvec<T>& keys, Order order = Order::ascending, Less less = {}) {
    const auto precedes = [&](int i, int j) {
        const T& a = keys[positions[i]];
        const T& b = keys[positions[j]];
        return order == Order::ascending ? less(a, b) : less(b, a);
    };
    shell_sort(positions.n(), precedes, [&](int i, int j) { positions.swap(i, j); });
}

/// The positions of the keys in sorted order: keys[result[1]] comes first.
template <class T, class Less = std::less<>>
[[nodiscard]] tivec sort_order(const tvec<T>& keys, Order order = Order::ascending, Less less = {}) {
    tivec positions = one2n(keys.n());
    sortby(positions, keys, order, less);
    return positions;
}

/// Sorts the keys, making the same exchanges in each companion vector.
template <class T, class... Companion>
void sort(tvec<T>& keys, Order order = Order::ascending, tvec<Companion>&... companions) {
    if (!keys.isempty()) (check_index(keys.n(), companions.n()), ...);
    const auto precedes = [&](int i, int j) {
        return order == Order::ascending ? keys[i] < keys[j] : keys[j] < keys[i];
    };
    shell_sort(keys.n(), precedes, [&](int i, int j) {
        keys.swap(i, j);
        (companions.swap(i, j), ...);
    });
}

/// Where a value stands, or belongs, in an ascending vector.
struct SortedPlace {
    int position;
    bool found;
};

template <class T>
SortedPlace sortedlookup(const tvec<T>& ascending, const std::type_identity_t<T>& value) {
    const T* place = std::lower_bound(ascending.begin(), ascending.end(), value);
    return {static_cast<int>(place - ascending.begin()) + 1, place != ascending.end() && *place == value};
}

/// Inserts the value before any equal ones and returns its position.
template <class T>
int sortedappend(tvec<T>& ascending, std::type_identity_t<T> value) {
    const int position = sortedlookup(ascending, value).position;
    insertbefore(ascending, position, std::move(value));
    return position;
}

/// Inserts the value unless it is found.
template <class T>
SortedPlace sortedappendifnew(tvec<T>& ascending, std::type_identity_t<T> value) {
    const SortedPlace place = sortedlookup(ascending, value);
    if (!place.found) insertbefore(ascending, place.position, std::move(value));
    return place;
}

}  // namespace kovalt
