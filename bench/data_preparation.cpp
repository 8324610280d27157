/*
 * Times data preparation commands. Most go through against_copying, which runs a command on the
 * 3,000-node network and compares it with just loading and saving that network. Matching datasets
 * is compared with itself on half as many rows.
 */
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
    // `settings` stands directly before "ok", so each setting must end in its own line break; an
    // empty string leaves only the input name.
    return {command_seconds(fmt::format("command {}\nset InputFn = net\n{}ok", handler, settings), runs),
            seconds([] { save_dataset("copy", load_dataset("net")); }, runs)};
}

const Job symmetrize("Symmetrize, 3,000 nodes", "loading and saving", 3,
                     [] { return against_copying("Symmetrize1Click"); });
const Job transpose("Transpose, 3,000 nodes", "loading and saving", 3,
                    [] { return against_copying("Transpose1Click"); });
const Job dichotomize("Dichotomize, 3,000 nodes", "loading and saving", 3,
                      [] { return against_copying("Dichotomize1Click"); });

// Two rules, parted by a bar: 1 becomes 2 and 0 becomes 5, so absent ties change as well.
const Job recode("Recode, two rules, 3,000 nodes", "loading and saving", 3, [] {
    return against_copying("Recode1Click", "set Memo1 = Values 1 to 1 become 2|Values 0 to 0 become 5\n");
});
const Job main_component("Extract main component, 3,000 nodes", "loading and saving", 3,
                         [] { return against_copying("Extractmaincomponent1Click"); });

/// Three attribute datasets of `rows` labelled rows that overlap by half, matched by their union.
double match_multiple_seconds(int rows) {
    for (int d = 0; d < 3; ++d) {
        tsmat attributes(rows, 3);
        for (int i = 1; i <= rows; ++i) {
            // With 100,000 rows the labels run from 1, 50,001 and 100,001. Neighbouring datasets
            // share 50,000 labels, the first and third none, and the union has 200,000.
            attributes.rdvn.append(fmt::format("node{}", i + d * rows / 2));
            for (int j = 1; j <= 3; ++j) attributes(i, j) = static_cast<float>(i % 7 + j);
        }
        save_dataset(fmt::format("attributes{}", d), attributes);
    }
    return command_seconds(R"(
        command MatchMultipleDatasets1Click
        set PrimaryFn = attributes0
        set Memo1 = attributes1|attributes2
        set Method = #2
        set Dimension = Rows
        set SortMethod = #0
        ok)");
}

// Linear work gives a ratio of 2 and sorting about 2.13, both under the limit; comparing all pairs
// of labels would give 4.
const Job match_multiple("Match Multiple Datasets, union of 3 x 100,000 rows", "50,000 rows", 2.3, [] {
    return Measurement{match_multiple_seconds(100000), match_multiple_seconds(50000)};
});

}  // namespace
}  // namespace kovalt::bench
