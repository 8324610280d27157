/*
 * Sets the QAP correlation against the least work it could do: shuffle the nodes, then multiply
 * and add the cells of two networks. Both sides get the same two matrices and the same number of
 * permutations, 200 million products in all.
 */
#include "qap.h"

#include <random>

#include "core/shuffle.h"
#include "harness.h"
#include "numeric/significance/qap.h"

namespace kovalt::bench {

tsmat qap_network(unsigned seed) {
    std::mt19937 generator(seed);
    tsmat m(qap_nodes, qap_nodes);
    for (float& cell : m.cells()) cell = std::uniform_real_distribution<float>(1, 10)(generator);
    return m;
}

double bare_qap_seconds(const tsmat& a, const tsmat& b) {
    return seconds([&] {
        tivec p = one2n(qap_nodes);
        for (int k = 0; k < qap_permutations; ++k) {
            // Shuffles the order left by the previous round; it stays a permutation throughout.
            randomlypermute(p);
            double sum = 0;
            for (int i = 1; i <= qap_nodes; ++i) {
                const auto row_a = a.row(i);
                const auto row_b = b.row(p[i]);
                // Node numbers start at 1 and row positions at 0, hence the subtractions.
                for (int j = 1; j <= qap_nodes; ++j) sum += double{row_a[j - 1]} * row_b[p[j] - 1];
            }
            keep(double{sum});
        }
    });
}

namespace {

const Job correlation("QAP correlation, 200 nodes, 5,000 permutations", "bare multiply-adds", 3, [] {
    const tsmat a = qap_network(1);
    const tsmat b = qap_network(2);
    return Measurement{seconds([&] { keep(runcorrpermutations(a, b, qap_permutations)); }), bare_qap_seconds(a, b)};
});

}  // namespace
}  // namespace kovalt::bench
