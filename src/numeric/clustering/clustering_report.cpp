#include "numeric/clustering/clustering_report.h"

#include "base/number_text.h"
#include "core/transpose.h"
#include "dataset/older_matrix.h"
#include "report/partition_diagram.h"

namespace kovalt {

void save_partition_indicator(std::string_view name, const timat& partitions) {
    timat indicator = transposeof(partitions);
    indicator.title = "Partition Indicator Matrix";
    const bool is_small = std::in_range<std::int16_t>(indicator.nr());
    save_dataset(name, indicator, older_conventions(is_small ? datatype_of<std::int16_t> : datatype_of<int>));
}

void JohnsonClustering(TextSink& log, const tsmat& proximities, std::string_view output,
                       const ClusteringOptions& options) {
    auto [partitions, levels] = JohnsonClusteringToMatrix(proximities, options.kind, options.linkage);
    for (const float value : levels) partitions.rdvn.append(FloatToStrPad(value, 0, 3));
    save_partition_indicator(output, partitions);
    if (partitions.nc() <= options.most_nodes_printed) {
        const tivec order = SortNodesByPartitions(partitions, Levels::last_to_first);
        DisplayOldMatrixOrdered(log, partitions, order, {.title = options.title});
    }
}

}  // namespace kovalt
