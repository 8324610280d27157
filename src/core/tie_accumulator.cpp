/*
 * Collects ties in one list per matrix and lays them out as dense matrices on request. Labels
 * become positions through row_of and column_of, add and add_always append ties, and cells replays
 * them in order of arrival, so that the rule for repeats can settle a cell met twice.
 * RelationMatrices wraps a filled accumulator and builds a relation's matrix anew at each call.
 */
#include "core/tie_accumulator.h"

#include <cstdlib>

#include <fmt/format.h>

#include "core/cell_conversion.h"
#include "core/label_ops.h"

namespace kovalt {
namespace {

/// Each row and column also costs a label and a place in the report.
constexpr int longest_side = 1 << 22;
constexpr std::int64_t largest_matrix = std::int64_t{1} << 30;

// A label beyond the size is still listed: with size 2, a third label gives 0, but after a resize
// to 3 it gives 3.
int position_within(LabelIndex& labels, std::string_view label, int size) {
    const int position = labels.appendifnew(std::string(label));
    return position <= size ? position : 0;
}

// Turns "which node stands at place i" into "at which place stands node i": {3, 1, 2} becomes {2,
// 3, 1}. The order must hold each of 1 to n once.
tivec inverse_of(const tivec& order) {
    tivec place(order.n());
    for (int i = 1; i <= order.n(); ++i) place[order[i]] = i;
    return place;
}

}  // namespace

void require_importable(int nr, int nc, int nm, std::int64_t most_cells) {
    const std::int64_t cells = std::int64_t{nr} * nc;
    // Dividing the limit by nm avoids a product of three sizes that could overflow. With the
    // default limit, 4 matrices may have 2^29 cells each. The inner max prevents division by 0.
    if (std::max({nr, nc, nm}) <= longest_side && cells <= largest_matrix && cells <= most_cells / std::max(nm, 1))
        return;
    throw Error(fmt::format("ERROR: A dataset of {} by {} by {} cells is too large to import.", nr, nc, nm));
}

TieAccumulator::TieAccumulator(int nr, int nc, const TieRules& rules, const tstrvec& row_labels,
                               const tstrvec& column_labels)
    : nr_(nr),
      nc_(nc),
      rules_(rules),
      rows_(rules.modes == TieRules::Modes::one && row_labels.isempty() ? column_labels : row_labels),
      columns_(column_labels) {}

int TieAccumulator::row_of(std::string_view label) { return position_within(rows_, label, nr_); }

int TieAccumulator::column_of(std::string_view label) {
    // In one mode a label first met as a column takes the next place in the list of rows.
    return position_within(rules_.modes == TieRules::Modes::one ? rows_ : columns_, label, nc_);
}

bool TieAccumulator::add(int row, int column, double value, int k) { return record(row, column, value, k, false); }

bool TieAccumulator::add_always(int row, int column, double value, int k) {
    // The mark is needed only where repeats replace, as otherwise every tie adds anyway.
    return record(row, column, value, k, rules_.repeats == TieRules::Repeats::replace);
}

bool TieAccumulator::record(int row, int column, double value, int k, bool adds) {
    if (row < 1 || row > nr_ || column < 1 || column > nc_) return false;
    // Columns were just found to be at least 1, so the sign is free to carry the mark: column 5 is
    // held as -5.
    ties_[k].push_back({row, adds ? -column : column, is_missing(value) ? missing : value});
    return true;
}

tsmat TieAccumulator::matrix(int k) const {
    tsmat m = cells(k, one2n(nr_), one2n(nc_));
    m.rdvn = fitted_labels(row_labels().values(), nr_);
    m.cdvn = fitted_labels(column_labels().values(), nc_);
    return m;
}

template <class T>
DenseMatrix<T> TieAccumulator::cells(int k, const tivec& row_order, const tivec& column_order) const {
    DenseMatrix<T> m(nr_, nc_, to_cell<T>(rules_.absent));
    const auto ties = ties_.find(k);
    // A matrix without ties is valid and holds the absent value throughout.
    if (ties == ties_.end()) return m;
    const tivec row_place = inverse_of(row_order);
    const tivec column_place = inverse_of(column_order);
    for (const auto [row, marked_column, value] : ties->second) {
        const int column = std::abs(marked_column);
        // A resize may have shrunk the matrix since the tie was recorded. This must precede the
        // lookups in row_place and column_place, which cover the present size.
        if (!m.inrange(row, column)) continue;
        T& cell = m(row_place[row], column_place[column]);
        // Where repeats replace, ties of 2 and then 5 leave 5, and a marked 1 after them makes 6.
        if (rules_.repeats == TieRules::Repeats::add || marked_column < 0) {
            faddtona(cell, value);
        } else {
            cell = to_cell<T>(value);
        }
    }
    return m;
}

// The template's body is visible in this source alone, so other sources can link to just these two
// cell types.
template tsmat TieAccumulator::cells<float>(int, const tivec&, const tivec&) const;
template tdmat TieAccumulator::cells<double>(int, const tivec&, const tivec&) const;

RelationMatrices::RelationMatrices(TieAccumulator ties, std::vector<Relation> relations,
                                   std::optional<tstrvec> row_labels, std::optional<tstrvec> column_labels)
    : ties_(std::move(ties)),
      relations_(std::move(relations)),
      row_labels_(std::move(row_labels)),
      column_labels_(std::move(column_labels)) {}

tsmat RelationMatrices::at(std::size_t i) const {
    const Relation& relation = relations_.at(i);
    // The key, not i, names the accumulator's matrix, so relations may be listed in another order
    // than their keys.
    tsmat m = ties_.matrix(relation.key);
    if (row_labels_) m.rdvn = *row_labels_;
    if (column_labels_) m.cdvn = *column_labels_;
    if (relation.label) m.mdvn = {*relation.label};
    return m;
}

}  // namespace kovalt
