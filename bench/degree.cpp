/*
 * Times the Degree command against loading the network it reads, then sets the memory peak of a
 * larger run against the size of its data file.
 */
#include "commands.h"
#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

constexpr std::string_view degree_script = "command Degree2Click\nset InputFn = net\nok";

const Job degree("Degree, 3,000 nodes", "loading the dataset", 3, [] {
    save_dataset("net", sparse_network());
    return Measurement{command_seconds(degree_script), seconds([] { keep(load_dataset("net")); })};
});

const Job degree_memory("Degree, 10,000 nodes: peak MB", "the data file, MB", 3, [] {
    save_dataset("net", sparse_network(10000));
    command_seconds(degree_script, 1);
    // The peak is the whole process's, so it includes building and saving the network.
    return Measurement{peak_megabytes(), file_megabytes("net.##d")};
});

}  // namespace
}  // namespace kovalt::bench
