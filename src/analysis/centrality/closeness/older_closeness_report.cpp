/*
 * Runs the five reports of the older closeness command: each loads a matrix, scores it, saves the
 * scores and logs them. A Report object holds what the steps share: the log, the binary graph, its
 * directions and the labels of the input. Its load() must come before scoring, saving and
 * printing, since it fills all of these but the log. The reports on paths and trails differ in how
 * they get the lengths and then meet in report_routes.
 */
#include "analysis/centrality/closeness/older_closeness_report.h"

#include "analysis/centrality/closeness/binary_input.h"
#include "analysis/centrality/closeness/older_closeness.h"
#include "base/settings.h"
#include "dataset/input_checks.h"
#include "graph/distances.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"

namespace kovalt {
namespace {

// Takes the statistics from the first code up to and including `last`; the + 1 is needed because a
// range stops before its end. `last` must be among the codes, or the range would run past them.
// The diagonal counts, as the columns are measures and not nodes.
tsmat ClosenessColumnStatistics(const tmat& scores, Statistic last) {
    const Statistics& all = AllStatisticCodes();
    tsmat table = ColumnStatistics(scores, Diagonal::included, {all.begin(), std::ranges::find(all, last) + 1});
    table.title = "Statistics";
    return table;
}

/// The steps that the five reports share, in the order in which they take them.
class Report {
public:
    // Keeps only a reference to the request, which must therefore outlive the report.
    Report(const OlderClosenessRequest& request, std::string_view method) : request_(request) {
        log.dataset(request.input);
        log.putstr("Method: ", method);
    }

    void name_output() { log.putfn("Output dataset:", request_.output); }

    template <class Matrix>
    void load() {
        // The matrix is gone when this returns; later steps work from the graph and from the
        // labels and title kept in header_. In a symmetric matrix the distances to and from a node
        // are equal, so one direction is enough.
        auto m = load_square<Matrix>(request_.input);
        if (m.nm() > 1) log.put("WARNING: At present, this procedure only utilizes the first matrix in a dataset.");
        BinaryInput input = binarize_with_notes(m, log);
        graph = std::move(input.graph);
        directions = input.symmetric ? Directions::one : Directions::in_and_out;
        header_.copydef(m);
        header_.title = m.title;
    }

    /// A matrix of the nodes with one another, under the input's title and labels.
    template <class T>
    DenseMatrix<T> labelled(DenseMatrix<T> pairs) const {
        pairs.copylabels(header_);
        pairs.title = header_.title;
        return pairs;
    }

    void warn_not_connected(std::string_view such_distances) {
        log.println("\nThe network is not connected. Technically, closeness centrality ");
        log.println("cannot be computed, as there are {} distances.", such_distances);
    }

    // Saves before it sorts, so the dataset keeps the nodes in input order, which the row labels
    // need, while the log ranks them. `scores` is the report's own table and may be reordered.
    void save_and_print(smatrix scores, Order order, Statistic last_statistic = Statistic::n_missing) {
        scores.title = "Closeness Centrality Measures";
        scores.rdvn = header_.rdvn;
        scores.save(request_.output);
        // Callers pass ascending for farness and descending for closeness, so that the most
        // central node comes first either way. With two directions, column 1 is the score towards
        // the node.
        sortrows(scores, 1, order);
        display(log, scores, {.w = 13});
        displayasmatrix(log, ClosenessColumnStatistics(scores, last_statistic),
                        {.w = 13, .ending = TableEnding::blanks_before_dimensions});
    }

    void put_centralizations(const std::vector<double>& percentages, std::string_view between = {}) {
        // A missing percentage, as for a network too small to compare with a star, is written as
        // the missing text without a percent sign.
        const auto line = [](std::string_view direction, double percent) {
            return fmt::format("Network {}Centralization = {}\n", direction,
                               is_missing(percent) ? settings.missing_text : FloatToStrDecimals(percent, 2) + '%');
        };
        // `percentages` has a single entry for one direction and "in" before "out" for two, so it
        // must come from a measure run with the same `directions`.
        if (directions == Directions::one) return log.put(line("", percentages[0]));
        log.println("{}{}{}", line("in-", percentages[0]), between, line("out-", percentages[1]));
    }

    void name_saved_dataset() {
        log.outfile("Output actor-by-centrality measure matrix saved as dataset ", request_.output);
    }

