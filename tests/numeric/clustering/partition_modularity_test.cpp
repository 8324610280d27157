#include "numeric/clustering/partition_modularity.h"

#include <random>

#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

/// Q straight from its definition: the weight within clusters less what their marginals lead one to expect, over the
/// total. With out-shares only, a cluster's expected share is the square of the share it sends.
double by_definition(const tsmat& a, const tivec& classes, int k, const ModularityOptions& options) {
    const int n = a.nr();
    const auto weight = [&](int i, int j) {
        const double x = a(i, j);
        if (is_missing(x) || (i == j && !options.include_diagonal)) return 0.0;
        if (options.weight == TieWeight::sign) return x > 0 ? 1.0 : 0.0;
        return x;
    };
    double total = 0;
    std::vector<double> sent(n + 1), received(n + 1);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            total += weight(i, j);
            sent[i] += weight(i, j);
            received[j] += weight(i, j);
        }
    }
    if (total == 0) return missing;
    double q = 0;
    if (options.expected == ExpectedShare::out_times_in) {
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (classes[i] == classes[j]) q += weight(i, j) - sent[i] * received[j] / total;
            }
        }
        return q / total;
    }
    for (int c = 1; c <= k; ++c) {
        double within = 0, out = 0;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (classes[i] != c) continue;
                out += weight(i, j);
                if (classes[j] == c) within += weight(i, j);
            }
        }
        q += within / total - (out / total) * (out / total);
    }
    return q;
}

TEST(PartitionModularity, EveryVariantMeetsItsDefinition) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-2, 4);
    tsmat a(9, 9);
    for (float& cell : a.cells()) cell = static_cast<float>(std::max(0, value(random)) == 0 ? 0 : value(random));
    a(2, 5) = a(7, 7) = a(1, 1) = static_cast<float>(missing);
    a(3, 3) = 2;
    const tivec classes{1, 2, 2, 3, 1, 3, 2, 1, 3};
    for (const TieWeight weight : {TieWeight::value, TieWeight::sign}) {
        for (const ExpectedShare expected : {ExpectedShare::out_times_in, ExpectedShare::out_squared}) {
            for (const bool diagonal : {false, true}) {
                const ModularityOptions options{weight, expected, diagonal};
                EXPECT_NEAR(partition_modularity(ModularityArcs(a, options), classes, 3),
                            by_definition(a, classes, 3, options), 1e-12);
            }
        }
    }
}

TEST(PartitionModularity, HandWorkedCases) {
    // Two triangles, apart: each half keeps all its ties and sends half of them, so Q = 2 (1/2 - 1/4).
    const tsmat apart = network(6, {{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}});
    EXPECT_DOUBLE_EQ(PartitionModularity(tivec{1, 1, 1, 2, 2, 2}, apart, 2, false), 0.5);
    EXPECT_DOUBLE_EQ(PartitionModularity(tivec{1, 1, 1, 1, 1, 1}, apart, 1, false), 0);
    // A missing cell is no tie, whatever its code.
    tsmat with_missing = apart;
    with_missing(1, 4) = static_cast<float>(missing);
    EXPECT_DOUBLE_EQ(PartitionModularity(tivec{1, 1, 1, 2, 2, 2}, with_missing, 2, false), 0.5);
    // Without a counted tie there is no value.
    EXPECT_EQ(PartitionModularity(tivec{1, 2}, matrix_of({{3, 0}, {0, NA}}), 2, false), NA);
    EXPECT_THROW((void)PartitionModularity(tivec{1, 1, 1, 2, 2, 3}, apart, 2, false), Error);
}

}  // namespace
}  // namespace kovalt::test
