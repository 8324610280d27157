/*
 * Shuffles a 0/1 matrix in place through many small trades that keep every row and column total.
 * Each step draws a few random rows and columns, looks for a closed cycle of cells that alternates
 * between 1 and 0, and swaps the values along it; a draw that yields none leaves the matrix alone
 * but still uses up the step. Rectangles and hexagons share one cycle type, while the two attempt
 * functions decide which cycles the diagonal and symmetry options permit.
 */
#include "graph/fixed_marginals.h"

#include <algorithm>
#include <array>

#include "base/random.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr std::int64_t steps_between_checkpoints = 1 << 16;

template <std::size_t N>
using Lines = std::array<int, N>;

template <std::size_t N>
Lines<N> draw(int size, SystemGenerator& generator) {
    Lines<N> lines;
    for (int& line : lines) line = generator.below(size) + 1;
    return lines;
}

// Comparing neighbours and the two ends covers every pair only for up to three lines.
template <std::size_t N>
bool all_different(Lines<N> lines) {
    return lines[0] != lines[N - 1] && std::ranges::adjacent_find(lines) == lines.end();
}

// Whether rows[k] equals columns[k] for some k: equal with not_equal_to asks if all pairs differ,
// and the answer is negated. Rows {2, 5} and columns {4, 5} meet at (5, 5).
template <std::size_t N>
bool meet_on_diagonal(const Lines<N>& rows, const Lines<N>& columns) {
    return !std::ranges::equal(rows, columns, std::ranges::not_equal_to{});
}

/// In each of its rows, a tie moves from one column to another.
template <std::size_t N>
struct Cycle {
    // `from` and `to` must hold the same columns in a different order, so that each column loses
    // one tie and gains one.
    Lines<N> rows, from, to;

    bool alternates_in(const timat& m) const {
        for (std::size_t k = 0; k < N; ++k) {
            if (m(rows[k], from[k]) != 1 || m(rows[k], to[k]) != 0) return false;
        }
        return true;
    }

    void flip(timat& m, bool mirrored) const {
        for (std::size_t k = 0; k < N; ++k) {
            m(rows[k], from[k]) = 0;
            m(rows[k], to[k]) = 1;
            if (!mirrored) continue;
            m(from[k], rows[k]) = 0;
            m(to[k], rows[k]) = 1;
        }
    }
};

void try_rectangle(timat& m, const SwapOptions& options, SystemGenerator& generator) {
    const Lines<2> rows = draw<2>(m.nr(), generator);
    const Lines<2> columns = draw<2>(m.nc(), generator), crossed{columns[1], columns[0]};
    if (!all_different(rows) || !all_different(columns)) return;

    // A rectangle with a corner on the diagonal overlaps its mirror image.
    const bool avoids_diagonal = options.symmetric || options.diagonal == Diagonal::excluded;
    const bool avoids_loops = options.symmetric || (avoids_diagonal && !options.loops_allowed);
    if (avoids_diagonal && meet_on_diagonal(rows, columns)) return;

    if (const Cycle<2> cycle{rows, columns, crossed}; cycle.alternates_in(m)) {
        // The corners at (rows, columns) were tested above; the crossed ones remain, here as the
        // cells that would gain a tie.
        if (!(avoids_loops && meet_on_diagonal(rows, crossed))) cycle.flip(m, options.symmetric);
    } else if (const Cycle<2> opposite{rows, crossed, columns}; opposite.alternates_in(m)) {
        if (!(options.symmetric && meet_on_diagonal(rows, crossed))) opposite.flip(m, options.symmetric);
    }
}

void try_hexagon(timat& m, const SwapOptions& options, SystemGenerator& generator) {
    const Lines<3> rows = draw<3>(m.nr(), generator);
    const Lines<3> columns = draw<3>(m.nc(), generator);
    const bool avoids_diagonal = options.diagonal == Diagonal::excluded;
    if (!all_different(rows) || !all_different(columns)) return;
    // This compares the lines as drawn; each row order below uses other cells, so those are tested
    // again.
    if (avoids_diagonal && meet_on_diagonal(rows, columns)) return;

    Lines<3> order{0, 1, 2};
    do {
        const Cycle<3> cycle{.rows = {rows[order[0]], rows[order[1]], rows[order[2]]},
                             .from = {columns[1], columns[2], columns[0]},
                             .to = {columns[2], columns[0], columns[1]}};
        // In a do-while loop, continue still evaluates the condition, which moves on to the next
        // order.
        if (!cycle.alternates_in(m)) continue;
        const bool on_diagonal = meet_on_diagonal(cycle.rows, cycle.from) || meet_on_diagonal(cycle.rows, cycle.to);
        if (!(avoids_diagonal && on_diagonal)) cycle.flip(m, false);
        // No other row order can alternate as well, since its ties would need a cell that is 0 in
        // this one.
        return;
    } while (std::ranges::next_permutation(order).found);
}

}  // namespace

void RandomizeFixedMarginals(timat& m, const SwapOptions& options, SystemGenerator& generator) {
    if (options.symmetric && !m.IsSquare()) throw Error("Only a square matrix can be kept symmetric.");
    // A hexagon is flipped without its mirror image, so symmetric runs use rectangles alone.
    const double rectangle_probability = options.symmetric ? 1 : options.rectangle_probability;
    for (std::int64_t step = 0; step < options.steps; ++step) {
        if (step % steps_between_checkpoints == 0) checkpoint(step, options.steps);
        if (generator.real() < rectangle_probability) {
            try_rectangle(m, options, generator);
        } else {
            try_hexagon(m, options, generator);
        }
    }
}

}  // namespace kovalt
