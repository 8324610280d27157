#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "core/matrix.h"
#include "core/node_list.h"
#include "core/nonzero_cells.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

/// Which arcs make a node an alter of the ego: those that the ego sends, those it receives, or a pair of them, or any.
enum class TieDirection { out, in, both, either };

/// What the searches run on: the arcs among nodes 1..n as compressed neighbour arrays, fixed once built. The nodes are
/// the rows of the source; columns beyond the last row are left out.
class Graph {
public:
    Graph() = default;
    /// The arcs in list order. Implicit, so that a kernel can be given a node list; to call several, convert once.
    Graph(const tnodelist& list);

    /// An arc for every present cell that `is_arc` accepts, in column order. Where zero is no arc, the runs of zeros
    /// that most rows of a network are made of are passed over many cells at a time.
    template <class T, class IsArc>
    Graph(const DenseMatrix<T>& m, IsArc is_arc) {
        const int columns = std::min(m.nr(), m.nc());
        const bool zero_is_arc = is_arc(T{}) || is_arc(-T{});
        for (int i = 1; i <= m.nr(); ++i) {
            const std::span<const T> cells = m.row(i).first(columns);
            if (zero_is_arc) {
                for (int j = 0; j < columns; ++j) {
                    if (is_arc(cells[j]) && !is_missing(cells[j])) alters_.push_back(j + 1);
                }
            } else {
                for_each_nonzero(cells, [&](int j, T cell) {
                    if (is_arc(cell) && !is_missing(cell)) alters_.push_back(j);
                });
            }
            end_list();
        }
    }

    /// An arc for every present, positive cell.
    template <class T>
    explicit Graph(const DenseMatrix<T>& m) : Graph(m, [](T cell) { return cell > 0; }) {}

    /// An arc for every present, positive cell that is stored. O(n + the stored cells).
    explicit Graph(const SparseRows& m);

    /// The arcs that each_arc(add) gives as add(ego, alter), the egos ascending from 1 to at most n, each ego's in
    /// the order of its list. Room for `arcs` of them is taken at once, which spares the copies of a growing list.
    template <class EachArc>
    static Graph of_arcs(int n, EachArc each_arc, std::size_t arcs = 0) {
        Graph graph;
        graph.ends_.reserve(static_cast<std::size_t>(n) + 1);
        graph.alters_.reserve(arcs);
        each_arc([&graph](int ego, int alter) {
            while (graph.n() < ego - 1) graph.end_list();
            graph.alters_.push_back(alter);
        });
        while (graph.n() < n) graph.end_list();
        return graph;
    }

    int n() const { return static_cast<int>(ends_.size()) - 1; }
    std::size_t countarcs() const { return alters_.size(); }
    std::span<const int> getalters(int ego) const {
        assert_index(ego, n());
        return {alters_.data() + ends_[ego - 1], alters_.data() + ends_[ego]};
    }
    int getnumalters(int ego) const { return static_cast<int>(getalters(ego).size()); }

    /// Every arc turned round, each list ascending. A measure "from" a node there is the measure "to" it here.
    Graph reversed() const;
    /// Each node's alters in that direction: ascending, without repeats, and never the node itself.
    Graph neighborhoods(TieDirection direction) const;
    /// An arc each way wherever there is one either way.
    Graph symmetrized() const { return neighborhoods(TieDirection::either); }
    /// The same arcs with one more, last in the list of `from`. O(n + arcs).
    Graph with_arc(int from, int to) const;
    /// The same arcs without any from `from` to `to`. O(n + arcs).
    Graph without_arc(int from, int to) const;

private:
    void end_list() { ends_.push_back(alters_.size()); }

    std::vector<int> alters_;
    /// The list of ego i ends at ends_[i], where the next one starts.
    std::vector<std::size_t> ends_{0};
};

}  // namespace kovalt
