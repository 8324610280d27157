#pragma once

#include <optional>
#include <vector>

#include "viewers/cluster_tree.h"
#include "viewers/dendrogram.h"

namespace kovalt {

/// A place in the tree: a level across and a position down. A cluster forms at its level, and the drawing ends one
/// level after its root.
struct TreePoint {
    double level;
    double position;

    bool operator==(const TreePoint&) const = default;
};

struct TreeLine {
    enum class Style {
        plain,
        highlighted,
        /// Leads the eye from a label to where a tree diagram takes the node up.
        guide,
    };

    TreePoint from;
    TreePoint to;
    Style style = Style::plain;

    bool operator==(const TreeLine&) const = default;
};

/// How many pixels a level is wide and a position high.
struct TreeScale {
    double level;
    double position;
};

/// What the dendrogram window shows: a tree, or the one cluster of it that the user has clicked into.
class ClusterDiagram {
public:
    explicit ClusterDiagram(ClusterTree tree = ClusterTree(), DiagramKind kind = DiagramKind::labels_only);

    const ClusterTree& tree() const { return tree_; }
    /// The root of what is drawn, and its level.
    const Branch& top() const { return tree_.branches()[drawn_.branch]; }
    int depth() const { return drawn_.level; }

    std::vector<TreeLine> lines() const;

    /// Highlights the cluster at that point, if there is one; with one highlighted, draws that alone.
    void left_click(TreePoint point, TreeScale scale);
    /// Takes the highlight off; without one, draws the whole tree again.
    void right_click();

private:
    struct Cluster {
        std::size_t branch = 0;
        int level = 0;
    };

    Cluster root() const { return {0, tree_.branches().front().highest_level}; }
    void add_lines(std::vector<TreeLine>& lines, Cluster top, TreeLine::Style style) const;
    std::optional<Cluster> cluster_near(TreePoint point, TreeScale scale) const;

    ClusterTree tree_;
    DiagramKind kind_;
    Cluster drawn_;
    std::optional<Cluster> highlighted_;
};

}  // namespace kovalt
