/*
 * Makes new datasets by copying, transposing, sorting or cutting down existing ones. A copy works
 * on the dataset's files, while extraction, sorting and intersection load the matrices and find
 * rows or columns by number or label. Extraction and sorting resolve each position before they
 * save, so a wrong name stops the call with the output untouched. Intersection makes two passes,
 * over headers and then over data.
 */
#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/strings.h"
#include "core/rearrange.h"
#include "core/value_index.h"
#include "dataset/transpose_dataset.h"
#include "platform/paths.h"
#include "storage/dataset_copy.h"

namespace kovalt::algebra {
namespace {

void copy(const std::string& source, const std::string& output) {
    load_header(source);  // A missing or damaged dataset must not replace a good one.
    const DatasetPlaces from = places_of_dataset(source);
    const DatasetPlaces to = places_to_write(output);
    // When source and output are the same dataset there is nothing to do, and its files are not
    // opened for writing over themselves.
    if (!same_file(from.header, to.header)) copy_dataset_files(from, to);
}

/// `noun` is what the language calls a position in the dimension.
void extract(Call& call, Dimension dimension, std::string_view noun) {
    const std::string source = call.required();
    auto m = load_dataset<tsmat3>(source);
    if (call.remaining() == 0) throw Refusal(fmt::format("ERROR: No {}s specified.", noun));
    for (const std::string& word : call.rest()) {
        // A word that reads as an integer is taken as a position, even where a label has the same
        // text. The range check below covers both numbers and the result of the label lookup.
        const int position = parse_integer(word).value_or(lookupstr(m.labels(dimension), word, Case::ignored));
        if (position < 1 || position > m.size(dimension))
            throw Error(fmt::format("No such {} as {} in {}", noun, word, source));
        // Positions are kept in the order given, so the words 3 1 3 select the third, first and
        // third again.
        m.selection(dimension).append(position);
    }
    save_dataset(call.output, copydsl(m));
}

/// The ties among the nodes with the given row labels. Of a label that occurs twice, the last node counts.
tsmat restricted_to(const tsmat& m, const tstrvec& labels) {
    const LabelIndex wanted(labels);
    // nodes[p] is the row in m of the p-th wanted label: with rows A, B, C, D and the labels B, D
    // it becomes (2, 4). Each label must occur in m, or its slot is never filled.
    tivec nodes(labels.n());
    for (int i = 1; i <= m.rdvn.n(); ++i) {
        if (const int position = wanted.lookup(m.rdvn[i])) nodes[position] = i;
    }
    tsmat part;
    // The row positions select the columns too, so the columns must list the nodes in the same
    // order as the rows. Following the order of labels makes a given cell mean the same pair in
    // each dataset.
    copyvaldsl(part, m, nodes, nodes);
    part.rdvn = part.cdvn = labels;
    return part;
}

}  // namespace

void AlgCopy(Call& call) {
    // Without a source the call ends quietly and writes nothing.
    if (const std::string source = call.word(); !source.empty()) copy(source, call.output);
}

void AlgDatasetName(Call& call) {
    // The word that stood where a function was expected is itself the source name.
    if (files_to_read(call.name)) return copy(call.name, call.output);
    // Said in a box alone: the transcript shows nothing of a line that ends so.
    throw Error(fmt::format("Function {} not recognized.", call.name));
}

void AlgTranspose(Call& call) {
    const std::string source = call.required("try something like -->MyOutput = Transpose(MyData)");
    // A single dimension after the source is refused. With none, the defaults below exchange rows
    // and columns; a third is optional.
    if (call.remaining() == 1) throw Error("try something like -->MyOutput = transpose(MyData rows levels)");
    const std::string first = call.word_or("rows"), second = call.word_or("cols"), third = call.word();
    TransposeDataset(source, call.output, TransposeCode(first, second, third));
}

void AlgExtractColumns(Call& call) { extract(call, Dimension::columns, "column"); }
void AlgExtractLevels(Call& call) { extract(call, Dimension::matrices, "level"); }
void AlgExtractRows(Call& call) { extract(call, Dimension::rows, "row"); }

void AlgSortRows(Call& call) {
    const std::string source = call.word();
    if (source.empty()) throw Refusal("Syntax is <outfile> = sortrows(<infile> <col name or num> [a|d])");
    const std::string criterion = call.required("Need to specify a column to serve as criterion for sorting.");
    // Only the initial counts: no word or one starting with A sorts ascending, and any other sorts
    // descending.
    const Order order = initial_of(call.word_or("a")) == 'A' ? Order::ascending : Order::descending;

    tsmat m = load_dataset(source);
    if (m.nm() != 1) throw Error("Sorting by rows only makes sense for datasets with one matrix.");
    const std::optional<int> column = trygetcol(m, criterion);
    if (!column) throw Error(fmt::format("No such column as {} in {}", criterion, source));
    sortrowsbycol(m, *column, order);
    save_dataset(call.output, m);
}

void AlgIntersect(Call& call) {
    std::vector<std::string> names;
    std::vector<tstrvec> row_labels;
    do {
        // The do loop demands at least one name. Names and row labels grow together, one entry for
        // each dataset.
        const tsmat header = load_header(names.emplace_back(call.required()));
        require_square(header);
        row_labels.push_back(header.rdvn);
    } while (call.remaining() > 0);
    const tstrvec common = CommonLabels(row_labels);
    if (common.isempty()) throw Error("Can't find common labels.");

    DatasetWriter writer(call.output);
    // The common labels must be known before any matrix can be cut. Only headers were read for
    // that, so the datasets are loaded here one at a time.
    for (const std::string& name : names) writer.append(restricted_to(load_dataset(name), common), name);
    writer.finish();
}

}  // namespace kovalt::algebra
