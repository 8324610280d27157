// Whole commands whose results have a labelled row for each cell or each row of a large sparse network.

#include "commands.h"
#include "dataset/dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

// The timing job and the memory job share each script, so both measure the same command.
constexpr std::string_view matrix_to_vector_script = "command MatrixtoVector1Click\nset InputFn = net\nok";
constexpr std::string_view combinations_script = "command Countcombinations1Click\nset inputfn = net\nok";

Measurement against_plain_read_and_write(std::string_view script, std::string_view output) {
    save_dataset("net", power_law_network(5000));
    const double ours = command_seconds(script);
    // Must follow the command, which creates the output. The yardstick then writes exactly as many
    // bytes as the command's header and data files hold.
    const std::uintmax_t saved = bytes_of({output});
    return {ours, seconds([&] {
                read_plainly("net.##d");
                write_plainly(saved);
            })};
}

Measurement peak_memory(std::string_view script) {
    save_dataset("net", power_law_network(10000));
    // Runs once for its effect on memory; the time is dropped.
    command_seconds(script, 1);
    // The peak is the whole process's, so it includes building and saving the network. With 4-byte
    // dense cells the file takes 10,000 x 10,000 x 4 = 400 million bytes, and a limit of 3 allows
    // about 1,200 million.
    return {peak_megabytes(), file_megabytes("net.##d")};
}

const Job matrix_to_vector("Matrix to Vector, 5,000 nodes, power law", "plain read, plain write", 3,
                           [] { return against_plain_read_and_write(matrix_to_vector_script, "net-vec"); });
const Job matrix_to_vector_memory("Matrix to Vector, 10,000 nodes: peak MB", "the data file, MB", 3,
                                  [] { return peak_memory(matrix_to_vector_script); });
const Job combinations("Count combinations, 5,000 nodes, power law", "plain read, plain write", 3,
                       [] { return against_plain_read_and_write(combinations_script, "net-combinationfreqs"); });
const Job combinations_memory("Count combinations, 10,000 nodes: peak MB", "the data file, MB", 3,
                              [] { return peak_memory(combinations_script); });

}  // namespace
}  // namespace kovalt::bench
