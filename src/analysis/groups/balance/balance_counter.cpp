/*
 * Counts ordered triples of distinct nodes by the kinds of their three pairs, for a whole network
 * or node by node. The ordered pairs are first reduced to codes 0..5, so the cubic loops only look
 * codes up and combine them as base-6 digits into a category index. The label list is built in the
 * same digit order, which lets a caller match counts to labels by position.
 */
#include "analysis/groups/balance/balance_counter.h"

#include <cmath>
#include <vector>

#include "base/values.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr std::array<std::string_view, 6> dyad_codes = {"Ps", "Pd", "Ns", "Nd", "s", "d"};

// The value is rounded before the comparison, so 0.6 makes a tie and 0.4 does not.
bool rounds_to_tie(float x) { return !is_missing(x) && std::nearbyint(x) >= 1; }

/// Each ordered pair's code 0..5, row by row, and whether it is tied at all.
struct CodedPairs {
    int n;
    std::vector<std::uint8_t> code;

    int operator()(int x, int y) const { return code[static_cast<std::size_t>(x - 1) * n + (y - 1)]; }
    // Codes 0..3 are the P and N kinds; 4 and 5 mean no tie.
    bool tied(int x, int y) const { return (*this)(x, y) < 4; }
};

CodedPairs code_pairs(const SignedNetwork& network) {
    const int n = network.attribute.n();
    CodedPairs pairs{n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * n)};
    for (int x = 1; x <= n; ++x) {
        for (int y = 1; y <= n; ++y) {
            // A pair tied in both networks counts as positive, because the negative network is
            // asked second.
            const int tie = rounds_to_tie(network.positive(x, y)) ? 0 : rounds_to_tie(network.negative(x, y)) ? 1 : 2;
            const int different = network.attribute[x] != network.attribute[y];
            // A negative tie between unlike nodes gives 2 * 1 + 1 = 3, the position of Nd in
            // dyad_codes.
            pairs.code[static_cast<std::size_t>(x - 1) * n + (y - 1)] = static_cast<std::uint8_t>(2 * tie + different);
        }
    }
    return pairs;
}

}  // namespace

std::array<std::string, balance_categories> balance_category_labels() {
    std::array<std::string, balance_categories> labels;
    int c = 0;
    for (const std::string_view first : dyad_codes) {
        for (const std::string_view second : dyad_codes) {
            for (const std::string_view third : dyad_codes) {
                labels[c++] = std::string(first) + "|" + std::string(second) + "|" + std::string(third);
            }
        }
    }
    return labels;
}

std::array<std::int64_t, balance_categories> count_balance_triples(const SignedNetwork& network) {
    const CodedPairs code = code_pairs(network);
    const int n = code.n;
    std::array<std::int64_t, balance_categories> counts{};
    for (int i = 1; i <= n; ++i) {
        checkpoint();
        for (int j = 1; j <= n; ++j) {
            if (j == i) continue;
            // Pair codes 1, 2 and 5 give index 36 + 12 + 5 = 53, which is the label Pd|Ns|d.
            const int ij = 36 * code(i, j);
            for (int k = 1; k <= n; ++k) {
                if (k != i && k != j) ++counts[ij + 6 * code(j, k) + code(i, k)];
            }
        }
    }
    return counts;
}

timat count_node_triples(const SignedNetwork& network, bool within_ego_network) {
    const CodedPairs code = code_pairs(network);
    const int n = code.n;
    timat table(n, balance_categories);
    for (int i = 1; i <= n; ++i) {
        checkpoint();
        const std::span<int> row = table.row(i);
        for (int k = 1; k <= n; ++k) {
            if (k == i) continue;
            const int ik = 36 * code(i, k);
            for (int l = 1; l <= n; ++l) {
                // The ego test looks only at the pair (i, l), so k may be untied to i.
                if (l == i || l == k || (within_ego_network && !code.tied(i, l))) continue;
                ++row[ik + 6 * code(k, l) + code(i, l)];
            }
        }
    }
    return table;
}

}  // namespace kovalt
