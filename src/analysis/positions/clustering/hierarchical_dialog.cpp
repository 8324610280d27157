/*
 * Clusters each matrix of a square dataset hierarchically and saves the partitions, measures of
 * fit, cluster sizes, an ordering of the nodes and, if wanted, ultrametric proximities. run passes
 * the matrices one at a time to cluster, which logs its diagrams and tables as it goes and returns
 * what is to be saved. The datasets are written after the last matrix has succeeded. The graphical
 * dendrogram comes at the end because it is drawn from the saved partitions, by name.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "analysis/positions/clustering/commands.h"
#include "base/number_text.h"
#include "core/cell_loops.h"
#include "core/renumber.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "numeric/clustering/cluster_adequacy.h"
#include "numeric/clustering/clustering_report.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_diagram.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

/// With more rows the graphical dendrogram is not proposed.
constexpr int most_rows_drawn = 75;
// Only shown in the name field; whether ultrametric proximities are made depends on ComputeUlt,
// not on this text.
constexpr std::string_view no_ultrametric = "None";

enum class DataKind { similarities, dissimilarities };
// The first four values are cast to Linkage, so they must keep the order of that type. They are
// also positions in the combo box, as are the values of the other enums here.
enum class Method { single, complete, weighted_average, simple_average, modularity };
enum class Drawing { none, dendrogram, tree };
enum class TextDiagram { none, landscape, portrait };

/// Makes the matrix symmetric, each pair taking the mean of its cells, or the one present if the other is missing,
/// and clears the diagonal. True if it was not symmetric already.
bool symmetrize_by_averaging(tsmat& m) {
    bool changed = false;
    for_each_mirrored_pair(m, [&changed](float& below, float& above) {
        const float a = below, b = above;
        // Two NaN cells don't compare equal, so they need their own test. Without it a pair
        // missing on both sides would be reported as asymmetric.
        if (a == b || (std::isnan(a) && std::isnan(b))) return;
        changed = true;
        // Cells 2 and 5 both become 3.5, while a missing cell and 5 both become 5. The sum is
        // taken in double so that two very large floats don't overflow before they are halved.
        below = above = is_missing(a) ? b : is_missing(b) ? a : static_cast<float>((double{a} + b) / 2);
    });
    // Done even if all pairs agreed, and not counted as a change in the result.
    for (int i = 1; i <= m.nr(); ++i) m(i, i) = 0;
    return changed;
}

/// The decimals of the levels' labels: none when all are whole numbers, else more the smaller the least of them is.
int LevelLabelDecimals(const tsvec& values) {
    constexpr double largest_checked = std::numeric_limits<std::int32_t>::max();
    // Values from the largest 32-bit integer upwards count as whole without a look at their
    // fraction.
    const bool whole = std::ranges::all_of(
        values, [](float v) { return v >= largest_checked || std::abs(double{v} - std::trunc(double{v})) <= 1e-7; });
    // An empty list must leave here, as the least value below is dereferenced.
    if (whole || values.isempty()) return 0;
    const float least = *std::ranges::min_element(values);
    // Levels 12.5 and 340.2 have 12.5 as their least and get 2 decimals, levels 0.5 and 12 get 4.
    return least < 1 ? 4 : least < 10 ? 3 : least < 100 ? 2 : least < 1000 ? 1 : 0;
}

/// What one matrix of the input gives, kept until all are done so that a failure leaves nothing half written.
struct ClusteredMatrix {
    // Empty when the input has one matrix, otherwise a hyphen and the matrix's label. It keeps the
    // output names of several matrices apart.
    std::string suffix;
    /// Levels by nodes, each level numbered by first appearance.
    timat partitions;
    /// The nodes in the dendrogram's order.
    tivec order;
    tsmat adequacy;
    tsmat sizes;
    tsmat ultrametric;
};

class THierarchicalDlg final : public ui::Dialog {
public:
    THierarchicalDlg() : Dialog(" Johnson's Hierarchical Clustering") {
        add(group("Data", InputFn.echoes("Input dataset: "), Output, OutputUlt, Similarities.echoes("Type of Data:")),
            group("Parameters", WhichMethod.echoes("Method: "), DiagramType, pSuppress, ComputeUlt, ptextdiagramtype));
        propose(InputFn, Output);
        keep_as_typed(OutputUlt);
        require(InputFn);
        require_integer(pSuppress);
        // 75 rows leave the choice alone, 76 set it to None. The user may still pick a diagram
        // afterwards, and a smaller input does not bring the earlier choice back.
        InputFn.on_change([this] {
            const auto shape = DatasetDimensions(InputFn.text());
            if (shape && shape->nr > most_rows_drawn) DiagramType.set_index(static_cast<int>(Drawing::none));
        });
        // An answer that can't be read as yes or no, such as one half typed, leaves the name as it
        // is.
        ComputeUlt.on_change([this] {
            const auto answer = parse_yes_no(ComputeUlt.text());
            if (answer) OutputUlt.set_text(*answer ? "Ultrametric.##h" : no_ultrametric);
        });
    }

private:
    void run() override {
        const bool with_ultrametric = ComputeUlt.settle(ui::AnswerShown::as_item);
        const std::string partition_name = Output.text();
        const std::string ultrametric_name = with_ultrametric ? OutputPath(OutputUlt.text()) : std::string();
        const auto kind =
            Similarities.as<DataKind>() == DataKind::similarities ? Proximity::similarity : Proximity::dissimilarity;

        logfile log("Johnson's hierarchical clustering");
        ui::echo(log, WhichMethod, Similarities, InputFn);
        log.lf();

        auto input = open_dataset(InputFn.text());
        if (input.nr() != input.nc()) throw Error("ERROR: Data matrix must be square.");
        const int n = input.nr();
        const int count = input.nm();
        // Column k holds the node numbers of matrix k in diagram order: if node 3 comes first, row
        // 1 holds 3.
        timat permutation(n, count);
        permutation.title = "Hierarchical Clustering Permutation";
        permutation.rdvn = input.rdvn;
        std::vector<ClusteredMatrix> results;
        for (const int k : input.matrices()) {
            const std::string label = input.mdvn.labelget(k);
            results.push_back(cluster(log, input, kind, with_ultrametric, count > 1 ? "-" + label : ""));
            permutation.cdvn.append(label);
            for (int i = 1; i <= n; ++i) permutation(i, k) = results.back().order[i];
        }

        // Stays empty unless asked for, so no ultrametric dataset is begun without need.
        std::optional<DatasetWriter> ultrametric;
        if (with_ultrametric) ultrametric.emplace(ultrametric_name);
        for (std::size_t m = 0; m < results.size(); ++m) {
            const ClusteredMatrix& result = results[m];
            save_partition_indicator(partition_name + result.suffix, result.partitions);
            // These two names don't contain the partition name, so another run uses the same ones
            // whatever output the user chose.
            save_dataset("ClusterMetrics" + result.suffix, result.adequacy);
            save_dataset("CS" + result.suffix, result.sizes);
            // The results count from 0, the matrix labels from 1.
            if (ultrametric) ultrametric->append(result.ultrametric, input.mdvn.labelget(static_cast<int>(m) + 1));
        }
        save_dataset(OutputPath("hicluspermutation"), permutation, older_conventions(datatype_of<std::int16_t>));
        log.outfile(count == 1 ? "Actor-by-Partition indicator matrix saved as dataset "
                               : "Actor-by-Partition indicator matrices saved as files prefixed by ",
                    partition_name);
        if (ultrametric) {
            ultrametric->finish();
            log.outfile("Ultrametric proximities saved as dataset ", ultrametric_name);
        }
        const auto drawing = DiagramType.as<Drawing>();
        // With several matrices each partition name carries a suffix, so no dataset was saved
        // under the bare name that is passed on here. The diagram is therefore left out, even if
        // one was chosen.
        if (drawing != Drawing::none && count == 1) {
            ShowDendrogram(partition_name, drawing == Drawing::tree ? DiagramKind::tree : DiagramKind::dendrogram);
        } else {
            log.put("Graphical dendrogram suppressed.");
        }
        log.browse();
    }

    // The order of steps matters: symmetrize, cluster, take the node order, renumber the codes,
    // print, then measure the fit. The node order has to be taken before the renumbering, which
    // replaces the cluster numbers it is based on.
    ClusteredMatrix cluster(Log& log, tsmatds& input, Proximity kind, bool with_ultrametric, std::string suffix) const {
        // The loaded matrix stays as it is for the measures of fit; the clustering works in a symmetric copy.
        const tsmat& as_loaded = input;
        tsmat proximities = as_loaded;
        if (input.nm() > 1) log.lf();
        if (symmetrize_by_averaging(proximities)) {
            log.put("WARNING: Data not symmetric, so they have been symmetrized by averaging Xij and Xji.");
            log.lf();
        }
        const Waiting waiting("Calculating ...");
        const auto method = WhichMethod.as<Method>();
        Hierarchy hierarchy;
        if (method == Method::modularity) {
            // Hands the matrix over and leaves an empty one behind, so this branch too keeps no
            // working copy.
            hierarchy = NewmanClustering(std::exchange(proximities, {}), kind);
        } else {
            // The working copy is gone before the levels by nodes are laid out.
            const MergeHistory merges = JohnsonMerges(std::move(proximities), kind, static_cast<Linkage>(method));
            hierarchy = merges.hierarchy();
        }
        timat& partitions = hierarchy.partitions;
        // The order follows the clusters' own numbers, which name each by its highest node.
        tivec order = SortNodesByPartitions(partitions, Levels::last_to_first);
        const int decimals = LevelLabelDecimals(hierarchy.levels);
        // Emptied first because the loop appends: row r must end up with the label of level r.
        partitions.rdvn = {};
        for (const float value : hierarchy.levels) partitions.rdvn.append(FloatToStrPad(value, 0, decimals));
        // Codes 7 3 7 and 9 4 9 describe the same grouping and come out alike. Each level is
        // renumbered by itself, so a code says nothing about the same code in another level.
        for (int r = 1; r <= partitions.nr(); ++r) {
            const auto row = partitions.row(r);
            const tivec codes = simplerenumber(tivec(std::vector(row.begin(), row.end()))).codes;
            // row is a view into partitions, so this overwrites the level in place.
            std::ranges::copy(codes, row.begin());
        }

        const DiagramOptions diagram{.heading = "Level", .title = "Hierarchical Clustering"};
        // The diagrams receive the order separately; the columns of partitions stay in the order
        // of the input.
        switch (ptextdiagramtype.as<TextDiagram>()) {
            case TextDiagram::none: log.put("Textual dendrogram suppressed."); break;
            case TextDiagram::landscape: DisplayOldMatrixOrdered(log, partitions, order, diagram); break;
            case TextDiagram::portrait: DisplayClusterDiagram(log, partitions, order, diagram); break;
        }

        // Must come before the next statement, which moves the partitions away.
        HierarchySummary summary = summarize_hierarchy(as_loaded, partitions, hierarchy.levels, with_ultrametric);
        ClusteredMatrix result{std::move(suffix),           std::move(partitions),    std::move(order),
                               std::move(summary.adequacy), std::move(summary.sizes), std::move(summary.ultrametric)};
        // The coarsest level, a single cluster, has no measures.
        const int measured = std::max(result.partitions.nr() - 1, 0);
        // One column for each level but the last: 6 levels leave 5, and with no levels at all the
        // width stays 0 rather than -1.
        result.adequacy.reallocsize(4, measured);
        // Labels are read from result because partitions has been moved from.
        result.adequacy.cdvn = result.partitions.rdvn.subset(one2n(measured));
        const tdisplayoptions table{.w = 0, .d = 3};
        DisplayMatrix(log, result.adequacy, table);
        DisplayMatrix(log, result.sizes, table);
        // Its rows and columns are the input's nodes in their original order, so the input's
        // labels fit unchanged.
        if (with_ultrametric) {
            result.ultrametric.rdvn = input.rdvn;
            result.ultrametric.cdvn = input.cdvn;
            result.ultrametric.title = "Ultrametric proximities";
        }
        return result;
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output Partition Matrix:", "Part"};
    ui::OutputDataset OutputUlt{"OutputUlt", "Output Ultrametric Matrix (if desired):", no_ultrametric};
    ui::ComboBox Similarities{
        "Similarities", "Similarities or Dissimilarities:", ui::items_for<DataKind>("Similarities", "Dissimilarities"),
        static_cast<int>(DataKind::dissimilarities)};
    ui::ComboBox WhichMethod{"WhichMethod", "Method:",
                             ui::items_for<Method>("SINGLE_LINK (minimum distance)", "COMPLETE_LINK (maximum distance)",
                                                   "WTD_AVERAGE (average between all pairs)",
                                                   "SIMPLE_AVERAGE (avg treating clusters as individuals)",
                                                   "Newman community detection algorithm"),
                             static_cast<int>(Method::weighted_average)};
    ui::ComboBox DiagramType{"DiagramType",
                             "Graphical dendrogram:", ui::items_for<Drawing>("None", "Dendrogram", "Tree Diagram"),
                             static_cast<int>(Drawing::dendrogram)};
    ui::Edit pSuppress{"pSuppress", "Maximum label length:", "15"};
    ui::YesNoCombo ComputeUlt{"ComputeUlt", "Compute ultrametric proximity matrix:", "No", ui::FirstItem::no};
    ui::ComboBox ptextdiagramtype{"ptextdiagramtype",
                                  "Textual dendrogram:", ui::items_for<TextDiagram>("None", "Landscape", "Portrait"),
                                  static_cast<int>(TextDiagram::landscape)};
};

}  // namespace

void RunHierarchicalClustering() { ui::show<THierarchicalDlg>(); }

}  // namespace kovalt
