#pragma once

#include "core/matrix.h"
#include "numeric/statistics/frequencies.h"

namespace kovalt {

// `distances` holds the numbers of edges between n nodes, and n for a pair without a path.

struct DistanceSummary {
    /// Over the ordered pairs that have a path, as is the average, which is missing without one.
    tifreq frequencies;
    double average;
    bool connected;
    /// The mean of the reciprocal distances, a pair without a path counting as 0; missing without pairs.
    double compactness;
};

[[nodiscard]] DistanceSummary summarize_distances(const timat& distances);

/// What becomes of a distance d.
enum class NearnessTransform {
    none,
    /// (n - 1) / d
    multiplicative,
    /// n - d
    additive,
    /// 1 - (d - 1) / (n - 1)
    linear,
    /// The attenuation factor to the power d.
    exponential,
    /// 1 minus the number of other nodes within d, as a share of the nodes reached (the source among them).
    frequency_decay,
};

/// The diagonal is 0 under the first two transformations. Otherwise it is missing, like a pair without a path, except
/// that frequency decay gives every cell a value.
[[nodiscard]] tsmat transform_distances(const timat& distances, NearnessTransform transform, double attenuation);

}  // namespace kovalt
