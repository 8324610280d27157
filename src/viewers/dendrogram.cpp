#include "viewers/dendrogram.h"

#include <algorithm>
#include <span>
#include <vector>

#include "base/keywords.h"
#include "base/settings.h"
#include "dataset/older_matrix.h"
#include "dataset/permute_dataset.h"
#include "platform/paths.h"
#include "storage/scratch_datasets.h"
#include "storage/ufile.h"
#include "ui/remembered.h"
#include "viewers/cluster_window.h"

namespace kovalt {
namespace {

/// The levels a tree is drawn from: those before the first that gives node 1 the cluster 0, and that one.
int levels_drawn(ufile& file, int levels) {
    if (file.header().nr() == 0) return levels;
    std::vector<int> first(levels);
    file.loadrowstart<int>(1, first);
    return std::min(levels, static_cast<int>(std::ranges::find(first, 0) - first.begin()) + 1);
}

/// A dataset of nodes by levels as levels by nodes, down to the levels a tree is drawn from, transposed as it is read a
/// block of nodes at a time: no second copy, no cell written far from the one before it, and no level read that the
/// tree leaves out.
timat levels_by_nodes(const std::string& name) {
    auto stored = open_dataset<lmatrix>(name);
    ufile& file = stored.ds.infile();
    const int drawn = levels_drawn(file, stored.nc());
    timat levels;
    levels.title = stored.title;
    levels.copydeftransposed(stored);
    levels.allocsize(drawn, stored.nr());
    constexpr int block = 32;
    const auto width = static_cast<std::size_t>(drawn);
    std::vector<int> nodes(block * width);
    for (int first = 1; first <= stored.nr(); first += block) {
        const int count = std::min(block, stored.nr() - first + 1);
        for (int k = 0; k < count; ++k) file.loadrowstart<int>(first + k, std::span(nodes).subspan(k * width, width));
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
    const std::string drawn =
        order == RowOrder::reversed ? take_scratch_dataset(join_path(settings.ScratchPath, "rdend")) : name;
    if (order == RowOrder::reversed) ReverseRowsToDataset(name, drawn);
    ClusterTree tree(levels_by_nodes(drawn));
    ui::remembered<TPlotCluster>().present(ClusterDiagram(std::move(tree), kind), drawn);
}

void DiagramTypeCombo::draw_if_wanted(const std::string& name, RowOrder order) const {
    if (settings.Dendrograms) ShowDendrogram(name, DiagramKindFromText(text()), order);
}

}  // namespace kovalt
