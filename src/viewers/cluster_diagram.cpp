/*
 * Turns a cluster tree into lines in tree coordinates, and keeps which cluster is drawn and which
 * is highlighted. A left click goes through cluster_near(), whose find becomes the highlight; the
 * next left click, wherever it falls, makes that the drawn cluster. lines() reads both clusters
 * and has add_lines() trace each, so its result is out of date after a click.
 */
#include "viewers/cluster_diagram.h"

#include <algorithm>
#include <cmath>

namespace kovalt {
namespace {

/// In pixels.
constexpr double reach_of_click = 15;

TreePoint point_on(const Branch& branch, int level) { return {static_cast<double>(level), branch.middle()}; }

}  // namespace

// root() reads tree_, so tree_ must stay declared before drawn_.
ClusterDiagram::ClusterDiagram(ClusterTree tree, DiagramKind kind)
    : tree_(std::move(tree)), kind_(kind), drawn_(root()) {}

std::vector<TreeLine> ClusterDiagram::lines() const {
    std::vector<TreeLine> lines;
    add_lines(lines, drawn_, TreeLine::Style::plain);
    // Added last, so that painting in order puts it over the plain lines that it repeats.
    if (highlighted_) add_lines(lines, *highlighted_, TreeLine::Style::highlighted);
    return lines;
}

void ClusterDiagram::add_lines(std::vector<TreeLine>& lines, Cluster top, TreeLine::Style style) const {
    const Branch& trunk = tree_.branches()[top.branch];
    for (const Branch& branch : tree_.branches()) {
        if (!trunk.contains(branch)) continue;
        // The trunk is cut at the level drawn. A part's highest level is one below its parent's
        // lowest, so highest + 1 is where it meets the parent.
        const int highest = std::min(branch.highest_level, top.level);
        const TreePoint start = point_on(branch, branch.lowest_level), end = point_on(branch, highest);
        if (kind_ == DiagramKind::dendrogram) {
            lines.push_back({start, point_on(branch, highest + 1), style});
            if (!branch.is_leaf()) lines.push_back({{start.level, branch.top}, {start.level, branch.bottom}, style});
        } else if (kind_ == DiagramKind::tree) {
            if (start != end) lines.push_back({start, end, branch.is_leaf() ? TreeLine::Style::guide : style});
            if (&branch != &trunk)
                lines.push_back({end, point_on(tree_.branches()[branch.parent], highest + 1), style});
        }
    }
}

void ClusterDiagram::left_click(TreePoint point, TreeScale scale) {
    if (highlighted_) {
        drawn_ = *std::exchange(highlighted_, std::nullopt);
    } else if (kind_ != DiagramKind::labels_only) {
        highlighted_ = cluster_near(point, scale);
    }
}

void ClusterDiagram::right_click() {
    if (!highlighted_) drawn_ = root();
    highlighted_.reset();
}

std::optional<ClusterDiagram::Cluster> ClusterDiagram::cluster_near(TreePoint point, TreeScale scale) const {
    // In a dendrogram a cluster is taken by the right end of its line.
    const int shift = kind_ == DiagramKind::dendrogram ? 1 : 0;
    std::optional<Cluster> nearest;
    double least = reach_of_click;
    for (std::size_t b = 0; b < tree_.branches().size(); ++b) {
        const Branch& branch = tree_.branches()[b];
        if (!top().contains(branch)) continue;
        for (int level = std::min(branch.highest_level, depth()); level >= branch.lowest_level; --level) {
            // Measured in pixels: at 40 pixels a level, a click half a level off is 20 away and
            // out of reach.
            const double distance = std::hypot((level + shift - point.level) * scale.level,
                                               (branch.middle() - point.position) * scale.position);
            if (distance < least) least = distance, nearest = {b, level};
        }
    }
    // Leaves compete too: a click nearest to a single node highlights nothing, even with a larger
    // cluster within reach.
    return nearest && tree_.branches()[nearest->branch].is_leaf() ? std::nullopt : nearest;
}

}  // namespace kovalt
