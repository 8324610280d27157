/*
 * Moves single vectors between memory and dataset files. Reading goes through load_line, which
 * takes one row, column or diagonal; the labelled variant also loads the header for the labels.
 * Writing first turns the vector into a one-column matrix, which is saved as it is or given labels
 * and, for a row, transposed.
 */
#include "dataset/vector_datasets.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "core/transpose.h"
#include "dataset/older_matrix.h"
#include "platform/error.h"

namespace kovalt {
namespace {

tsmat as_column(const tsvec& values) {
    tsmat column(values.n(), 1);
    std::ranges::copy(values, column.cells().begin());
    return column;
}

}  // namespace

Line line_from(std::string_view word) {
    switch (initial_of(word)) {
        case 'R': return Line::row;
        case 'C': return Line::column;
        case 'D': return Line::diagonal;
        default: throw Error(fmt::format("Expected ROW, COLUMN or DIAGONAL, but found \"{}\".", word));
    }
}

template <class T>
tvec<T> load_line(std::string_view name, Line line, int k, Generation generation) {
    ufile file(name, generation);
    // The diagonal ignores k, so the range check below does not apply to it.
    if (line == Line::diagonal) return tvec<T>(file.loaddiag<T>());
    const bool is_row = line == Line::row;
    if (k < 1 || k > (is_row ? file.header().nr() : file.header().nc()))
        throw Error(fmt::format("Dataset {} has no {} {}.", name, is_row ? "row" : "column", k));
    return tvec<T>(is_row ? file.loadrow<T>(k) : file.loadcol<T>(k));
}

template <>
tvec<std::int64_t> load_line(std::string_view name, Line line, int k, Generation generation) {
    // Cells are read as double, which holds whole numbers exactly up to 2^53, where float stops at
    // 2^24.
    tvec<std::int64_t> counts;
    for (const double cell : load_line<double>(name, line, k, generation)) counts.append(round_to_integer(cell));
    return counts;
}

LabelledVector LoadVectorFromDatasetWithLabels(std::string_view name, std::string_view which, int k) {
    const tsmat header = load_header(name);
    return {LoadVectorFromDataset(name, which, k), line_from(which) == Line::row ? header.cdvn : header.rdvn};
}

void WriteVectorDataset(std::string_view name, const tsvec& values, const VectorDataset& form) {
    tsmat m = as_column(values);
    m.title = form.title;
    m.rdvn = form.element_labels;
    m.cdvn.append(form.vector_label);
    // The labels were placed as for a column, so this step has to stay after them.
    if (form.orientation != Line::column) transpose(m);
    save_dataset(name, m, older_conventions(form.dt));
}

void WriteTvecDataset(std::string_view name, const tsvec& values) { save_dataset(name, as_column(values)); }

// The template is defined in this source file, so other files can link only to the cell types
// instantiated here.
#define KOVALT_INSTANTIATE(T) template tvec<T> load_line(std::string_view, Line, int, Generation);
KOVALT_FOR_EACH_CELL_TYPE(KOVALT_INSTANTIATE)

}  // namespace kovalt
