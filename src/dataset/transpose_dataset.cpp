/*
 * Rearranges the three dimensions of a dataset. The type is first turned into an entry that names
 * the input dimension behind each output dimension, and that entry drives the sizes, labels and
 * title of the result. If the levels stay levels, matrices are read, transposed where needed and
 * appended one by one; otherwise the whole result is built in memory and appended once.
 */
#include "dataset/transpose_dataset.h"

#include <array>

#include "base/keywords.h"
#include "base/strings.h"
#include "core/transpose.h"
#include "dataset/dataset.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// The input dimension behind each dimension of the output.
struct Rearrangement {
    Dimension columns, rows, levels;
    std::string_view title_suffix;
};

Rearrangement rearrangement(transposetype type) {
    constexpr Dimension r = Dimension::rows, c = Dimension::columns, l = Dimension::matrices;
    // Indexed by the value of the type, so the entries must stay in the order of its enumerators.
    constexpr std::array<Rearrangement, 6> in_order_of_type{{
        {c, r, l, ""},
        {c, l, r, "/ rows <-> levs"},
        {r, c, l, "/ rows <-> cols"},
        {r, l, c, "/ rows->cols, levs->rows, cols->levs"},
        {l, c, r, "/ levs->cols, cols->rows, rows->levs"},
        {l, r, c, "/ cols <-> levs"},
    }};
    return in_order_of_type[static_cast<int>(type)];
}

void describe(tmat& result, const tmat& input, const Rearrangement& from) {
    result.setdim(input.size(from.rows), input.size(from.columns), input.size(from.levels));
    result.rdvn = input.labels(from.rows);
    result.cdvn = input.labels(from.columns);
    result.mdvn = input.labels(from.levels);
    result.title = input.title + std::string(from.title_suffix);
}

void move_levels(tsmatds& input, tsmat3& result, const Rearrangement& from) {
    result.allocsize(result.nr(), result.nc());
    for (const int k : input.matrices()) {
        checkpoint(k, input.nm());
        for (int i = 1; i <= input.nr(); ++i) {
            for (int j = 1; j <= input.nc(); ++j) {
                const auto along = [=](Dimension d) {
                    return d == Dimension::rows ? i : d == Dimension::columns ? j : k;
                };
                // For clr, whose entry is c, l, r, input cell (2, 3) of matrix 4 lands in level 2,
                // row 4, column 3.
                result(along(from.levels), along(from.rows), along(from.columns)) = input(i, j);
            }
        }
    }
}

}  // namespace

transposetype TransposeCode(std::string_view d1, std::string_view d2, std::string_view d3) {
    using enum transposetype;
    if (d1.empty()) return crl;
    std::string code;
    for (const std::string_view word : {d1, d2, d3}) {
        // Empty words add nothing, so "rows" with "matrices" gives RL, one of the spellings of
        // clr.
        if (!word.empty()) code += initial_of(word) == 'M' ? 'L' : initial_of(word);
    }
    return find_keyword<transposetype>(
               code,
               {{"@clr|@lr|@rl", clr}, {"@rcl|@rc|@cr", rcl}, {"@rlc", rlc}, {"@lcr", lcr}, {"@lrc|@lc|@cl", lrc}})
        .value_or(crl);
}

void TransposeDataset(std::string_view input, std::string_view output, transposetype type) {
    const Rearrangement from = rearrangement(type);
    tsmatds source = open_dataset(input);
    tsmat3 result;
    describe(result, source, from);
    DatasetWriter writer(output);
    if (from.levels == Dimension::matrices) {
        for (const int k : source.matrices()) {
            checkpoint(k, source.nm());
            // Of the two types that keep the levels, only rcl exchanges rows and columns; crl
            // passes the matrix on as it is.
            if (type == transposetype::rcl) transpose(source);
            writer.append(source);
        }
    } else {
        move_levels(source, result, from);
        writer.append(result);
    }
    writer.finish(result);
}

}  // namespace kovalt
