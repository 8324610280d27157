#pragma once

#include <string>
#include <unordered_map>

#include "core/vector.h"
#include "platform/error.h"

namespace kovalt {

/// A list of values that finds each in constant time. Use it wherever `lookup` or `appendifnew` would stand in a
/// loop. Texts are compared exactly.
template <class T>
class ValueIndex {
public:
    ValueIndex() = default;
    explicit ValueIndex(const tvec<T>& values) {
        position_.reserve(values.size());
        for (const T& value : values) position_.try_emplace(value, values_.append(value));
    }

    const tvec<T>& values() const { return values_; }
    int n() const { return values_.n(); }
    bool has_duplicates() const { return position_.size() != values_.size(); }

    /// The first position holding the value; 0 if none does.
    int lookup(const T& value) const {
        const auto found = position_.find(value);
        return found == position_.end() ? 0 : found->second;
    }
    bool contains(const T& value) const { return position_.contains(value); }

    /// The value's position, a new last one if it had none.
    int appendifnew(const T& value) {
        const auto [entry, is_new] = position_.try_emplace(value, n() + 1);
        if (is_new) values_.append(value);
        return entry->second;
    }

private:
    tvec<T> values_;
    std::unordered_map<T, int> position_;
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
