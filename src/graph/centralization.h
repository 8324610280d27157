#pragma once

#include "core/vector_math.h"

namespace kovalt {

/// How far the scores fall short of the largest, in total: the numerator of every centralization index. Missing scores
/// take no part.
template <class T>
double shortfall_from_largest(const tvec<T>& scores) {
    const double largest = getstats(scores).max;
    double shortfall = 0;
    for (const T score : scores) {
        if (!is_missing(score)) shortfall += largest - score;
    }
    return shortfall;
}

}  // namespace kovalt
