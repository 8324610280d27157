/*
 * Computes size, average degree and density of each ego's network from an index of the cells that
 * are not 0. The index is built once; then, for each ego, the nodes that pass a test are collected
 * and the cells among them summed from their rows. The list of members and the marks that go with
 * it are shared by all egos and renewed at the start of each, so egos must be handled one after
 * another.
 */
#include "analysis/ego/density/ego_density.h"

#include <array>
#include <vector>

#include "platform/progress.h"

namespace kovalt {
namespace {

/// The cells of a square matrix that are not 0, missing ones included, by row and by column.
class NonzeroCells {
public:
    struct Cell {
        int node;
        float value;
    };

    explicit NonzeroCells(const tsmat& m) : rows_(m.nr() + 1), columns_(m.nr() + 1) {
        for (int i = 1; i <= m.nr(); ++i) {
            const std::span<const float> row = m.row(i);
            for (int j = 1; j <= m.nc(); ++j) {
                // Missing cells stay in the index because the density has to leave them out of its
                // denominator.
                if (row[j - 1] == 0) continue;
                rows_[i].push_back({j, row[j - 1]});
                columns_[j].push_back({i, row[j - 1]});
            }
        }
    }

    const std::vector<Cell>& row(int i) const { return rows_[i]; }
    const std::vector<Cell>& column(int j) const { return columns_[j]; }

private:
    std::vector<std::vector<Cell>> rows_, columns_;
};

class EgoDensity {
public:
    // The network and the options are held by reference and must outlive this object.
    EgoDensity(const tsmat& network, const EgoDensityOptions& options)
        : network_(network), cells_(network), options_(options), member_(network.nr() + 1) {}

    std::array<double, 3> of(int ego) {
        // A node is a member only if its mark equals the current stamp, so raising the stamp drops
        // all earlier marks without a pass over member_. The marks start at 0 and the first stamp
        // is 1.
        ++stamp_;
        members_.clear();
        // A node that passes both tests is added once, since add skips a node already marked.
        if (options_.outgoing) admit(ego, *options_.outgoing, cells_.row(ego), [&](int j) { return network_(ego, j); });
        if (options_.incoming)
            admit(ego, *options_.incoming, cells_.column(ego), [&](int j) { return network_(j, ego); });

        double sum = 0;
        std::int64_t missing_cells = 0;
        for (const int i : members_) {
            for (const NonzeroCells::Cell& cell : cells_.row(i)) {
                if (member_[cell.node] != stamp_ || (cell.node == i && !options_.diagonal)) continue;
                if (is_missing(cell.value)) {
                    ++missing_cells;
                } else {
                    sum += cell.value;
                }
            }
        }
        const double size = static_cast<double>(members_.size());
        // Three members without the diagonal have 3 * 2 = 6 cells; with one of them missing, 5
        // count. A sum of 10 then gives an Avg Deg of 3.33 and a Density of 2.
        const double cells = size * (size - 1) + (options_.diagonal ? size : 0) - static_cast<double>(missing_cells);
        if (cells > 0) return {size, sum / size, sum / cells};
        // A single member without the diagonal has no cell to average, which gives 1, 0 and
        // missing.
        return {size, size > 0 ? 0 : missing, missing};
    }

private:
    /// Nodes whose cell passes; only those whose cell is not 0 need a look, unless 0 passes too.
    template <class CellOf>
    void admit(int ego, const CellTest& test, const std::vector<NonzeroCells::Cell>& nonzero, CellOf cell_of) {
        // A test such as "less than 5" accepts cells that the index leaves out, so the ego's whole
        // row or column has to be read.
        if (test(0)) {
            for (int j = 1; j <= network_.nr(); ++j) {
                if (test(cell_of(j))) add(ego, j);
            }
        } else {
            for (const NonzeroCells::Cell& cell : nonzero) {
                if (test(cell.value)) add(ego, cell.node);
            }
        }
    }

    void add(int ego, int node) {
        if (member_[node] == stamp_ || (node == ego && !options_.diagonal)) return;
        member_[node] = stamp_;
        members_.push_back(node);
    }

    const tsmat& network_;
    NonzeroCells cells_;
    const EgoDensityOptions& options_;
    std::vector<int> member_;
    std::vector<int> members_;
    int stamp_ = 0;
};

}  // namespace

tsmat ego_density(const tsmat& network, const EgoDensityOptions& options) {
    tsmat measures(network.nr(), 3);
    EgoDensity density(network, options);
    for (int ego = 1; ego <= network.nr(); ++ego) {
        checkpoint(ego - 1, network.nr());
        const std::array<double, 3> row = density.of(ego);
        for (int c = 1; c <= 3; ++c) measures(ego, c) = static_cast<float>(row[c - 1]);
    }
    measures.rdvn = network.rdvn;
    measures.cdvn = {"Size", "Avg Deg", "Density"};
    return measures;
}

}  // namespace kovalt
