#pragma once

#include <limits>
#include <optional>
#include <string>

#include "base/text_sink.h"
#include "core/matrix_base.h"
#include "formats/dl/header.h"

namespace kovalt {

/// How the numbers of a DL data section are set.
struct DLNumberStyle {
    /// Precedes every value, id and column label.
    std::string separator = " ";
    int line_width = std::numeric_limits<int>::max();
    /// Below 1: worked out from the values.
    int field_width = 7;
    /// Negative: automatic, none if all values are whole, else `decimals_if_fractional`.
    int decimals = 3;
    /// Negative: a full matrix writes its values in scientific notation, and the other layouts that many decimals.
    int decimals_if_fractional = 2;
    /// A cell at or above it is a tie of a list; without one, a cell above 0. Either way a missing cell is a tie of
    /// an edge list, written "?", and no tie of a node list.
    std::optional<double> least_tie;
};

/// Where a label stands in a DL file, which decides the quote marks that would end it there.
enum class LabelPlace {
    /// The header's lists of labels and the words of a node list or an edge list: a straight double quote.
    listed,
    /// The labels of a matrix's lines and a matrix's own label: curly double quotes as well.
    token,
};

/// The label in double quotes, each quote mark in it that would end it doubled, so that it reads back as it stands.
std::string QuoteDLLabel(std::string_view label, LabelPlace place = LabelPlace::listed);

/// Writes the data of one matrix in the record's layout, with its diagonal and its embedded row and column labels; an
/// EDGELIST1 with `symmet` gets the lower half only. Missing values are "?", and no tie in a node list. Matrices,
/// their halves, NODELIST1, 1B and 2, and EDGELIST1 and 2 can be written; any other layout gives a line saying so.
/// A full matrix costs its cells, and is written a row at a time; the lists cost a pass over each row.
/// At automatic decimals (`decimals` negative) a value that is not 0 never reads back as 0: where the decimals that the
/// data take would write it so, it takes the fewest that keep it. Returns the values that are not 0 but were written
/// as 0 at a chosen number of decimals.
std::int64_t WriteDLTmat(TextSink& out, const tmat& m, const dlrecord& record, const DLNumberStyle& style = {});

}  // namespace kovalt
