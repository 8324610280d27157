/*
 * Lists the holes of one period once, then tallies them for as many category assignments as
 * wanted. The constructor finds each untied pair of a broker's alters, settles its fate at the
 * other period and packs it into narrow_ or wide_; it then lays out the category rows in combos_
 * and full_row_. count turns the categories into codes by node and lets recount walk the packed
 * holes, broker by broker, without going back to the graphs.
 */
#include "analysis/ego/change/hole_change.h"

#include <algorithm>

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
    int widest = 0;
    for (int broker = 1; broker <= n; ++broker) widest = std::max(widest, brokers_from.getnumalters(broker));
    // Two positions of 15 bits and 2 bits of fate fill 32. The widest broker decides for all, so
    // at most one of the two lists is filled.
    const bool narrow = widest < (1 << 15);
    // Flags by node, set for the current broker or alter and undone through the same neighbour
    // lists, which avoids an O(n) wipe each time.
    std::vector<char> tied(n + 1), still(n + 1), joined(n + 1);
    for (int broker = 1; broker <= n; ++broker) {
        const std::span<const int> alters = brokers_from.getalters(broker);
        for (const int node : brokers_to.getalters(broker)) still[node] = 1;
        Broker record{broker, 0, 0, {}};
        for (std::size_t q = 0; q < alters.size(); ++q) {
            const int a = alters[q];
            for (const int node : pairs_from.getalters(a)) tied[node] = 1;
            for (const int node : pairs_to.getalters(a)) joined[node] = 1;
            // Starting after q takes each unordered pair once.
            for (std::size_t p = q + 1; p < alters.size(); ++p) {
                const int b = alters[p];
                if (tied[b]) continue;
                // Closing comes first: a pair that became tied counts as closed even if the broker
                // also lost one of them.
                const int fate = joined[b] ? 4 : still[a] && still[b] ? 2 : 3;
                if (narrow) {
                    // For q = 3, p = 5 and fate 4 this is 3 * 131072 + 5 * 4 + 2 = 393238.
                    narrow_.push_back(static_cast<std::uint32_t>(q << 17 | p << 2 | (fate - 2)));
                } else {
                    wide_.push_back(static_cast<std::uint64_t>(q) << 34 | static_cast<std::uint64_t>(p) << 2 |
                                    static_cast<std::uint64_t>(fate - 2));
                }
                ++record.holes[0];
                ++record.holes[fate - 1];
            }
            for (const int node : pairs_from.getalters(a)) tied[node] = 0;
            for (const int node : pairs_to.getalters(a)) joined[node] = 0;
        }
        for (const int node : brokers_to.getalters(broker)) still[node] = 0;
        // A broker without holes is dropped along with its alters. This must follow the clearing
        // of still, or its flags would leak into the next broker.
        if (record.holes[0] == 0) continue;
        alters_.insert(alters_.end(), alters.begin(), alters.end());
        holes_count_ += static_cast<std::size_t>(record.holes[0]);
        record.alters_end = alters_.size();
        record.holes_end = holes_count_;
        brokers_.push_back(record);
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
                // A triple with an "NA" keeps its given order, so both "NA-1-2" and "2-1-NA" get a
                // label; otherwise "5-1-2" folds into "2-1-5". The order is that of text, where
                // "10" comes before "2".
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
                // The sorted label was listed above in either case, so the lookup finds it.
                full_row_[triple(i, j, l)] =
                    combos_.lookup(values[swap ? l : i] + "-" + values[j] + "-" + values[swap ? i : l]);
            }
        }
    }
    // recount locates these rows by taking k_ from the number of combos, so nothing may be
    // appended after them.
    for (int j = 1; j <= k_; ++j) combos_.append("?-" + values[j] + "-?");
}

template <class Packed>
void HoleChange::recount(const std::vector<Packed>& holes, const std::vector<int>& code,
                         std::vector<std::int64_t>& cells) const {
    constexpr int shift = sizeof(Packed) == 4 ? 17 : 34;
    constexpr Packed position = (Packed{1} << (shift - 2)) - 1;
    const std::size_t side = k_ + 1, brokers = combos_.n() - k_;
    std::vector<std::size_t> local;
    std::size_t alters_begin = 0, holes_begin = 0;
    for (const Broker& broker : brokers_) {
        const std::size_t y = code[broker.node];
        local.clear();
        // Codes laid out in alter order, so a packed position indexes them directly.
        for (std::size_t i = alters_begin; i < broker.alters_end; ++i) local.push_back(code[alters_[i]]);
        const std::size_t* x = local.data();
        for (std::size_t h = holes_begin; h < broker.holes_end; ++h) {
            const Packed hole = holes[h];
            const std::size_t row = full_row_[(x[hole >> shift] * side + y) * side + x[(hole >> 2) & position]];
            ++cells[4 * row];
            // The stored fate is 0 to 2, so this reaches columns 2 to 4, next to the total in
            // column 1.
            ++cells[4 * row + (hole & 3) + 1];
        }
        alters_begin = broker.alters_end;
        holes_begin = broker.holes_end;
        const std::size_t row = brokers + y;
        for (int c = 0; c < 4; ++c) cells[4 * row + c] += broker.holes[c];
    }
}

tdmat HoleChange::count(const tivec& category) const {
    const int rows = combos_.n();
    std::vector<int> code(category.begin(), category.end());
    // A leading 0 shifts the categories so that node 1 is at code[1].
    code.insert(code.begin(), 0);
    // Row r, column c (1 to 4) at 4 r + c - 1; whole numbers until the shares are taken.
    std::vector<std::int64_t> cells(static_cast<std::size_t>(rows + 1) * 4);
    if (wide_.empty()) {
        recount(narrow_, code, cells);
    } else {
        recount(wide_, code, cells);
    }
    tdmat table(rows, 4);
    for (int row = 1; row <= rows; ++row) {
        const double holes = static_cast<double>(cells[4 * row]);
        table(row, 1) = holes;
        // For 8 holes, 4 unchanged, 2 dissolved and 2 closed, the row reads 8, 0.5, 0.25, 0.25.
        for (int c = 2; c <= 4; ++c)
            table(row, c) = holes > 0 ? static_cast<double>(cells[4 * row + c - 1]) / holes : 0;
    }
    return table;
}

}  // namespace kovalt
