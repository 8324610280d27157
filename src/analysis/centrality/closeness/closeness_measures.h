#pragma once

#include <optional>

#include "graph/closeness.h"

namespace kovalt {

// The outputs are in the order of the form's lists.

enum class HaldenScore { sum, average, others_over_sum };
enum class ValenteScore { average, average_over_diameter };
enum class ReciprocalScore { sum, average };

struct ClosenessOptions {
    /// Without a rule, the nodes that cannot be reached are left out.
    std::optional<UndefinedDistance> halden_undefined = UndefinedDistance::maximum_plus_one;
    HaldenScore halden = HaldenScore::others_over_sum;
    ValenteScore valente = ValenteScore::average_over_diameter;
    /// Without a rule, they add 0.
    std::optional<UndefinedDistance> reciprocal_undefined;
    ReciprocalScore reciprocal = ReciprocalScore::average;
};

struct ClosenessScores {
    tsvec halden;
    /// From the distances subtracted from the diameter plus 1. An unconnected network has the diameter n.
    tsvec valente;
    tsvec reciprocal;
};

/// From the distances from each node; for those to each node, pass the reversed graph. Needs no distance matrix.
[[nodiscard]] ClosenessScores closeness_measures(const Graph& graph, const ClosenessOptions& options = {});

}  // namespace kovalt
