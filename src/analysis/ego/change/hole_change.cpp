#include "analysis/ego/change/hole_change.h"

#include "core/value_index.h"

namespace kovalt {
namespace {}  // namespace

HoleChange::HoleChange(const tsmat& from, const tsmat& to, const tvec<std::string>& texts, TieDirection broker_ties,
                       AlterTie pair_ties) {
    const auto graph = [](const tsmat& m) { return Graph(m, [](float cell) { return cell > 0; }); };
    const Graph ties_from = graph(from), ties_to = graph(to);
    const TieDirection pairing = pair_ties == AlterTie::reciprocated ? TieDirection::both : TieDirection::either;
    const Graph brokers_from = ties_from.neighborhoods(broker_ties);
    const Graph brokers_to = ties_to.neighborhoods(broker_ties);
    const Graph pairs_from = ties_from.neighborhoods(pairing), pairs_to = ties_to.neighborhoods(pairing);
    const int n = from.nr();
    std::vector<char> tied(n + 1), still(n + 1), joined(n + 1);
    for (int broker = 1; broker <= n; ++broker) {
        const std::span<const int> alters = brokers_from.getalters(broker);
        for (const int node : brokers_to.getalters(broker)) still[node] = 1;
        for (std::size_t q = 0; q < alters.size(); ++q) {
            const int a = alters[q];
            for (const int node : pairs_from.getalters(a)) tied[node] = 1;
            for (const int node : pairs_to.getalters(a)) joined[node] = 1;
            for (std::size_t p = q + 1; p < alters.size(); ++p) {
                const int b = alters[p];
                if (tied[b]) continue;
                const int fate = joined[b] ? 4 : still[a] && still[b] ? 2 : 3;
                holes_.push_back({a, 8 * b + fate});
                if (brokers_.empty() || brokers_.back().node != broker) brokers_.push_back({broker, 0, {}});
                brokers_.back().end = holes_.size();
                ++brokers_.back().holes[0];
                ++brokers_.back().holes[fate - 1];
            }
            for (const int node : pairs_from.getalters(a)) tied[node] = 0;
            for (const int node : pairs_to.getalters(a)) joined[node] = 0;
        }
        for (const int node : brokers_to.getalters(broker)) still[node] = 0;
    }

    ValueIndex<std::string> categories;
    for (const std::string& text : texts) categories.appendifnew(text);
    const tvec<std::string>& values = categories.values();
    k_ = values.n();
    full_row_.assign(static_cast<std::size_t>(k_ + 1) * (k_ + 1) * (k_ + 1), 0);
    const auto triple = [&](int x, int y, int z) {
        return (static_cast<std::size_t>(x) * (k_ + 1) + y) * (k_ + 1) + z;
    };
    for (int i = 1; i <= k_; ++i) {
        for (int j = 1; j <= k_; ++j) {
            for (int l = 1; l <= k_; ++l) {
                const bool unknown = values[i] == "NA" || values[j] == "NA" || values[l] == "NA";
                const bool swap = !unknown && values[i] > values[l];
                const std::string combo = values[swap ? l : i] + "-" + values[j] + "-" + values[swap ? i : l];
                if (combos_.lookup(combo) == 0) combos_.append(combo);
            }
        }
    }
    // A hole's row: its alters swapped when out of text order, "NA" or not.
    for (int i = 1; i <= k_; ++i) {
        for (int j = 1; j <= k_; ++j) {
            for (int l = 1; l <= k_; ++l) {
                const bool swap = values[i] > values[l];
                full_row_[triple(i, j, l)] =
                    combos_.lookup(values[swap ? l : i] + "-" + values[j] + "-" + values[swap ? i : l]);
            }
        }
    }
    for (int j = 1; j <= k_; ++j) combos_.append("?-" + values[j] + "-?");
}

tdmat HoleChange::count(const tivec& category) const {
    const int rows = combos_.n(), brokers = rows - k_;
    std::vector<int> code(category.begin(), category.end());
    code.insert(code.begin(), 0);
    // Row r, column c (1 to 4) at 4 r + c - 1; whole numbers until the shares are taken.
    std::vector<std::int64_t> cells(static_cast<std::size_t>(rows + 1) * 4);
    const std::size_t side = k_ + 1;
    std::size_t first = 0;
    for (const Broker& broker : brokers_) {
        const std::size_t y = code[broker.node];
        for (std::size_t h = first; h < broker.end; ++h) {
            const Hole hole = holes_[h];
            const std::size_t row = full_row_[(code[hole.a] * side + y) * side + code[hole.b_and_fate / 8]];
            ++cells[4 * row];
            ++cells[4 * row + hole.b_and_fate % 8 - 1];
        }
        first = broker.end;
        const std::size_t row = brokers + y;
        for (int c = 0; c < 4; ++c) cells[4 * row + c] += broker.holes[c];
    }
    tdmat table(rows, 4);
    for (int row = 1; row <= rows; ++row) {
        const double holes = static_cast<double>(cells[4 * row]);
        table(row, 1) = holes;
        for (int c = 2; c <= 4; ++c)
            table(row, c) = holes > 0 ? static_cast<double>(cells[4 * row + c - 1]) / holes : 0;
    }
    return table;
}

}  // namespace kovalt
