/*
 * Finds groups of nodes in networks and saves them as datasets: cliques, n-cliques and bicliques
 * as membership indicators, k-cores, CONCOR splits and modularity clusterings as a column per
 * matrix, and also builds the bipartite form of a two-mode network. Each command takes the source
 * name first and returns without saving if it is empty, then reads its optional numbers in the
 * order of the syntax. The clique commands end in save_membership, while ncd and factions share
 * modularity_partition.
 */
#include "graph/subgroups.h"

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/keywords.h"
#include "core/columns.h"
#include "core/node_list_conversion.h"
#include "core/recode.h"
#include "dataset/node_list_dataset.h"
#include "graph/concor_split.h"
#include "graph/core_numbers.h"
#include "graph/group_overlap.h"
#include "numeric/clustering/greedy_modularity.h"
#include "numeric/clustering/modularity_fit.h"
#include "platform/progress.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"

namespace kovalt::algebra {
namespace {

// Consumes a word even if it is no integer, so an unreadable number gets the fallback and the next
// call reads the word after it.
int integer_or(Call& call, int fallback) { return parse_integer(call.word()).value_or(fallback); }

tbmat load_bytes(const std::string& source) { return load_dataset<tbmat>(source); }

// n must cover the highest node number in the groups; for bicliques that is rows plus columns, not
// the rows of the source.
void save_membership(Call& call, const Groups& groups, int n, const tstrvec& rows, std::string title) {
    tbmat description;
    description.setdim(n, 0, 1);
    description.rdvn = rows;
    description.title = std::move(title);
    save_group_indicator(call.output, groups, description, {.dt = datatype_of<std::uint8_t>});
}

enum class Modularity { greedy, factions };

void modularity_partition(Call& call, Modularity method) {
    const std::string source = word_or_syntax(
        call, {method == Modularity::greedy
                   ? "Syntax is <outfileprefix> = ncd(<infile> <# of blocks desired>)"
                   : "Syntax is <outfileprefix> = factions(<infile> <# of blocks desired> [<# of starts>])"});
    if (source.empty()) return;
    const int k = integer_or(call, 2);
    // The search moves nodes among classes 1..k, which must exist.
    if (method == Modularity::factions && k < 1) throw Refusal("ERROR: The number of factions must be at least 1.");
    tsmatds m = open_dataset(source);
    timat partition;
    partition.rdvn = m.rdvn;
    tsmat q(1, m.nm());
    for (const int level : m.matrices()) {
        checkpoint(level - 1, m.nm());
        // A copy, because the missing ties become 0 for the clustering while m goes on to load the
        // next level.
        tsmat network = m;
        replacena(network, 0);
        // Both methods begin here: for ncd this is the answer, for factions the starting partition
        // of the tabu search.
        GreedyModularity found = GreedyModularityClustering(network, k);
        if (method == Modularity::factions) {
            ModularityFit fit(network, k, false);
            const TabuOutcome outcome =
                TabuPartition(found.partition, {.k = k, .iterations = 20, .tenure = 15, .target = -1e37f}, fit);
            // The greedy score no longer describes the partition after the search, so it is worked
            // out anew from the best fit.
            found.q = ModularityFit::modularity(outcome.best_fit);
        }
        q(1, level) = static_cast<float>(found.q);
        storecol(partition, level, found.partition, m.mdvn.labelget(level));
    }
    partition.title =
        fmt::format("{} Clustering of {}", method == Modularity::greedy ? "NCD" : "Factions", BaseFileName(source));
    // The title can carry just one score, so it is added for a single matrix; with several, the
    // scores are in the Q dataset.
    if (method == Modularity::factions && m.nm() == 1) partition.title += " Q modularity = " + FloatToStr(q(1, 1));
    q.rdvn = tstrvec{"Q"};
    q.cdvn = m.mdvn;
    q.title = "Q modularity scores";
    // Built from the source and k, not from the output name: source "camp" with k = 3 gives
    // "camp-3q".
    const std::string q_name = fmt::format("{}-{}q", StripExtension(source), k);
    save_dataset(call.output, partition, datatype_of<int>);
    save_dataset(q_name, q);
    if (m.nm() == 1) {
        call.log.put("Q = " + FloatToStrDecimals(q(1, 1), 5));
        call.log.lf();
    } else {
        display(call.log, q, {.w = 0, .d = 3});
    }
    call.log.put("Q modularity scores saved as dataset " + q_name);
}

}  // namespace

void AlgCliques(Call& call) {
    const std::string source = word_or_syntax(call, {"Syntax is <outfile> = cliques(<adj matrix> [<min size>])"});
    if (source.empty()) return;
    const int minimum = integer_or(call, 3);
    const tbmat network = load_bytes(source);
    save_membership(call, CliqueMembership(network, minimum), network.nr(), network.rdvn,
                    "Cols are cliques of " + BaseFileName(source));
}

void AlgNCliques(Call& call) {
    const std::string source =
        word_or_syntax(call, {"Syntax is <outfile> = ncliques(<adj matrix> [<max dist>] [<min size>])"});
    if (source.empty()) return;
    // Read left to right, so a single number sets the distance and leaves the minimum size at 3.
    const int distance = integer_or(call, 2), minimum = integer_or(call, 3);
    const tsmat network = load_dataset(source);
    save_membership(call, NCliqueMembership(Graph(network), distance, minimum), network.nr(), network.rdvn,
                    fmt::format("Cols are {}-cliques of {}", distance, BaseFileName(source)));
}

void AlgBicliques(Call& call) {
    const std::string source =
        word_or_syntax(call, {"Syntax is <outfile> = biclique(<adj matrix> [<min row nodes>] [<min col nodes>])"});
    if (source.empty()) return;
    const int rows = integer_or(call, 3), columns = integer_or(call, 3);
    const tsmat network = load_dataset(source);
    const tnodelist bipartite = TwoModeToBipartiteNodeList(network);
    const Graph graph(bipartite);
    // In a bipartite graph a row and a column lie an odd distance apart, so a distance of at most
    // 2 means they are directly tied. The sum of both minimums is the least size a qualifying
    // group can have.
    Groups groups = FindNCliques(graph, 2, rows + columns);
    // A search that finds nothing leaves one empty group, which the least sizes may keep.
    if (groups.empty()) groups.emplace_back();
    // The size alone does not settle the mix: with minimums 3 and 3, a group of 5 rows and 1
    // column has the 6 members asked for but too few columns.
    std::erase_if(groups, [&](const Group& group) {
        // Row nodes are numbered 1 to nr and column nodes follow, so the number tells the mode.
        const auto row_members = std::ranges::count_if(group, [&](int node) { return node <= network.nr(); });
        return row_members < rows || std::ssize(group) - row_members < columns;
    });
    // Labels come from the bipartite list, which covers both modes, as graph.n() does.
    save_membership(call, groups, graph.n(), bipartite.rdvn, network.title);
}

void AlgBipartite(Call& call) {
    const std::string source = word_or_syntax(call, {"Syntax is <outfile> = bipartite(<adj matrix>)"});
    if (source.empty()) return;
    tnodelist bipartite = TwoModeToBipartiteNodeList(load_dataset(source));
    bipartite.title = "Bipartite version of " + BaseFileName(source);
    save_dataset(call.output, bipartite, datatype::nodelistdt);
}

void AlgKCoreLevels(Call& call) {
    const std::string source = word_or_syntax(
        call, {"Syntax is <outfile> = kcorelev(<datamatrix>)", "  <datamatrix> refers to the input network"});
    if (source.empty()) return;
    tsmatds m = open_dataset(source);
    if (!m.IsSquare()) throw Error("Matrix must be square");
    tsmat levels;
    levels.rdvn = m.rdvn;
    for (const int k : m.matrices()) {
        // The graph ties nodes whose cell is above 0, so zero and negative values make no tie. A
        // single matrix gets a descriptive column label in place of its own.
        storecol(levels, k, CoreNumbers(Graph(m, [](float cell) { return cell > 0; })),
                 m.nm() == 1 ? "K-Core Level" : m.mdvn.labelget(k));
    }
    levels.title = "Highest core level of nodes in " + BaseFileName(source);
    save_dataset(call.output, levels);
}

void AlgConcorSplit(Call& call) {
    const std::string source = word_or_syntax(call, {"Syntax is <outpartition> = split(<infile> [CONCOR])"});
    if (source.empty()) return;
    // The word is read and dropped without a check, so any other name leads to the same split.
    call.word();  // CONCOR, the only method, may be named.
    tsmatds m = open_dataset(source);
    timat partition(m.nr(), m.nm());
    // The loop makes matrix k the current one in m, so each split uses that matrix and fills
    // column k.
    for (const int k : m.matrices()) storecol(partition, k, ConcorSplitByComponents(m), m.mdvn.labelget(k));
    partition.rdvn = m.rdvn;
    partition.title = "Split of " + BaseFileName(source);
    save_dataset(call.output, partition, datatype_of<int>);
}

void AlgNcd(Call& call) { modularity_partition(call, Modularity::greedy); }
void AlgFactions(Call& call) { modularity_partition(call, Modularity::factions); }

}  // namespace kovalt::algebra
