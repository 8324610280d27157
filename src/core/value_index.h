#pragma once

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "core/vector.h"
#include "platform/error.h"

namespace kovalt {

/// A list of values that finds each in constant time. Use it wherever `lookup` or `appendifnew` would stand in a
/// loop. Texts are compared exactly.
template <class T>
class ValueIndex {
public:
    ValueIndex() : ValueIndex(tvec<T>()) {}
    explicit ValueIndex(tvec<T> values) : values_(std::move(values)) { rebuild(); }

    const tvec<T>& values() const { return values_; }
    int n() const { return values_.n(); }
    bool has_duplicates() const { return std::ranges::count(slots_, 0) + n() != std::ssize(slots_); }

    /// The first position holding the value; 0 if none does.
    int lookup(const T& value) const { return slots_[slot_of(value)]; }
    bool contains(const T& value) const { return lookup(value) != 0; }

    /// The value's position, a new last one if it had none.
    int appendifnew(const T& value) {
        int& position = slots_[slot_of(value)];
        if (position != 0) return position;
        position = values_.append(value);
        if (2 * values_.size() > slots_.size()) rebuild();
        return n();
    }

private:
    /// The slot that holds the value's position, or the free one where it belongs: multiplicative hashing by the
    /// golden ratio with linear probing (The Art of Computer Programming, volume 3, section 6.4).
    std::size_t slot_of(const T& value) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = std::hash<T>()(value) * 0x9E3779B97F4A7C15u >> std::countl_zero(mask);
        while (slots_[slot] != 0 && values_[slots_[slot]] != value) slot = (slot + 1) & mask;
        return slot;
    }

    void rebuild() {
        slots_.assign(std::bit_ceil(2 * values_.size() + 2), 0);
        for (int position = n(); position >= 1; --position) slots_[slot_of(values_[position])] = position;
    }

    tvec<T> values_;
    /// Positions in values_, 0 where free. Their number is a power of two, and at least half are free.
    std::vector<int> slots_;
};

using LabelIndex = ValueIndex<std::string>;

/// The index of values that must all differ. Throws Error "Duplicates not allowed" if they do not.
template <class T>
[[nodiscard]] ValueIndex<T> hashset(const tvec<T>& values) {
    ValueIndex<T> index(values);
    if (index.has_duplicates()) throw Error("Duplicates not allowed");
    return index;
}

}  // namespace kovalt
