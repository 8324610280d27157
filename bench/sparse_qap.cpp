// The QAP tests and regressions, whole commands with their defaults, on two large sparse networks of one kind.

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "commands.h"
#include "dataset/dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

/// The dependent, or the fixed network, is "net"; the other is grown with another seed.
void save_networks(int n) {
    save_dataset("net", power_law_network(n, 1));
    save_dataset("other", power_law_network(n, 2));
}

/// The ties of a network as plain neighbour lists, counted from 0.
std::vector<std::vector<int>> neighbour_lists(const tnodelist& network) {
    std::vector<std::vector<int>> lists(network.nr());
    for (int ego = 1; ego <= network.nr(); ++ego) {
        for (const int alter : network.getalters(ego)) lists[ego - 1].push_back(alter - 1);
    }
    return lists;
}

/// The least that a permutation test of two sparse networks costs: a plain read of both, and for each permutation
/// a shuffle of the nodes and `products` sums, over the ties of one network, of their products with the other's
/// cells at the permuted places (its permuted row spread out, and read at the permuted columns).
double least_permutation_seconds(int permutations, int products) {
    const auto fixed = neighbour_lists(power_law_network(5000, 1));
    const auto permuted = neighbour_lists(power_law_network(5000, 2));
    const int n = static_cast<int>(fixed.size());
    return seconds(
        [&] {
            read_plainly("net.##d");
            read_plainly("other.##d");
            std::mt19937 random(1);
            std::vector<int> p(n);
            std::iota(p.begin(), p.end(), 0);
            std::vector<double> spread(n);
            std::vector<int> owner(n, -1);
            int stamp = -1;  // each row of each product marks its own cells, so that nothing needs clearing
            for (int k = 0; k < permutations; ++k) {
                std::shuffle(p.begin(), p.end(), random);
                for (int product = 0; product < products; ++product) {
                    double sum = 0;
                    for (int i = 0; i < n; ++i) {
                        ++stamp;
                        for (const int c : permuted[p[i]]) spread[c] = 1, owner[c] = stamp;
                        for (const int j : fixed[i]) {
                            if (owner[p[j]] == stamp) sum += spread[p[j]];
                        }
                    }
                    keep(sum);
                }
            }
        },
        1);
}

/// The command against the least its permutations cost.
Measurement against_least(const std::string& script, int permutations, int products) {
    save_networks(5000);
    const double ours = command_seconds(script);
    return {ours, least_permutation_seconds(permutations, products)};
}

Measurement peak_memory(const std::string& script) {
    save_networks(10000);
    command_seconds(script, 1);
    return {peak_megabytes(), file_megabytes("net.##d")};
}

const std::string correlation_script = "command QAPCorrelation2Click\nset Memo1 = net|other\nok";
const std::string double_dekker_script =
    "command NewSemiPartiallingMRQAP1Click\nset inputdep = net\nset InputInd = other\nok";
const std::string y_permutation_script =
    "command QAPRegressionwmissing1Click\nset InputDep = net\nset InputInd = other\nok";
const std::string semi_partialling_script =
    "command DekkerPartialling1Click\nset InputDep = net\nset InputInd = other\nok";
const std::string full_partialling_script =
    "command FullPartialling1Click\nset InputDep = net\nset InputInd = other\nok";

const Job correlation("QAP Correlation, 5,000 nodes, power law", "plain read, its 5,000 sparse products", 1.2,
                      [] { return against_least(correlation_script, 5000, 1); });

const Job correlation_memory("QAP Correlation, 10,000 nodes: peak MB", "the data file, MB", 3,
                             [] { return peak_memory(correlation_script); });

const Job double_dekker("MR-QAP Double Dekker, 5,000 nodes, power law", "plain read, its 2 x 2,000 sparse products",
                        1.5, [] { return against_least(double_dekker_script, 2000, 2); });

const Job double_dekker_memory("MR-QAP Double Dekker, 10,000 nodes: peak MB", "the data file, MB", 3,
                               [] { return peak_memory(double_dekker_script); });

const Job y_permutation("MR-QAP Y-permutation, 5,000 nodes, power law", "plain read, its 2,000 sparse products", 1.5,
                        [] { return against_least(y_permutation_script, 2000, 1); });

const Job y_permutation_memory("MR-QAP Y-permutation, 10,000 nodes: peak MB", "the data file, MB", 3,
                               [] { return peak_memory(y_permutation_script); });

const Job semi_partialling("MR-QAP semi-partialling, 5,000 nodes, power law",
                           "plain read, its 2 x 2,000 sparse products", 1.5,
                           [] { return against_least(semi_partialling_script, 2000, 2); });

const Job full_partialling("MR-QAP full partialling, 5,000 nodes, power law",
                           "plain read, its 2 x 2,000 sparse products", 1.5,
                           [] { return against_least(full_partialling_script, 2000, 2); });

const Job partialling_memory("MR-QAP semi-partialling, 10,000 nodes: peak MB", "the data file, MB", 3,
                             [] { return peak_memory(semi_partialling_script); });

}  // namespace
}  // namespace kovalt::bench
