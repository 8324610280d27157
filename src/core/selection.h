#pragma once

#include "core/vector.h"

namespace kovalt {

/// A selection list: chosen rows, columns or matrices, in order, repeats allowed. Without storage it selects all, and
/// so does a list to which nothing was ever appended: where a choice may come out empty, hand it to submatrix instead.
class tdsl : public tivec {
public:
    using tivec::tivec;
    tdsl(tivec positions) : tivec(std::move(positions)) {}
    explicit tdsl(int) = delete;

    /// Selects 1..n.
    void allocsize(int n) { *this = one2n(n); }

    /// The positions selected in a dimension of the given size. Throws Error if one lies outside it.
    tivec positions(int size) const {
        if (!hasval()) return one2n(size);
        for (const int position : *this) check_index(position, size);
        return *this;
    }
};

}  // namespace kovalt
