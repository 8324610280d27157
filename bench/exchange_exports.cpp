/*
 * Times exports to and imports from other programs' formats. The METIS and DL jobs call the export
 * functions directly, while the VNA and Krackplot jobs run the whole command. The first three are
 * set against plain reading and writing of as much data, so the ratio shows what parsing and
 * formatting add; Krackplot is set against itself at half the size. Output sizes are taken from
 * the files the timed work left, so that work has to come first.
 */
#include <filesystem>

#include "base/settings.h"
#include "base/text_file.h"
#include "commands.h"
#include "dataset/dataset.h"
#include "formats/dl/export/dl_export.h"
#include "formats/exchange/metis/metis_graph.h"
#include "harness.h"
#include "networks.h"
#include "numeric/linear/sparse_dataset.h"

namespace kovalt::bench {
namespace {

const Job metis("Metis export, 3,000 nodes", "load the dataset, write the file's bytes", 1.5, [] {
    save_dataset("net", sparse_network());
    // The command's work without the window that shows the file: read the rows, write, replace.
    const double ours = seconds([] {
        // Opening belongs to the timed work, as the yardstick loads the dataset too.
        tsmatds dataset = open_dataset("net");
        const SparseRows network = read_sparse_leading_square(dataset, 1);
        // The rows are in memory by now, so the input can be closed before the output is written.
        dataset.ds.closeinfile();
        TextWriter file("net.graph");
        write_metis_graph(file, network, MetisWeights::none);
        file.close();
    });
    // The yardstick writes exactly as many bytes as the last timed export did.
    const auto size = std::filesystem::file_size("net.graph");
    return Measurement{ours, seconds([&] {
                           keep(load_dataset("net"));
                           write_plainly(size);
                       })};
});

const Job dl("DL export as FULLMATRIX, 3,000 nodes", "load the dataset, write the file's bytes", 3, [] {
    save_dataset("net", sparse_network());
    // The command's work with the dialog's first settings, without the window that shows the file.
    const DLExportOptions options{.style = {.line_width = 1000000,
                                            .field_width = 0,
                                            .decimals = -1,
                                            .decimals_if_fractional = printed_decimals(),
                                            .least_tie = 0.0001}};
    const double ours = seconds([&] {
        tsmatds data = open_dataset("net");
        TextWriter file("net.txt");
        write_dl_export_header(file, data, options);
        const tstrvec matrix_labels = data.mdvn;
        // The header is written once, then each matrix follows in the same file.
        for (const int k : data.matrices()) write_dl_export_matrix(file, data, k, matrix_labels, options);
        file.close();
    });
    const auto size = std::filesystem::file_size("net.txt");
    return Measurement{ours, seconds([&] {
                           keep(load_dataset("net"));
                           write_plainly(size);
                       })};
});

/// Node data of a label and two attributes for each node, and tie data of each arc with a strength.
void write_vna(const std::string& path, const tnodelist& network) {
    TextWriter file(path);
    file.put("*node data");
    file.put("ID gender age");
    // Gender alternates between 2 and 1 and age runs from 20 to 66; node 1 is "n1 2 21".
    for (int i = 1; i <= network.nr(); ++i) file.println("n{} {} {}", i, i % 2 + 1, 20 + i % 47);
    file.put("*tie data");
    file.put("from to strength");
    for (int i = 1; i <= network.nr(); ++i) {
        // The strength depends on i + j, so both arcs of a tie get the same one: 2 to 3 and 3 to 2
        // both get 1 + 5 % 5 = 1.
        for (const int j : network.getalters(i)) file.println("n{} n{} {}", i, j, 1 + (i + j) % 5);
    }
    file.close();
}

const Job vna("VNA import, 3,000 nodes and 30,000 arcs", "read the file, write the datasets' bytes", 2, [] {
    write_vna("net.vna", sparse_network());
    const double ours =
        command_seconds("command VNA1Click\nset InputFn = net.vna\nset OutputFn = net\nset afn = attributes\nok");
    // The command has to run first, since it makes the two datasets measured here.
    const std::uintmax_t size = bytes_of({"net", "attributes"});
    return Measurement{ours, seconds([&] {
                           read_plainly("net.vna");
                           write_plainly(size);
                       })};
});

double krackplot_seconds(int n) {
    save_dataset("net", sparse_network(n));
    return command_seconds("command Krackplot2Click\nset InputNetFn = net\nset InputCoordFn = MDS\nok", 1);
}

const Job krackplot("Krackplot export with MDS coordinates, 3,000 nodes", "1,500 nodes", 4.5, [] {
    std::vector<double> large, small;
    // The sizes take turns, so a slow spell of the machine is likely to touch both, and the best
    // of three counts for each. Twice the nodes at quadratic cost would give 4, just under the
    // limit.
    for (int run = 0; run < 3; ++run) {
        large.push_back(krackplot_seconds(3000));
        small.push_back(krackplot_seconds(1500));
    }
    return Measurement{std::ranges::min(large), std::ranges::min(small)};
});

}  // namespace
}  // namespace kovalt::bench
