#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

enum class DegreeModel { asymmetric, symmetric };

/// How much of all degree lies with few nodes.
struct DegreeConcentration {
    /// The sum of the squared shares.
    double sum_of_squares;
    /// The same on a scale from 0, for equal shares, to 1.
    double normalized;
};

struct OlderDegrees {
    /// Raw and in percent of the most that a node could have, under their column labels. The symmetric model adds each
    /// node's share of all degree.
    tsmat table;
    /// The tie that counts as full strength; 1 if none is positive.
    double largest_tie;
    /// As proportions: one for the symmetric model, else out and in.
    std::vector<double> centralizations;
};

/// Of a square network. Missing cells add nothing; the symmetric model takes the larger tie of each pair.
[[nodiscard]] OlderDegrees older_degrees(tsmat network, DegreeModel model, Diagonal diagonal);

/// From the shares of the symmetric model.
[[nodiscard]] DegreeConcentration degree_concentration(const OlderDegrees& degrees);

}  // namespace kovalt
