/*
 * Copies a dataset in a new order by setting selections on the loaded matrix and letting the
 * writer follow them, so no cells are moved. Reversal is the same copy with a descending range as
 * its row list.
 */
#include "dataset/permute_dataset.h"

#include <fmt/format.h>

#include "core/label_ops.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "platform/error.h"

namespace kovalt {
namespace {

tivec positions_in(std::string_view text, int size) {
    const tivec positions = ParseValueList<int>(text, size);
    // Repeats are allowed as long as the list is no longer than the dimension.
    if (positions.n() > size) throw Error(fmt::format("The list {} has more than {} entries.", text, size));
    for (const int position : positions) check_index(position, size);
    return positions;
}

datatype copy_type(datatype stored) {
    if (stored == datatype::booleandt) return datatype::bytedt;
    return stored == datatype::integerdt ? datatype::singledt : stored;
}

}  // namespace

void PermuteDataset(std::string_view input, std::string_view output, std::string_view rows, std::string_view columns,
                    std::string_view matrices) {
    auto m = open_dataset<smatrix>(input);
    // Labels are filled in before anything is selected, so they show the positions in the input.
    for (const Dimension d : {Dimension::rows, Dimension::columns, Dimension::matrices}) {
        m.labels(d) = all_labels(m.labels(d), m.size(d));
    }
    m.rdsl = positions_in(rows, m.nr());
    m.cdsl = positions_in(columns, m.nc());
    const tivec chosen = positions_in(matrices, m.nm());

    DatasetWriter writer(output, older_conventions(copy_type(m.ds.infile().dt())));
    for (const int k : m.matrices()) {
        // Walks through the input's matrices and filters them, so a matrix listed twice is still
        // written once.
        if (chosen.contains(k)) writer.append(m, m.mdvn[k]);
    }
    writer.finish();
}

void ReverseRowsToDataset(std::string_view input, std::string_view output) {
    if (input.empty()) return;
    PermuteDataset(input, output, fmt::format("{} to 1", load_header(input).nr()), "ALL", "ALL");
}

}  // namespace kovalt
