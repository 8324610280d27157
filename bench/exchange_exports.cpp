#include <filesystem>

#include "base/text_file.h"
#include "commands.h"
#include "dataset/dataset.h"
#include "formats/exchange/metis/metis_graph.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

const Job metis("Metis export, 3,000 nodes", "load the dataset, write the file's bytes", 1.5, [] {
    save_dataset("net", sparse_network());
    // The command's work without the window that shows the file: load, write, replace.
    const double ours = seconds([] {
        TextWriter file("net.graph");
        write_metis_graph(file, load_dataset("net"), MetisWeights::none);
        file.close();
    });
    const auto size = std::filesystem::file_size("net.graph");
    return Measurement{ours, seconds([&] {
                           keep(load_dataset("net"));
                           write_plainly(size);
                       })};
});

double krackplot_seconds(int n) {
    save_dataset("net", sparse_network(n));
    return command_seconds("command Krackplot2Click\nset InputNetFn = net\nset InputCoordFn = MDS\nok", 1);
}

const Job krackplot("Krackplot export with MDS coordinates, 3,000 nodes", "1,500 nodes", 4.5, [] {
    std::vector<double> large, small;
    for (int run = 0; run < 3; ++run) {
        large.push_back(krackplot_seconds(3000));
        small.push_back(krackplot_seconds(1500));
    }
    return Measurement{std::ranges::min(large), std::ranges::min(small)};
});

}  // namespace
}  // namespace kovalt::bench
