#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "base/index_check.h"
#include "base/values.h"

namespace kovalt {

/// The storage under every vector: values at positions 1..n(). It is a contiguous range, so the standard algorithms
/// apply and it converts to a std::span (whose indices start at 0).
///
/// The capacity (getallocn) is what callers asked for and may exceed n(); the memory behind it grows geometrically.
template <class T>
class tvec {
public:
    using value_type = T;

    tvec() = default;
    explicit tvec(int n, const T& value = T{}) : cell_(std::max(n, 0), value), n_(std::max(n, 0)) {}
    tvec(std::initializer_list<T> values) : tvec(std::vector<T>(values)) {}
    explicit tvec(std::vector<T> values) : cell_(std::move(values)), n_(static_cast<int>(cell_.size())) {}

    tvec(const tvec&) = default;
    tvec& operator=(const tvec&) = default;
    tvec(tvec&& other) noexcept : cell_(std::move(other.cell_)), n_(std::exchange(other.n_, 0)) {}
    tvec& operator=(tvec&& other) noexcept {
        cell_ = std::exchange(other.cell_, {});
        n_ = std::exchange(other.n_, 0);
        return *this;
    }

    int n() const { return n_; }
    bool isempty() const { return n_ == 0; }
    /// Whether there is storage. A label vector or selection list without any stands for 1, 2, 3, ...
    bool hasval() const { return !cell_.empty(); }
    /// The capacity; -1 without storage.
    int getallocn() const { return hasval() ? static_cast<int>(cell_.size()) : -1; }

    T& operator[](int j) { return cell_[asserted_offset(j)]; }
    const T& operator[](int j) const { return cell_[asserted_offset(j)]; }
    /// Throws Error for a position outside 1..n().
    T& at(int j) { return cell_[checked_offset(j)]; }
    const T& at(int j) const { return cell_[checked_offset(j)]; }

    T* data() { return cell_.data(); }
    const T* data() const { return cell_.data(); }
    T* begin() { return data(); }
    const T* begin() const { return data(); }
    T* end() { return data() + n_; }
    const T* end() const { return data() + n_; }
    std::size_t size() const { return static_cast<std::size_t>(n_); }

    /// Sets the capacity, keeping the values that fit.
    void allocate(int capacity) {
        cell_.resize(std::max(capacity, 0));
        n_ = std::min(n_, std::max(capacity, 0));
    }
    /// n() zeros.
    void allocsize(int n) { *this = tvec(n); }
    /// Sets n() and the capacity, keeping the values that fit; new values are zero.
    void reallocsize(int n) {
        cell_.resize(n_);
        allocate(n);
        n_ = std::max(n, 0);
    }
    /// Drops the values after the first n; the storage stays.
    void shorten(int n) { n_ = std::clamp(n, 0, n_); }
    /// No values; the storage stays.
    void clear() { n_ = 0; }
    void dealloc() { *this = tvec(); }

    /// Returns the new value's position.
    int append(T value) {
        if (std::cmp_equal(n_, cell_.size())) {
            cell_.push_back(std::move(value));
        } else {
            cell_[n_] = std::move(value);
        }
        return ++n_;
    }

    /// The first position holding the value; 0 if none does.
    int lookup(const T& value) const { return position_of(std::find(begin(), end(), value)); }
    /// The same for a value that satisfies the predicate.
    template <class Predicate>
    int lookup_if(Predicate holds) const {
        return position_of(std::find_if(begin(), end(), holds));
    }
    bool contains(const T& value) const { return lookup(value) != 0; }
    int appendifnew(const T& value) {
        const int position = lookup(value);
        return position != 0 ? position : append(value);
    }

    void fill(const T& value) { std::fill(begin(), end(), value); }
    void swap(int i, int j) { std::swap((*this)[i], (*this)[j]); }

    friend bool operator==(const tvec& a, const tvec& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

private:
    int asserted_offset(int j) const {
        assert_index(j, n_);
        return j - 1;
    }
    int checked_offset(int j) const {
        check_index(j, n_);
        return j - 1;
    }
    int position_of(const T* found) const { return found == end() ? 0 : static_cast<int>(found - begin()) + 1; }

    std::vector<T> cell_;
    int n_ = 0;
};

using tivec = tvec<int>;
using tsvec = tvec<float>;
using tdvec = tvec<double>;
using tevec = tvec<double>;
using tbvec = tvec<std::uint8_t>;

/// 1, 2, ..., n.
inline tivec one2n(int n) {
    tivec positions(n);
    for (int i = 1; i <= n; ++i) positions[i] = i;
    return positions;
}

}  // namespace kovalt