    logfile log{"CLOSENESS CENTRALITY"};
    Graph graph;
    Directions directions = Directions::one;

private:
    const OlderClosenessRequest& request_;
    tsmat header_;
};

// Worded to end the sentence about undefined distances in RunGeodesicCloseness. A rule that is
// neither of the first two is described as zero.
std::string_view described(UndefinedDistance undefined) {
    if (undefined == UndefinedDistance::node_count) return "N, the number of nodes";
    if (undefined == UndefinedDistance::maximum_plus_one) return "the maximum observed distance, plus 1";
    return "zero (effectively computing closeness within components)";
}

// The lengths arrive ready-made, so paths and trails share all that follows. Unreachable pairs
// lead to a warning, but the centralization is still printed.
void report_routes(Report& report, const AverageLengths& routes) {
    const OlderCloseness closeness = route_closeness(routes, report.directions);
    if (!closeness.all_defined) {
        report.warn_not_connected("infinite");
        report.log.lf();
    }
    report.save_and_print(closeness.table, Order::ascending);
    report.put_centralizations(closeness.centralizations, "\n");
    report.name_saved_dataset();
    report.log.browse();
}

}  // namespace

void RunGeodesicCloseness(const OlderClosenessRequest& request) {
    Report report(request, "Geodesic paths only (Halden Closeness)");
    report.name_output();
    report.load<simatrix>();
    const OlderCloseness closeness = geodesic_closeness(report.graph, report.directions, request.undefined);
    if (!closeness.all_defined) {
        report.warn_not_connected("undefined");
        report.log.println("-- You have chosen to set undefined distances to {}\n", described(request.undefined));
    }
    report.save_and_print(closeness.table, Order::ascending);
    // The centralization is printed only if no distance had to be made up, although
    // geodesic_closeness returns one in either case.
    if (closeness.all_defined) {
        report.put_centralizations(closeness.centralizations);
    } else {
        report.log.put("Network centralization not computed for unconnected graphs");
    }
    report.name_saved_dataset();
    report.log.browse();
}

void RunReciprocalCloseness(const OlderClosenessRequest& request) {
    Report report(request, "Reciprocal Geodesic Distances");
    report.name_output();
    report.log.report_despite_error([&] {
        report.load<simatrix>();
        // The scores do not depend on this matrix, as reciprocal_closeness counts the distances
        // itself. The file name is fixed, so runs whose logs share a folder also share this file.
        displaytofile(join_path(folder_of(report.log.path()), "test.txt"),
                      report.labelled(getdistances(report.graph).d), {.w = 13});
        const OlderCloseness closeness = reciprocal_closeness(report.graph, report.directions, request.gradient);
        report.save_and_print(closeness.table, Order::descending);
        report.put_centralizations(closeness.centralizations);
        report.name_saved_dataset();
    });
}

// Needs no warning about unconnected networks, because a node out of reach simply adds 0 to the
// average. High scores are central, hence the descending order, and the statistics stop at the
// observations.
void RunReversedDistanceCloseness(const OlderClosenessRequest& request) {
    Report report(request, "Reversed Distances (distances subtracted from 1+maxdist)");
    report.name_output();
    report.load<simatrix>();
    const OlderCloseness closeness = reversed_distance_closeness(report.graph, report.directions);
    report.save_and_print(closeness.table, Order::descending, Statistic::observations);
    report.put_centralizations(closeness.centralizations);
    report.name_saved_dataset();
    report.log.browse();
}

void RunAllPathsCloseness(const OlderClosenessRequest& request) {
    Report report(request, "All paths");
    report.load<smatrix>();
    report_routes(report, while_waiting([&] { return AllPathsAverageLengths(report.graph); }));
}

void RunAllTrailsCloseness(const OlderClosenessRequest& request) {
    Report report(request, "All trails");
    report.name_output();
    report.load<smatrix>();
    // Kept in a variable because the lengths are used twice: listed under the labels of the input
    // first, then summed into farness by report_routes.
    const AverageLengths trails = while_waiting([&] { return AllTrailsAverageLengths(report.graph); });
    display(report.log, report.labelled(trails.lengths), {.w = 0, .d = 2});
    report_routes(report, trails);
}

}  // namespace kovalt
