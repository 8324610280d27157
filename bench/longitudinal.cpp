/*
 * Times the Moving Windows command against the input and output it cannot avoid. The job stacks
 * random slices into one dataset, then compares the command with a loop that loads every slice and
 * saves as many matrices as there are windows.
 */
#include "commands.h"
#include "dataset/dataset.h"
#include "harness.h"
#include "support/matrices.h"

namespace kovalt::bench {
namespace {

// The script spells out its window size, so width must change together with it.
constexpr int slices = 40, width = 4, nodes = 1000;

const Job moving_windows("Moving Windows, 40 slices of 1,000 nodes, 4 per window", "loading slices, saving windows",
                         1.5, [] {
                             DatasetWriter stack("waves");
                             // The slice number is the seed, so the slices differ but repeat from
                             // run to run.
                             for (int k = 1; k <= slices; ++k) {
                                 stack.append(
                                     test::random_network(nodes, 0.01, test::Ties::directed, static_cast<unsigned>(k)));
                             }
                             stack.finish();
                             constexpr int runs = 3;
                             const auto load_and_save = [] {
                                 tsmatds input = open_dataset("waves");
                                 for (const int k : input.matrices()) keep(k);
                                 DatasetWriter windows("copy");
                                 // 40 slices with 4 per window give 37 windows. They are saved
                                 // without computing their contents.
                                 for (int t = 1; t <= slices - width + 1; ++t) windows.append(tsmat(nodes, nodes));
                                 windows.finish();
                             };
                             return Measurement{command_seconds("command MovingWindows1Click\nset InputFn = waves\n"
                                                                "set SlicesPerWindow = 4\nok",
                                                                runs),
                                                seconds(load_and_save, runs)};
                         });

}  // namespace
}  // namespace kovalt::bench
