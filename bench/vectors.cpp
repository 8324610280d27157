#include "core/value_index.h"
#include "harness.h"

namespace kovalt::bench {
namespace {

/// Work that scales linearly takes twice as long for twice the size.
Measurement doubling(int n, void (*work)(int n)) {
    return {seconds([&] { work(2 * n); }, 7), seconds([&] { work(n); }, 7)};
}

void append_labels(int n) {
    tvec<std::string> labels;
    for (int i = 1; i <= n; ++i) labels.append(std::to_string(i));
    keep(labels);
}

void look_up_labels(int n) {
    LabelIndex index;
    for (int i = 1; i <= n; ++i) index.appendifnew(std::to_string(i));
    for (const std::string& label : index.values()) keep(index.lookup(label));
}

const Job appending("append 2,000,000 labels", "half as many", 3, [] { return doubling(1'000'000, append_labels); });
const Job looking_up("index and look up 100,000 labels", "half as many", 3,
                     [] { return doubling(50'000, look_up_labels); });

}  // namespace
}  // namespace kovalt::bench
