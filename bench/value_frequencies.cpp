/*
 * Times the filling and calculating of a frequency table against sorting the same values, and
 * checks the table against the sorted copy before it reports.
 */
#include "numeric/statistics/value_frequencies.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "harness.h"

namespace kovalt::bench {
namespace {

/// Strengths with two decimals from 0 to 100, one in a hundred missing: some 10,000 distinct values.
std::vector<double> strengths(int n) {
    std::mt19937 generator(11);
    std::uniform_int_distribution<int> hundredths(0, 10'000);
    std::vector<double> values(n);
    for (double& value : values) value = generator() % 100 == 0 ? missing : hundredths(generator) / 100.0;
    return values;
}

const Job value_frequencies("tvfreq: 1,000,000 values", "std::sort of them", 3, [] {
    const std::vector<double> values = strengths(1'000'000);
    tvfreq table;
    const double ours = seconds([&] {
        // The work may be timed over several rounds; without this, bign would add them up.
        table.clear();
        for (const double value : values) table.addcase(value);
        table.calc();
    });
    std::vector<double> sorted;
    const double yardstick = seconds([&] {
        // Copied within the timing, so that each round sorts unsorted values.
        sorted = values;
        std::ranges::sort(sorted);
    });
    // Missing values count too: bign must be the full million, and the map, counted from 1, must
    // end where the sorted values end.
    if (table.bign != 1'000'000 || table.map[1] != sorted.front() || table.map[table.n] != sorted.back())
        throw std::runtime_error("tvfreq disagrees with the sort");
    return Measurement{ours, yardstick};
});

}  // namespace
}  // namespace kovalt::bench
