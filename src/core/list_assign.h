#pragma once

#include <ranges>

#include "core/value_index.h"
#include "core/vector_edits.h"

namespace kovalt {

/// What a list keeps when a source list is assigned to it.
enum class ListAssignOp {
    laCopy,        ///< the source
    laAnd,         ///< its values that are in the source
    laOr,          ///< its values, then the source's new ones, each once
    laXor,         ///< its values that are not in the source, then the source's that it lacked
    laSrcUnique,   ///< its values that are not in the source
    laDestUnique,  ///< the source's values that it lacked, last first
};

/// Set operations on lists, in linear time.
template <class T>
void Assign(tvec<T>& list, const tvec<T>& source, ListAssignOp op) {
    ValueIndex<T> own(list);
    const ValueIndex<T> other(source);
    const auto in_source = [&](const T& x) { return other.contains(x); };
    auto lacking = other.values() | std::views::filter([&](const T& x) { return !own.contains(x); });

    switch (op) {
        case ListAssignOp::laCopy: list = source; break;
        case ListAssignOp::laAnd: delete_if(list, std::not_fn(in_source)); break;
        case ListAssignOp::laOr:
            for (const T& x : source) own.appendifnew(x);
            list = own.values();
            break;
        case ListAssignOp::laXor:
            delete_if(list, in_source);
            for (const T& x : lacking) list.append(x);
            break;
        case ListAssignOp::laSrcUnique: delete_if(list, in_source); break;
        case ListAssignOp::laDestUnique:
            list.clear();
            for (const T& x : lacking | std::views::reverse) list.append(x);
            break;
    }
}

/// The distinct values of a, then those that b adds.
template <class T>
[[nodiscard]] tvec<T> getunion(const tvec<T>& a, const tvec<T>& b) {
    ValueIndex<T> distinct;
    for (const T& x : a) distinct.appendifnew(x);
    for (const T& x : b) distinct.appendifnew(x);
    return distinct.values();
}

}  // namespace kovalt
