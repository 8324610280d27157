/*
 * Finds clusters by simulating flow: it alternately squares a matrix of row shares and raises its
 * cells to a power. markov_clustering builds sparse rows, then repeats squared, inflation, pruning
 * and make_stochastic until residual_of is low enough or the iterations run out. A node's cluster
 * is read from the columns left in its row. Rows stay in ascending column order throughout, which
 * that last step relies on.
 */
#include "numeric/clustering/markov_clustering.h"

#include <algorithm>
#include <cmath>

#include "base/single_range.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

struct Cell {
    int column;
    double value;
};
using Row = std::vector<Cell>;

// A row that is empty or sums to 0 or less is left undivided.
void make_stochastic(Row& row) {
    double sum = 0;
    for (const Cell& cell : row) sum += cell.value;
    if (sum <= 0) return;
    for (Cell& cell : row) cell.value /= sum;
}

/// The product of the rows with themselves, each row from the same unchanged rows.
std::vector<Row> squared(const std::vector<Row>& rows, double dropped_below) {
    const int n = static_cast<int>(rows.size()) - 1;
    std::vector<Row> product(n + 1);
    std::vector<double> sums(n + 1);
    std::vector<char> touched(n + 1);
    std::vector<int> columns;
    for (int i = 1; i <= n; ++i) {
        checkpoint(i - 1, n);
        columns.clear();
        for (const Cell& via : rows[i]) {
            for (const Cell& cell : rows[via.column]) {
                // A sum can return to 0 when terms cancel, so a separate mark tells whether the
                // column is listed.
                if (!touched[cell.column]) {
                    touched[cell.column] = 1;
                    columns.push_back(cell.column);
                }
                sums[cell.column] += via.value * cell.value;
            }
        }
        std::ranges::sort(columns);
        for (const int j : columns) {
            if (sums[j] != 0 && std::abs(sums[j]) > dropped_below) {
                product[i].push_back({j, single_rounded(sums[j])});
            }
            // Clearing just the columns used readies both arrays for the next row without a pass
            // over n.
            sums[j] = 0;
            touched[j] = 0;
        }
    }
    return product;
}

double residual_of(const std::vector<Row>& rows) {
    double residual = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        double largest = 0, squares = 0;
        for (const Cell& cell : rows[i]) {
            largest = std::max(largest, cell.value);
            squares += cell.value * cell.value;
        }
        // A row that is no number leaves the residual none either.
        const double r = largest - squares;
        // Cells 0.5 and 0.5 give 0.5 - 0.5 = 0, while 0.75 and 0.25 give 0.75 - 0.625 = 0.125.
        // Once residual is not a number, no ordinary r compares greater, so it stays.
        if (std::isnan(r) || r > residual) residual = r;
    }
    return residual;
}

}  // namespace

MarkovResult markov_clustering(const tsmat& network, const MarkovOptions& options) {
    const int n = network.nr();
    std::vector<Row> rows(n + 1);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const float cell = network(i, j);
            const bool diagonal = i == j && options.loop_gain > 0;
            const double value = diagonal ? options.loop_gain : is_missing(cell) ? 0 : cell;
            if (value != 0) rows[i].push_back({j, value});
        }
        make_stochastic(rows[i]);
    }

    MarkovResult result;
    // The residual starts at 1, so a limit of 1 or more runs no iteration and counts as converged.
    result.converged = 1 <= options.max_residual;
    const double dropped_below = options.sparse ? 1e-6 : 0;
    // A residual that is not a number has not converged either.
    for (double residual = 1; !(residual <= options.max_residual);) {
        if (result.iterations == options.max_iterations) break;
        ++result.iterations;
        rows = squared(rows, dropped_below);
        for (int i = 1; i <= n; ++i) {
            Row& row = rows[i];
            // In single precision where a single holds the powers: a row of negative ties, which is no flow and so
            // stays as it is, squares beyond the single range.
            for (Cell& cell : row) cell.value = single_rounded(std::pow(cell.value, options.inflation));
            // Pruning comes before the division, so the cells kept take over the share of those
            // dropped. With inflation 2, 0.75 and 0.25 become 0.5625 and 0.0625, then 0.9 and 0.1
            // if neither is pruned.
            std::erase_if(row, [&](const Cell& cell) { return std::abs(cell.value) < options.pruning; });
            make_stochastic(row);
        }
        residual = residual_of(rows);
        result.converged = residual <= options.max_residual;
    }

    result.flow = tsmat(n, n);
    result.clusters = tivec(n);
    for (int i = 1; i <= n; ++i) {
        for (const Cell& cell : rows[i]) result.flow(i, cell.column) = static_cast<float>(cell.value);
        if (options.sparse) {
            if (!rows[i].empty()) result.clusters[i] = rows[i].front().column;
            if (rows[i].size() > 1) result.unsettled.emplace_back(i, static_cast<int>(rows[i].size()));
        } else {
            // Negative cells can remain in a row, so the lowest column with a positive value names
            // the cluster.
            const auto first = std::ranges::find_if(rows[i], [](const Cell& cell) { return cell.value > 0; });
            if (first != rows[i].end()) result.clusters[i] = first->column;
        }
    }
    return result;
}

}  // namespace kovalt
