#include "viewers/dendrogram.h"

#include "base/keywords.h"
#include "base/settings.h"
#include "core/transpose.h"
#include "dataset/older_matrix.h"
#include "dataset/permute_dataset.h"
#include "platform/paths.h"
#include "ui/remembered.h"
#include "viewers/cluster_window.h"

namespace kovalt {

DiagramKind DiagramKindFromText(std::string_view text) {
    return find_keyword<DiagramKind>(text, {{"D", DiagramKind::dendrogram}, {"T", DiagramKind::tree}})
        .value_or(DiagramKind::labels_only);
}

void ShowDendrogram(const std::string& name, DiagramKind kind, RowOrder order) {
    const std::string drawn = order == RowOrder::reversed ? join_path(settings.ScratchPath, "rdend") : name;
    if (order == RowOrder::reversed) ReverseRowsToDataset(name, drawn);
    ClusterTree tree(transposeof(load_dataset<lmatrix>(drawn)));
    ui::remembered<TPlotCluster>().present(ClusterDiagram(std::move(tree), kind), drawn);
}

void DiagramTypeCombo::draw_if_wanted(const std::string& name, RowOrder order) const {
    if (settings.Dendrograms) ShowDendrogram(name, DiagramKindFromText(text()), order);
}

}  // namespace kovalt
