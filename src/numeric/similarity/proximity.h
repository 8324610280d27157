#pragma once

namespace kovalt {

/// What the cells of a matrix measure. Databases store the ordinal.
enum class Proximity {
    /// Larger is closer.
    similarity,
    dissimilarity,
};

}  // namespace kovalt
