#include "viewers/dendrogram.h"

#include <algorithm>
#include <span>
#include <vector>

#include "base/keywords.h"
#include "base/settings.h"
#include "dataset/older_matrix.h"
#include "dataset/permute_dataset.h"
#include "platform/paths.h"
#include "ui/remembered.h"
#include "viewers/cluster_window.h"

namespace kovalt {
namespace {

/// A dataset of nodes by levels as levels by nodes, transposed as it is read a block of nodes at a time: no second
/// copy, and no cell written far from the one before it.
timat levels_by_nodes(const std::string& name) {
    auto stored = open_dataset<lmatrix>(name);
    timat levels;
    levels.title = stored.title;
    levels.copydeftransposed(stored);
    levels.allocsize(stored.nc(), stored.nr());
    constexpr int block = 32;
    const std::size_t width = stored.nc();
    std::vector<int> nodes(block * width);
    for (int first = 1; first <= stored.nr(); first += block) {
        const int count = std::min(block, stored.nr() - first + 1);
        stored.ds.infile().loadtyped<int>(std::span(nodes).first(count * width));
        for (int level = 1; level <= levels.nr(); ++level) {
            const std::span<int> row = levels.row(level).subspan(first - 1, count);
            for (int k = 0; k < count; ++k) row[k] = nodes[k * width + level - 1];
        }
    }
    return levels;
}

}  // namespace

DiagramKind DiagramKindFromText(std::string_view text) {
    return find_keyword<DiagramKind>(text, {{"D", DiagramKind::dendrogram}, {"T", DiagramKind::tree}})
        .value_or(DiagramKind::labels_only);
}

void ShowDendrogram(const std::string& name, DiagramKind kind, RowOrder order) {
    const std::string drawn = order == RowOrder::reversed ? join_path(settings.ScratchPath, "rdend") : name;
    if (order == RowOrder::reversed) ReverseRowsToDataset(name, drawn);
    ClusterTree tree(levels_by_nodes(drawn));
    ui::remembered<TPlotCluster>().present(ClusterDiagram(std::move(tree), kind), drawn);
}

void DiagramTypeCombo::draw_if_wanted(const std::string& name, RowOrder order) const {
    if (settings.Dendrograms) ShowDendrogram(name, DiagramKindFromText(text()), order);
}

}  // namespace kovalt
