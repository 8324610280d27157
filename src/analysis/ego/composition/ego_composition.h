#pragma once

#include <optional>

#include "core/matrix.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

// What an ego's alters are like. The network has been shaped by ApplyEgoNetworkDefinition: the alters of ego i are the
// nodes j other than i whose cell (i, j) is present and above 0, that cell being the tie's strength. Alters whose
// attribute value is missing are left out.

struct ContinuousComposition {
    bool weighted = true;
    /// Leave out alters more than this many standard deviations above, or below, the mean of the ego's alters.
    std::optional<double> above, below;
    /// Whether an alter must pass both filters, or one.
    bool both = false;
};

/// Avg, Sum, Min, Max, StdDev and Num of the alters' values, and WtdNum, the sum of the weights, if weighted, for each
/// row of the network's cells that are not zero. The mean and the deviations are weighted by the tie strengths if so
/// asked, the sum never. An ego without alters has the first five missing. Where every alter of an ego has one value,
/// each passes the filters. The rows are not labelled. O(n + the cells).
tsmat continuous_composition(const SparseRows& network, const tsvec& attribute, const ContinuousComposition& options);

struct CategoricalComposition {
    /// "Frequencies": the categories of all nodes, in text order, with Freq and Prop.
    tsmat categories;
    /// For each ego: its own value, "f" and "p" and each category with the tie strengths of its alters in that category
    /// and their shares, Heterogeneity and IQV. Shares, heterogeneity and IQV are missing without a positive total.
    tsmat composition;
};

/// O(cells + n x categories).
CategoricalComposition categorical_composition(const tsmat& network, const tsvec& attribute);

}  // namespace kovalt
