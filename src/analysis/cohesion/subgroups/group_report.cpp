/*
 * Writes up the outcome of a subgroup search: the groups as numbered lines of labels, an indicator
 * dataset, and a matrix of overlaps that is printed, saved and then clustered. The functions share
 * no state, so a caller may use them separately and in the order its report needs.
 */
#include "analysis/cohesion/subgroups/group_report.h"

#include "dataset/older_matrix.h"
#include "graph/group_overlap.h"
#include "numeric/clustering/clustering_report.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"

namespace kovalt {

void list_groups(TextSink& log, const Groups& groups, const tmat& network) {
    std::size_t number = 0;
    for (const Group& group : groups) {
        log.print("{:4}: ", ++number);
        for (const int member : group) log.print(" {}", network.cdvn.labelget(member));
        log.lf();
    }
}

void save_group_indicator(std::string_view name, const Groups& groups, const tmat& network) {
    bmatrix rows;
    // No columns yet: just the node count and the row labels are set here, and the overload called
    // below gets them along with the groups.
    rows.setdim(network.nr(), 0, 1);
    rows.rdvn = network.rdvn;
    save_group_indicator(name, groups, rows, older_conventions(datatype_of<std::uint8_t>));
}

void ClusterOverlapMatrix(TextSink& log, const tsmat& overlaps, const OverlapOutputs& outputs) {
    log.lf();
    print_unless_large(log, overlaps, "", [&] { display(log, overlaps, {.d = 0}); });
    save_dataset(outputs.overlap, overlaps, older_conventions());
    JohnsonClustering(
        log, overlaps, outputs.partition,
        {.title = "Hierarchical Clustering of Overlap Matrix", .most_nodes_printed = outputs.most_rows_in_diagram});
    log.lf();
}

}  // namespace kovalt
