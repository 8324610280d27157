#pragma once

#include <vector>

#include "core/matrix.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

// The structural-hole measures of one ego at a time ("Structural Holes: The Social Structure of Competition", 1992,
// chapter 2). The tie of a pair is the sum of its two cells; missing cells count as 0, and the diagonal not at all.

/// What the matrix is. The models measure alike unless there are negative ties.
enum class HolesModel {
    /// Only a positive total gives a node proportional strengths, and only those with a positive one constrain it.
    whole_network,
    /// The network of the one ego: any total but 0 will do, and every other node constrains it.
    ego_network,
};

struct EgoHoles {
    struct Alter {
        int node;
        double redundancy;
        double constraint;
        /// What ego invests in the alter, directly and through others: the constraint before it is squared.
        double investment;
    };

    /// The number of positive ties.
    int degree = 0;
    double effectivesize = 0;
    /// 0 without alters.
    double efficiency = 0;
    double constraint = 0;
    /// 1 for a single alter; missing without any, or without constraint.
    double hierarchy = missing;
    /// The part of the constraint that comes through other alters, before it is squared.
    double indirect = 0;
    std::vector<Alter> alters;
};

class HoleMeasures {
public:
    /// Of a square matrix. O(cells).
    HoleMeasures(const tsmat& z, HolesModel model);
    /// The same of its stored cells. O(n + those cells).
    HoleMeasures(const SparseRows& z, HolesModel model);

    /// O(the ties of ego's neighbours).
    [[nodiscard]] EgoHoles of(int ego);

private:
    /// A tie as a share of its node's total and of its node's largest tie.
    struct Strength {
        int alter;
        double proportional;
        double marginal;
    };
    struct Node {
        std::vector<Strength> ties;
        int degree = 0;
    };

    /// Of ties made {alter, tie, tie}, tie the sum of the pair's two cells.
    Node strengths(std::vector<Strength> ties) const;
    void trace_investments(int ego);
    void clear_investments(int ego);
    tivec constraining(int ego) const;
    double redundancy(int alter) const;
    double hierarchy(const EgoHoles& holes) const;

    HolesModel model_;
    tvec<Node> nodes_;
    /// While an ego is measured: its proportional strength to each node, directly and through its neighbours.
    tdvec direct_, indirect_;
};

/// The measures of an ego within its ego network, which the caller has cut out.
struct tegonetstructuralholes : EgoHoles {
    tegonetstructuralholes(const tsmat& egonet, int ego);

    /// The share of the cells between two alters that are positive; missing with fewer than two alters.
    double density;
};

}  // namespace kovalt
