/*
 * Times algebra statements as whole commands: an addition against bare loading and saving, QAP
 * against the dialog command, and random-walk betweenness against itself at half the size. Each
 * job saves its inputs first, because the scripts find them by name.
 */
#include "commands.h"
#include "core/node_list_conversion.h"
#include "dataset/dataset.h"
#include "graph/components.h"
#include "harness.h"
#include "networks.h"
#include "qap.h"
#include "support/matrices.h"

namespace kovalt::bench {
namespace {

const Job adding("algebra: add two 3,000 x 3,000 datasets", "loading both, saving one", 2, [] {
    save_dataset("a", test::random_network(3000, 0.5, test::Ties::directed, 1));
    save_dataset("b", test::random_network(3000, 0.5, test::Ties::directed, 2));
    constexpr int runs = 7;
    // Two loads and one save, the same traffic that the addition needs.
    const auto load_and_save = [] {
        keep(load_dataset("a"));
        save_dataset("copy", load_dataset("b"));
    };
    return Measurement{command_seconds("algebra sum = add(a, b)", runs), seconds(load_and_save, runs)};
});

const Job qap("algebra: QAP(A B), 200 nodes, 10,000 permutations", "the QAP Correlation command, fast", 1.2, [] {
    save_dataset("a", qap_network(1));
    save_dataset("b", qap_network(2));
    return Measurement{command_seconds("algebra y = qap(a b)"),
                       command_seconds("command QAPCorrelation2Click\nset Memo1 = a|b\nset pNumPerm = 10000\nok")};
});

/// Random-walk betweenness of a connected network of n nodes, mean degree 10, as a whole statement.
double random_walk_seconds(int n) {
    const tnodelist network = sparse_network(n, 10);
    // A random network may fall into pieces, so connection is checked before anything is timed.
    if (!isconnected(Graph(network), Connection::weak)) throw Error("The benchmark network is not connected.");
    save_dataset("net", CopyToTmat<tsmat>(network));
    return command_seconds("algebra y = rwb(net)", 3);
}

// Doubling the nodes multiplies cubic work by 8, so a limit of 10 leaves some room for noise.
const Job random_walks("algebra: RWB on 1,000 nodes, mean degree 10", "RWB on 500 nodes", 10, [] {
    return Measurement{random_walk_seconds(1000), random_walk_seconds(500)};
});

}  // namespace
}  // namespace kovalt::bench
