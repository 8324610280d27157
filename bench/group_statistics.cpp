/*
 * Times commands that compare groups of nodes, on a network and a grouping saved together under
 * fixed names. The two permutation commands are set against themselves at half the nodes, so their
 * limits bound the growth of the cost and not its level. Density by Groups is set against loading
 * its network and copying the tables it wrote.
 */
#include <fmt/format.h>

#include "commands.h"
#include "dataset/dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

/// The network "net" of n nodes and a column "groups" that deals them out to k groups in turn.
void save_grouped_network(int n, int k) {
    save_dataset("net", sparse_network(n));
    tsmat groups(n, 1);
    // With k = 4, nodes 1 to 4 fall in groups 2, 3, 4 and 1; group sizes differ by at most one.
    for (int i = 1; i <= n; ++i) groups(i, 1) = static_cast<float>(1 + i % k);
    save_dataset("groups", groups);
}

double ei_index_seconds(int n) {
    save_grouped_network(n, 4);
    return command_seconds(
        "command EIIndex1Click\nset Inputfn = net\nset rpfn = groups col 1\nset NoPerms = 10000\nset Seed = 5\nok", 1);
}

// Doubling the nodes at linear cost would give 2. The larger run finishes before the smaller one
// replaces "net" and "groups".
const Job ei_index("E-I Index, 3,000 nodes, 10,000 permutations", "the same on 1,500 nodes", 2.5, [] {
    return Measurement{ei_index_seconds(3000), ei_index_seconds(1500)};
});

double anova_density_seconds(int n) {
    save_grouped_network(n, 4);
    return command_seconds(
        "command CategoricalAttributes1Click\nset InputFn = net\nset Attributes = groups col 1\n"
        "set Model = Structural Blockmodel\nset NoPerms = 10000\nset Seed = 5\nok",
        1);
}

const Job anova_density("Anova density models, Structural Blockmodel of 4 groups, 3,000 nodes, 10,000 permutations",
                        "the same on 1,500 nodes", 2.5, [] {
                            return Measurement{anova_density_seconds(3000), anova_density_seconds(1500)};
                        });

const Job density_by_groups("Density by Groups, 3,000 nodes, 10 groups", "loading the network, saving its tables", 2,
                            [] {
                                save_grouped_network(3000, 10);
                                // The command must run before the yardstick, which reads the four
                                // tables it leaves.
                                const double ours = command_seconds(
                                    "command newDensitybygroups1Click\nset InputFn = net\nset RowFn = groups\nok");
                                const auto load_and_save = [] {
                                    keep(load_dataset("net"));
                                    for (const char* table : {"net-sum", "net-den", "net-sd", "net-grpden"}) {
                                        // Copies get names of their own, so the tables stay
                                        // unchanged for the next repetition.
                                        save_dataset(fmt::format("copy-{}", table), load_dataset(table));
                                    }
                                };
                                return Measurement{ours, seconds(load_and_save)};
                            });

}  // namespace
}  // namespace kovalt::bench
