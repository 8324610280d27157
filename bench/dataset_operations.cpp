/*
 * Times commands that combine or transform datasets. Jaccard similarities are measured against
 * igraph and checked on a sample of cells, matching against itself on half the rows, and the
 * summaries and cellwise transformations against the loading and saving they need. The helpers
 * make seeded random data and save it under the names that the scripts use.
 */
#include <algorithm>
#include <numeric>
#include <random>

#include <fmt/format.h>

#include "commands.h"
#include "dataset/dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

/// Actors by events, each tie present with the given chance; the same on every machine.
tsmat affiliations(int actors, int events, double density) {
    tsmat m(actors, events);
    std::mt19937 random(5);
    std::bernoulli_distribution attends(density);
    for (float& cell : m.cells()) cell = attends(random) ? 1 : 0;
    return m;
}

const Job jaccard("Affiliations, Jaccard, rows, 3,000 x 300 at density 0.1", "igraph_similarity_jaccard", 0.5, [] {
    const tsmat club = affiliations(3000, 300, 0.1);
    save_dataset("club", club);
    IgraphVectorInt ends(igraph_vector_int_init, 0);
    for (int i = 1; i <= club.nr(); ++i) {
        for (int j = 1; j <= club.nc(); ++j) {
            if (club(i, j) == 0) continue;
            igraph_vector_int_push_back(ends, i - 1);
            // Events follow the actors as vertices: with 3,000 actors, event 1 is vertex 3000.
            igraph_vector_int_push_back(ends, club.nr() + j - 1);
        }
    }
    // In this two-mode graph an actor's neighbours are its events, so igraph's Jaccard of
    // neighbourhoods is shared events over events attended by either actor. The final `false` in
    // the call below keeps an actor from counting as its own neighbour, which would change the
    // ratio.
    IgraphGraph graph(igraph_create, static_cast<igraph_vector_int_t*>(ends), club.nr() + club.nc(), IGRAPH_UNDIRECTED);
    IgraphMatrix theirs(igraph_matrix_init, 0, 0);
    const Measurement times{
        command_seconds("command Affiliations2modeto1mode1Click\nset InputFn = club\n"
                        "set Method = Jaccard (positive matches)\nset Mode = Rows\nok"),
        seconds([&] { igraph_similarity_jaccard(graph, theirs, igraph_vss_range(0, club.nr()), IGRAPH_ALL, false); })};
    const tsmat ours = load_dataset("club-Rows");
    // Samples 31 x 34 cells, as checking all nine million would gain little.
    for (int i = 1; i <= ours.nr(); i += 97) {
        for (int j = 1; j <= ours.nr(); j += 89) {
            const double expected = igraph_matrix_get(theirs, i - 1, j - 1);
            // Ours are floats and igraph's doubles, so they agree only up to rounding.
            if (std::abs(ours(i, j) - expected) > 1e-6) throw Error("The result differs from igraph's.");
        }
    }
    return times;
});

/// Three attribute datasets of n rows whose labels overlap in part.
double match_seconds(int n) {
    std::mt19937 random(9);
    // The pool has twice as many people as a dataset has rows. Each shuffle puts another random
    // half in front, so labels are unique within a dataset and two datasets share about n / 2 of
    // them, 50,000 for n = 100,000.
    std::vector<int> people(2 * n);
    std::iota(people.begin(), people.end(), 1);
    for (const char* name : {"a", "b", "c"}) {
        tsmat m(n, 4);
        std::ranges::shuffle(people, random);
        for (int i = 1; i <= n; ++i) m.rdvn.append(fmt::format("person{}", people[i - 1]));
        for (float& cell : m.cells()) cell = static_cast<float>(random() % 100);
        save_dataset(name, m);
    }
    return command_seconds(
        "command Match2modedatasets1Click\nset Memo1 = a|b|c\nset UseColumns = off\nset WhichRows = #2\n"
        "set SortRows = #1\nok");
}

// The limit leaves room for the logarithm in sorting, but not for work that grows with the square
// of the rows.
const Job matching("Match 2-mode datasets, 3 x 100,000 labelled rows", "50,000 rows", 2.3, [] {
    return Measurement{match_seconds(100'000), match_seconds(50'000)};
});

/// A 3,000-node network with valued ties.
void save_valued_network(const std::string& name, unsigned seed) {
    const tnodelist list = sparse_network();
    tsmat m(list.nr(), list.nr());
    std::mt19937 random(seed);
    for (int ego = 1; ego <= list.nr(); ++ego)
        for (const int alter : list.getalters(ego)) m(ego, alter) = static_cast<float>(1 + random() % 9);
    save_dataset(name, m);
}

const Job summaries("Statistical summaries, average of three 3,000-node datasets", "loading three, saving one", 2, [] {
    // k serves as both name and seed, so the three datasets differ in their values.
    for (unsigned k = 1; k <= 3; ++k) save_valued_network(fmt::format("net{}", k), k);
    return Measurement{command_seconds("command Betweendatasets1Click\nset Memo1 = net1|net2|net3\n"
                                       "set pOperation = Average\nset pOutputfn = mean\nok"),
                       seconds([] {
                           const tsmat a = load_dataset("net1"), b = load_dataset("net2"), c = load_dataset("net3");
                           // b and c are not saved, but their loads must still count, as the
                           // command reads all three.
                           keep(b);
                           keep(c);
                           save_dataset("copy", a);
                       })};
});

// Both transformations run in one command, with constant1 = 2 for the multiplication, so one load
// and one save are the fair yardstick.
const Job cellwise("Cellwise transformations, Log E and multiply, 3,000 nodes", "loading and saving", 3, [] {
    save_valued_network("net", 1);
    return Measurement{command_seconds("command ransformations1Click\nset InputFn = net\n"
                                       "set CheckListBox1 = Log E|Multiply by Constant 1\nset constant1 = 2\nok"),
                       seconds([] { save_dataset("copy", load_dataset("net")); })};
});

}  // namespace
}  // namespace kovalt::bench
