#pragma once

#include <string>

#include "core/vector.h"

namespace kovalt {

/// Texts, mostly the labels of one dimension of a matrix.
class tstrvec : public tvec<std::string> {
public:
    using tvec::tvec;
    tstrvec(tvec<std::string> texts) : tvec(std::move(texts)) {}

    /// The stored text, even an empty one; for a position without any, the default label.
    std::string labelget(int j) const {
        if (j >= 1 && j <= n()) return (*this)[j];
        return returnblank ? std::string() : prefix + std::to_string(j);
    }

    /// The labels of the given positions; none if there are none to choose from.
    tstrvec subset(const tivec& positions) const {
        tstrvec chosen;
        chosen.prefix = prefix;
        chosen.returnblank = returnblank;
        if (!hasval()) return chosen;
        for (const int position : positions) chosen.append(labelget(position));
        return chosen;
    }

    /// A default label is this followed by the position ...
    std::string prefix;
    /// ... or empty.
    bool returnblank = false;
};

}  // namespace kovalt
