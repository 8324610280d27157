#include "core/value_index.h"
#include "harness.h"

namespace kovalt::bench {
namespace {

// Work that scales linearly takes twice as long for twice the size; quadratic work four times.

tvec<std::string> numbered_labels(int n) {
    tvec<std::string> labels;
    for (int i = 1; i <= n; ++i) labels.append(std::to_string(i));
    return labels;
}

double append_seconds(int n) {
    return seconds([&] { keep(numbered_labels(n)); }, 7);
}

double look_up_seconds(int n) {
    const LabelIndex index(numbered_labels(n));
    const auto look_up_all = [&] {
        for (const std::string& label : index.values()) keep(index.lookup(label));
    };
    return seconds(look_up_all, 100);
}

const Job appending("append 2,000,000 labels", "half as many", 3, [] {
    return Measurement{append_seconds(2'000'000), append_seconds(1'000'000)};
});

// Both sizes fit the cache; a pair that straddles it would measure the memory.
const Job looking_up("look up each of 10,000 labels", "half as many", 3, [] {
    return Measurement{look_up_seconds(10'000), look_up_seconds(5'000)};
});

}  // namespace
}  // namespace kovalt::bench
