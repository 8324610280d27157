/*
 * Reduces a network to block values by groups of nodes, and a sequence of states to counts of its
 * transitions. The block command gives the partition's groups one numbering, applies it to each
 * matrix of the network in turn, and writes each result before the next. The transition command
 * checks all its states before it uses them as row and column numbers.
 */
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/keywords.h"
#include "base/number_text.h"
#include "platform/progress.h"

namespace kovalt::algebra {
namespace {

enum class Method { sum, average, minimum, maximum };

Method method_of(std::string_view word) {
    if (MatchKeywords(word, "av")) return Method::average;
    if (MatchKeywords(word, "mi")) return Method::minimum;
    if (MatchKeywords(word, "ma")) return Method::maximum;
    return Method::sum;
}

/// One matrix of block values from the cells of a network whose node i is in group[i] (1..k).
tsmat aggregate(const tsmat& x, const std::vector<int>& group, int k, Method method, bool diagonal) {
    tdmat values(k, k);
    timat counts(k, k);
    for (int i = 1; i <= x.nr(); ++i) {
        const std::span<const float> row = x.row(i);
        for (int j = 1; j <= x.nc(); ++j) {
            const float cell = row[j - 1];
            if ((i == j && !diagonal) || is_missing(cell)) continue;
            double& value = values(group[i], group[j]);
            // The first cell counted in a block replaces the starting value, which would otherwise
            // compete with the real cells for the minimum or maximum.
            const bool first = counts(group[i], group[j])++ == 0;
            switch (method) {
                case Method::sum:
                case Method::average: value += cell; break;
                case Method::minimum: value = first || cell < value ? cell : value; break;
                case Method::maximum: value = first || cell > value ? cell : value; break;
            }
        }
    }
    tsmat blocks(k, k);
    for (int g = 1; g <= k; ++g) {
        for (int h = 1; h <= k; ++h) {
            // Only counted cells divide the sum: 2, 4 and a missing cell average to 3. A block
            // without any, such as a one-node group whose diagonal is left out, is not divided by
            // zero.
            const bool divides = method == Method::average && counts(g, h) != 0;
            blocks(g, h) = static_cast<float>(divides ? values(g, h) / counts(g, h) : values(g, h));
        }
    }
    return blocks;
}

}  // namespace

void AlgAggregateBy(Call& call) {
    constexpr std::string_view syntax = "Syntax is aggby(<matrix> <vector> [Sum|Avg|Min|Max]";
    tsmatds x = call.open_or_unable(syntax);
    if (!x.IsSquare()) throw Error("Matrix not square.");
    auto partition = call.open_or_unable<timatds>(syntax);
    if (partition.nr() != x.nr()) throw Error("Dimensions don't match");
    if (partition.nc() < 1) throw Error("Dimensions don't match");
    const std::string word = call.word();
    const Method method = method_of(word);
    // The same word serves both tests, so one that asks for the diagonal and matches no method
    // gives sums.
    const bool diagonal = MatchKeywords(word, "diag|true|yes");

    // The groups are all the values that any matrix of the partition holds; a node's is that of the first matrix.
    std::map<int, int> groups;
    std::vector<int> first(x.nr() + 1);
    for (const int k : partition.matrices()) {
        for (int i = 1; i <= partition.nr(); ++i) {
            groups.emplace(partition(i, 1), 0);
            if (k == 1) first[i] = partition(i, 1);
        }
    }
    tstrvec labels;
    // The map runs in ascending order of value: nodes with 7, 3, 7 get groups 2, 1, 2. A value
    // found only in a later matrix still gets a row and a column.
    for (auto& [value, number] : groups) {
        number = labels.n() + 1;
        labels.append(std::to_string(value));
    }
    std::vector<int> group(x.nr() + 1);
    for (int i = 1; i <= x.nr(); ++i) group[i] = groups.at(first[i]);

    const int k = labels.n();
    const tstrvec matrix_labels = x.mdvn;
    DatasetWriter writer(call.output);
    for (const int m : x.matrices()) {
        checkpoint(m, x.nm());
        tsmat blocks = aggregate(x, group, k, method, diagonal);
        blocks.rdvn = blocks.cdvn = labels;
        matrix_labels.hasval() ? writer.append(blocks, matrix_labels.labelget(m)) : writer.append(blocks);
    }
    writer.finish();
}

void AlgTransitions(Call& call) {
    const std::string name = call.required();
    // Read as reals, so that a missing or fractional state is seen for what it is.
    const tsmat sequence = load_dataset(name);
    if (sequence.nc() < 1) throw Refusal(fmt::format("ERROR: {} holds no column of states.", name));
    std::vector<float> states;
    for (int i = 1; i <= sequence.nr(); ++i) states.push_back(sequence(i, 1));
    std::vector<float> distinct = states;
    std::ranges::sort(distinct);
    const int d = static_cast<int>(std::ranges::unique(distinct).begin() - distinct.begin());
    for (const float state : states) {
        // States 1, 3, 3 have two different values, so d is 2 and the 3 is refused.
        if (state >= 1 && state <= d && state == std::floor(state)) continue;
        throw Refusal(
            fmt::format("ERROR: The states of {} must be numbered from 1 to {}, the number of different "
                        "states; it holds {}.",
                        name, d, is_missing(state) ? std::string("a missing value") : FloatToStr(state)));
    }
    timat counts(d, d);
    // The row is the state left, the column the state entered: 1, 2, 2, 1 adds one to each of (1,
    // 2), (2, 2) and (2, 1). Testing i + 1 keeps an empty sequence from wrapping the unsigned
    // size.
    for (std::size_t i = 0; i + 1 < states.size(); ++i) ++counts(int(states[i]), int(states[i + 1]));
    save_dataset(call.output, counts);
}

}  // namespace kovalt::algebra
