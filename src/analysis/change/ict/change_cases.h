#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/matrix3.h"
#include "graph/graph.h"

namespace kovalt {

// The cases of the individual change tendencies model: for one ego and a run of transitions between consecutive
// slices of a network, one case per transition and alter, whose dependent value says whether the modelled tie formed,
// dissolved or changed, and whose variables describe the earlier slice.

enum class TieProcess { formation, dissolution, change };
/// Ties from the alters to ego, or from ego to the alters.
enum class ModelledTies { incoming, outgoing };

/// In the order of change_variable_labels.
enum class ChangeVariable {
    intercept,
    reciprocity,
    structural_holes,
    k_reach,
    high_indegree_alters,
    high_outdegree_alters,
    transitivity,
    cycles,
    categorical_homophily,
    friend_of_friends,
    status_seeking,
    status_difference,
    simmelian_ties,
    betweenness,
    status_of_alters,
};

inline constexpr std::array<std::string_view, 15> change_variable_labels{
    "(intercept)",           "Reciprocity",           "Structural holes",     "k-Reach",
    "High indegree alters",  "High outdegree alters", "Transitivity (1/0)",   "Cycles (1,0)",
    "Categorical homophily", "Friend of friends",     "Status seeking (1/0)", "Status difference",
    "Simmelian ties (1/0)",  "Betweenness",           "Status of alters"};

struct ChangeCaseOptions {
    TieProcess process = TieProcess::formation;
    ModelledTies ties = ModelledTies::outgoing;
    /// Of the k-reach variable.
    int k = 2;
    /// A kept tie counts as no formation and a kept non-tie as no dissolution, instead of being left out.
    bool count_non_changes = false;
    /// The columns of the case table.
    std::vector<ChangeVariable> variables;
};

/// One ego's cases: row (t - first) x n + j for alter j of transition t -> t + 1. Ego's own rows stay missing.
struct ChangeCaseTable {
    tevec dv;
    tsmat variables;

    /// Whether the dependent value or a variable of the row is missing.
    bool incomplete(int row) const;
};

class ChangeCases {
public:
    /// The slices of `network` are n x n, in time order. An attribute has one value for each node.
    ChangeCases(const tsmat3& network, std::optional<tsvec> attribute, ChangeCaseOptions options);
    /// The network must outlive this object.
    ChangeCases(tsmat3&&, std::optional<tsvec>, ChangeCaseOptions) = delete;

    int n() const { return n_; }
    int slices() const { return slices_; }

    /// The cases of transitions first .. last, each from slice t to t + 1.
    ChangeCaseTable cases(int ego, int first, int last) const;

private:
    bool is_tie(int t, int i, int j) const;
    bool either_way(int t, int i, int j) const { return is_tie(t, i, j) || is_tie(t, j, i); }
    /// The modelled tie between ego and alter.
    bool tied(int t, int ego, int alter) const;
    double dependent(int t, int u, int v) const;
    double base_quantity(ChangeVariable variable, int t, int ego, int i) const;
    double arc_change(ChangeVariable variable, int t, int ego, int i, double before) const;
    int reach_with(int t, int ego, int alter, bool arc) const;

    const tsmat3& network_;
    std::optional<tsvec> attribute_;
    ChangeCaseOptions options_;
    int n_;
    int slices_;
    /// One for each slice: the present, positive cells.
    std::vector<Graph> graphs_;
    std::vector<tivec> indegrees_, outdegrees_;
};

/// The mean variable of the changed cases minus that of the others, column by column over the cases where both the
/// value and the dependent value are present; missing for a column without cases of either kind.
tdvec average_points(const ChangeCaseTable& table);

/// One ego's least-squares fit over its complete cases.
struct ChangeRegression {
    int cases = 0;
    double changes = 0;
    /// Missing when there are fewer than two cases or the dependent value does not vary.
    double rsquare = missing;
    tevec coefficients;
    tevec standardized;
};

ChangeRegression regress_changes(const ChangeCaseTable& table);

}  // namespace kovalt
