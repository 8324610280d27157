#pragma once

#include "core/cell_conversion.h"
#include "core/vector.h"

namespace kovalt {

/// Stores at position j, lengthening the vector with zeros or empty texts if it is shorter.
template <class T>
void safesetvalue(tvec<T>& v, int j, std::type_identity_t<T> value) {
    while (v.n() < j) v.append(T{});
    v.at(j) = std::move(value);
}

/// Adds at position j, lengthening the vector with zeros if it is shorter.
template <class T>
void AllocateAndAdd(tvec<T>& v, int j, std::type_identity_t<T> value) {
    safesetvalue(v, j, j <= v.n() ? v.at(j) + value : value);
}

/// The value takes position k, which lies in 1..n + 1.
template <class T>
void insertbefore(tvec<T>& v, int k, std::type_identity_t<T> value) {
    check_index(k, v.n() + 1);
    v.append(std::move(value));
    std::rotate(v.begin() + (k - 1), v.end() - 1, v.end());
}

/// Removes position j; nothing if there is none.
template <class T>
void DeleteJth(tvec<T>& v, int j) {
    if (j < 1 || j > v.n()) return;
    std::move(v.begin() + j, v.end(), v.begin() + (j - 1));
    v.shorten(v.n() - 1);
}

/// Removes the values that satisfy the predicate; the others keep their order.
template <class T, class Predicate>
void delete_if(tvec<T>& v, Predicate unwanted) {
    v.shorten(static_cast<int>(std::remove_if(v.begin(), v.end(), unwanted) - v.begin()));
}

/// Removes every occurrence.
template <class T>
void iDeletevalue(tvec<T>& v, std::type_identity_t<T> value) {
    delete_if(v, [&](const T& x) { return x == value; });
}

/// Removes the first occurrence and returns its position; 0 if there is none.
template <class T>
int FindAndRemove(tvec<T>& v, const std::type_identity_t<T>& value) {
    const int position = v.lookup(value);
    DeleteJth(v, position);
    return position;
}

/// The values at the given positions. Throws Error for a position outside the vector.
template <class T>
[[nodiscard]] tvec<T> copydsl(const tvec<T>& v, const tivec& positions) {
    tvec<T> chosen(positions.n());
    std::ranges::transform(positions, chosen.begin(), [&](int j) { return v.at(j); });
    return chosen;
}

/// The numbers as a vector of another cell type, missing ones still missing: `to_vector<float>(degrees)`.
template <class T, Numbers Values>
[[nodiscard]] tvec<T> to_vector(const Values& values) {
    tvec<T> v(static_cast<int>(std::ranges::size(values)));
    std::ranges::transform(values, v.begin(), convert_cell<T, std::ranges::range_value_t<const Values>>);
    return v;
}

/// False if a vector is absent, or both are empty, or they have one length and disagree. Vectors of different
/// lengths are not compared and give true: callers then match by label rather than by position.
template <class T>
bool sameness(const tvec<T>& a, const tvec<T>& b) {
    if (!a.hasval() || !b.hasval() || (a.isempty() && b.isempty())) return false;
    return a.n() != b.n() || a == b;
}

}  // namespace kovalt
