/*
 * Times the two computations of structural holes on one sparse network, each against loading that
 * network and saving three tables of its result. The tables are computed once beforehand, so the
 * yardstick holds file work alone.
 */
#include "analysis/ego/holes/structural_holes.h"

#include <fmt/format.h>

#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

Measurement against_files(const std::function<StructuralHoles(const tsmat&)>& compute) {
    save_dataset("net", sparse_network());
    const tsmat network = load_dataset("net");
    const StructuralHoles holes = compute(network);
    // Counts on through repeated rounds, so that each save gets a new name: result1 to result3 in
    // the first round, result4 to result6 in the second.
    int saved = 0;
    const auto load_and_save = [&] {
        keep(load_dataset("net"));
        for (const tsmat* table : {&holes.measures, &holes.redundancy, &holes.constraint}) {
            save_dataset(fmt::format("result{}", ++saved), *table);
        }
    };
    return {seconds([&] { keep(compute(network)); }), seconds(load_and_save)};
}

const Job ego_networks("Structural holes, ego networks, 3,000 nodes", "loading and saving", 3,
                       [] { return against_files([](const tsmat& network) { return ego_network_holes(network); }); });

const Job whole_network("Structural holes, whole network, 3,000 nodes", "loading and saving", 3, [] {
    return against_files([](const tsmat& network) { return whole_network_holes(network); });
});

}  // namespace
}  // namespace kovalt::bench
