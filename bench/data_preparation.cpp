#include <fmt/format.h>

#include "commands.h"
#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

/// Many, because a run is short and what writing costs varies widely.
constexpr int runs = 25;

Measurement against_copying(std::string_view handler, std::string_view settings = {}) {
    save_dataset("net", sparse_network());
    return {command_seconds(fmt::format("command {}\nset InputFn = net\n{}ok", handler, settings), runs),
            seconds([] { save_dataset("copy", load_dataset("net")); }, runs)};
}

const Job symmetrize("Symmetrize, 3,000 nodes", "loading and saving", 3,
                     [] { return against_copying("Symmetrize1Click"); });
const Job transpose("Transpose, 3,000 nodes", "loading and saving", 3,
                    [] { return against_copying("Transpose1Click"); });
const Job dichotomize("Dichotomize, 3,000 nodes", "loading and saving", 3,
                      [] { return against_copying("Dichotomize1Click"); });

const Job recode("Recode, two rules, 3,000 nodes", "loading and saving", 3, [] {
    return against_copying("Recode1Click", "set Memo1 = Values 1 to 1 become 2|Values 0 to 0 become 5\n");
});
const Job main_component("Extract main component, 3,000 nodes", "loading and saving", 3,
                         [] { return against_copying("Extractmaincomponent1Click"); });

}  // namespace
}  // namespace kovalt::bench
