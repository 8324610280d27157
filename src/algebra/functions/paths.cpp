/*
 * Computes path-based measures of networks: distances, betweenness, dependencies, components and
 * the effect of removing a node. The usual route is to open the dataset, build a Graph from each
 * loaded matrix, run a graph routine on it and copy the result into a matrix with the network's
 * labels. Results of one matrix per network go out through a DatasetWriter or transform_matrices,
 * while those with one row or column per network are gathered first and saved once. Node numbers
 * in the graph are used directly as row and column numbers.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "core/columns.h"
#include "core/node_list_conversion.h"
#include "core/recode.h"
#include "core/submatrix.h"
#include "graph/betweenness.h"
#include "graph/components.h"
#include "graph/dependencies.h"
#include "graph/distance_sweep.h"
#include "graph/distances.h"
#include "graph/geodesics.h"
#include "graph/random_walk_betweenness.h"
#include "report/matrix_printer.h"
#include "report/node_list_printer.h"
#include "storage/dataset_names.h"

namespace kovalt::algebra {
namespace {

/// The first n x n cells of the matrix, the rest missing.
template <class T>
void store_square(tsmat& m, const DenseMatrix<T>& square) {
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            // The bounds test comes first, so square is not read outside its size. A 3 x 3 square
            // stored in a 5 x 5 matrix leaves rows and columns 4 and 5 missing.
            m(i, j) = i <= square.nr() && j <= square.nc() ? static_cast<float>(square(i, j)) : missing_as<float>;
        }
    }
}

/// The square dataset of a syntax message's function, with its header loaded.
tsmatds open_square(Call& call, std::string_view syntax) {
    tsmatds m = call.open(syntax);
    if (!m.IsSquare()) throw Error("Matrix must be square.");
    return m;
}

}  // namespace

void AlgGeodesic(Call& call) {
    const std::string source = word_or_syntax(call, {"Syntax is <outfile> = geo(<infile> [<method>])"});
    if (source.empty()) return;
    // Decides how pairs without a path are shown: 0 makes them missing, 1 gives them the longest
    // distance plus 1, and 2 keeps the n they are already coded with. A word that is absent or not
    // an integer counts as 0.
    const int method = parse_integer(call.word()).value_or(0);
    tsmatds m = open_dataset(source);
    const std::string warning = "Warning: graph is disconnected -- undefined distances are assigned ";
    transform_matrices(m, call.output, [&](tsmat& x) {
        const Graph graph(x);
        const int n = graph.n();
        Distances<float> found = getdistances<float>(graph, n);
        tsmat& d = found.d;
        if (found.unreachable > 0 && (method == 0 || method == 1)) {
            float longest = 0;
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    // A shortest path among n nodes has at most n - 1 steps, so a value of n can
                    // only mean that there is no path. It must be made missing before longest is
                    // updated, or the code itself would become the longest distance. For the chain
                    // 1-2-3 and an isolate 4, the 4s go missing, longest is 2, and method 1 fills
                    // in 3.
                    if (i != j && d(i, j) >= n) d(i, j) = missing_as<float>;
                    if (!d.isna(i, j)) longest = std::max(longest, d(i, j));
                }
            }
            if (method == 0) {
                call.log.put(warning + "missing values.");
            } else {
                call.log.put(warning + "value of " + FloatToStr(longest + 1));
                for (float& cell : d.cells()) {
                    if (is_missing(cell)) cell = longest + 1;
                }
            }
        } else if (found.unreachable > 0 && method == 2) {
            call.log.put(warning + "value of " + std::to_string(n));
        }
        // The result goes back into x, which keeps its own size and labels for the writer.
        store_square(x, d);
        x.title.clear();
    });
}

void AlgDistance(Call& call) {
    tsmatds m = call.open();
    DatasetWriter writer(call.output, datatype_of<int>);
    for ([[maybe_unused]] const int k : m.matrices()) {
        Distances<int> found = getdistances<int>(Graph(m), m.nr());
        if (found.unreachable > 0) call.log.put("Unreachable pairs coded as distance " + std::to_string(m.nr()));
        // Each cell starts at the code for unreachable, the number of rows, so cells of m that the
        // distance matrix does not cover read the same as pairs without a path.
        timat d(m.nr(), m.nc(), m.nr());
        for (int i = 1; i <= std::min(d.nr(), found.d.nr()); ++i) {
            for (int j = 1; j <= std::min(d.nc(), found.d.nc()); ++j) d(i, j) = found.d(i, j);
        }
        d.copylabels(m);
        d.title = m.title;
        d.mdvn = m.mdvn;
        writer.append(d);
    }
    writer.finish();
}

void AlgBetweenness(Call& call) {
    const std::string source = call.required();
    tsmatds m = open_dataset(source);
    tsmat scores;
    scores.rdvn = m.rdvn;
    for (const int k : m.matrices()) {
        const tsvec between = NodeListBetweenness(Graph(m));
        // Each network fills one column. With a single network the column is named after the
        // measure, otherwise after the matrix it came from.
        storecol(scores, k, between, m.nm() == 1 ? "Betweenness" : m.mdvn.labelget(k));
    }
    scores.cdvn.prefix = BaseFileName(source);
    scores.title = "Betweenness Centrality |" + BaseFileName(source);
    save_dataset(call.output, scores);
}

void AlgFCentrality(Call& call) {
    tsmatds m = call.open();
    transform_matrices(m, call.output, [](tsmat& x) {
        const tvec<DistanceTotals> totals = distance_totals(Graph(x));
        const int n = totals.n();
        tsmat f(n, 1);
        // The divisor is the number of other nodes, 3 in a network of 4; the lower bound of 1
        // keeps a network of one node from dividing by 0.
        for (int j = 1; j <= n; ++j) f(j, 1) = static_cast<float>(totals[j].reciprocal_sum / std::max(n - 1, 1));
        f.rdvn = x.rdvn;
        f.cdvn = tstrvec{"F-Cent"};
        f.title = "F-Centrality";
        // Replacing x makes the writer append the one-column result instead of the network.
        x = std::move(f);
    });
}

void AlgPairDependency(Call& call) {
    tsmatds m = call.open<tsmatds>("Syntax is -><outfile> = dependency(<infile>)");
    call.rest();  // Options of other variants, which this one has no use for.
    const int n = m.calcn();
    const tstrvec matrix_labels = m.mdvn;
    DatasetWriter writer(call.output);
    for (const int k : m.matrices()) {
        const Graph graph(m);
        Dependencies dependencies(graph);
        tsmat d(n, n);
        for (int s = 1; s <= std::min(n, graph.n()); ++s) {
            checkpoint(s - 1, n);
            dependencies.of(s);
            for (const int t : dependencies.search().order()) {
                // The graph can have more nodes than the output has columns; dependencies on those
                // beyond n are dropped.
                if (t <= n) d(s, t) = static_cast<float>(dependencies.on(t));
            }
            // Set after the loop because it replaces whatever the loop stored for s. It holds the
            // length of the search order less one, so an order of 4 nodes gives 3.
            d(s, s) = static_cast<float>(dependencies.search().order().size() - 1);
        }
        d.rdvn = m.rdvn;
        d.cdvn = m.cdvn;
        writer.append(d, matrix_labels, k);
    }
    writer.finish();
}

void AlgPrcGeo(Call& call) {
    const std::string source = word_or_syntax(call, {"Syntax is <outname> = prcgeo(<inputdatasetname>"});
    if (source.empty()) return;
    const tsmat network = load_dataset(source);
    tnodelist full = nodelist_of(network);
    full.title = "Raw data in nodelist form";
    const int n = full.nr();
    // The counts for the whole network are taken once and serve as the baseline for each removal
    // below.
    const GeodesicCounts before = GeodesicDistancesAndCounts(full);

    logfile log("PRCGEO - Reduction in Geodesic Counts on Removing Node");
    const tdisplayoptions wide{.pw = -1, .w = 0};
    displayaslist(log, full, " ");
    const auto print = [&](const tmat& m, const std::string& title) {
        tdisplayoptions options = wide;
        options.tit = title;
        options.d = 0;
        DisplayMatrix(log, m, options);
    };
    const std::string counts_title = "Number of geodesic paths linking each pair of nodes";
    print(before.distances, "geo distances");
    print(before.counts, counts_title);

    tsmat table(n, 4);
    for (int r = 1; r <= n; ++r) {
        checkpoint(r - 1, n);
        tnodelist reduced = full;
        // Node r loses its outgoing ties here and its incoming ones in the loop, but stays as an
        // isolate. The network keeps n nodes, so the same i and j mean the same pair before and
        // after.
        reduced.setalters(r, {});
        for (int i = 1; i <= n; ++i) reduced.removearc(i, r);
        const GeodesicCounts after = GeodesicDistancesAndCounts(reduced);
        log.put("Removing Node " + std::to_string(r));
        print(after.counts, counts_title);

        tdmat difference(n, n);
        double distances = 0, counts = 0, improvements = 0, ratios = 0;
        for (int i = 1; i <= n; ++i) {
            // Each pair is visited once, below the diagonal, and difference is filled on both
            // sides from that one reading.
            for (int j = 1; j < i; ++j) {
                // A pair that no path links in the whole network loses nothing.
                if (i == r || j == r || before.distances(i, j) < 0) continue;
                const double d = before.distances(i, j), c = before.counts(i, j);
                const double d_after = after.distances(i, j), c_after = after.counts(i, j);
                distances += d - d_after;
                counts += c - c_after;
                difference(i, j) = difference(j, i) = c - c_after;
                // A negative distance means that no path is left, which counts as longer.
                const bool longer = d_after < 0 || d < d_after;
                improvements += longer;
                // When the distance holds, the pair adds the share of its shortest paths that was
                // lost: from 4 paths to 3 adds 0.25, and nothing to improvements. When the
                // distance grows, from 2 to 3 say, the pair adds a full 1 to both, however many
                // paths the new distance has.
                ratios += longer ? 1 : (c - c_after) / c;
            }
        }
        copyvec2row(table, r, std::array{distances, counts, improvements, ratios});
        print(difference, "Number of geo paths in full network minus no. of geo paths in network with " +
                              std::to_string(r) + " removed");
    }
    table.rdvn = network.rdvn;
    table.cdvn = tstrvec{"Distances", "Counts", "Dist Improvements", "Count Ratios (betweeness)"};
    save_dataset(call.output, table);
    DisplayMatrix(log, table, {.w = 10, .d = 2});
    log.browse();
}

void AlgComponentCount(Call& call) {
    tsmatds m = open_square(call, "Syntax is -><outfile> = numcomp(<network>)");
    // One row per network, labelled by the matrix labels, whatever the size of the networks.
    tsmat counts(m.nm(), 1);
    for (const int k : m.matrices())
        counts(k, 1) = static_cast<float>(getcomponents(Graph(m), Connection::strong).count);
    counts.rdvn = m.mdvn;
    counts.cdvn = tstrvec{"ncomp"};
    save_dataset(call.output, counts);
}

void AlgMainComponent(Call& call) {
    tsmatds m = open_square(call, "Syntax is -><outfile> = numcomp(<network>)");
    // The component is taken from the first matrix alone, and the output holds that one matrix.
    m.loaddat(1);
    const tivec members = largest_component(Graph(m), Connection::strong);
    tsmat part;
    // The same member list picks rows, columns and both sets of labels, which keeps them aligned:
    // members 2 and 5 give a 2 x 2 matrix labelled by the old nodes 2 and 5.
    copyvaldsl(part, m, members, members);
    part.rdvn = m.rdvn.subset(members);
    part.cdvn = m.cdvn.subset(members);
    part.title = m.title;
    save_dataset(call.output, part);
}

void AlgRandomWalkBetweenness(Call& call) {
    tsmatds m = open_square(call, "Syntax is -><outfile> = rwb(<network1>)");
    DatasetWriter writer(call.output);
    for ([[maybe_unused]] const int k : m.matrices()) {
        // Components and scores are both computed from this copy, so a missing tie is treated as
        // absent in the check and in the measure alike.
        const tsmat a = missing_as_zero(m);
        // The test is made for each matrix as it comes up, so a later one can still refuse the
        // call; finish is then not reached.
        if (getcomponents(Graph(a), Connection::strong).count > 1) throw Refusal("Network has multiple components");
        tsmat scores;
        storecol(scores, 1, RandomWalkBetweenness(a), "rwb");
        scores.rdvn = m.rdvn;
        scores.mdvn = m.mdvn;
        writer.append(scores);
    }
    writer.finish();
}

}  // namespace kovalt::algebra
