/*
 * Writes matrices to dataset files, reads them back and puts into words what a name holds. Writing
 * goes through a DatasetWriter: cells are appended matrix by matrix, then finish receives a
 * description with the title, labels and matrix count. Reading opens the dataset and loads its
 * matrices into one object in turn.
 */
#include "support/datasets.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/error.h"
#include "storage/dataset_files.h"

namespace kovalt::test {
namespace {

void set_labels(tstrvec& labels, const Texts& texts) {
    // Empty texts leave the labels as they are, so a caller overrides just the kinds it gives.
    if (!texts.empty()) labels = tvec<std::string>(texts);
}

tsmat described(const tmat& m, const Labelled& labels) {
    tsmat description;
    description.copydef(m);
    description.title = labels.title.empty() ? m.title : labels.title;
    set_labels(description.rdvn, labels.rows);
    // A square matrix given row labels alone takes them for its columns too; a 2 x 3 one does not.
    set_labels(description.cdvn, labels.columns.empty() && m.IsSquare() ? labels.rows : labels.columns);
    set_labels(description.mdvn, labels.matrices);
    return description;
}

}  // namespace

void write_dataset(const std::string& name, const Rows& cells, const Labelled& labels) {
    write_dataset(name, matrix_of(cells), labels);
}

void write_dataset(const std::string& name, const tmat& m, const Labelled& labels, datatype dt) {
    DatasetWriter writer(name, dt);
    writer.append(m);
    writer.finish(described(m, labels));
}

void write_stack(const std::string& name, const std::vector<Rows>& matrices, const Labelled& labels) {
    std::vector<tsmat> stack;
    for (const Rows& cells : matrices) stack.push_back(matrix_of(cells));
    write_matrices(name, stack, labels);
}

void write_matrices(const std::string& name, const std::vector<tsmat>& matrices, const Labelled& labels) {
    DatasetWriter writer(name);
    for (const tsmat& m : matrices) writer.append(m);
    // An empty list makes at(0) throw std::out_of_range. The description starts from the first
    // matrix alone, so setnm has to give it the count of the whole stack.
    tsmat description = described(matrices.at(0), labels);
    description.setnm(static_cast<int>(matrices.size()));
    writer.finish(description);
}

tsmat read_dataset(const std::string& name, int k) {
    tsmatds m = open_dataset(name);
    m.loaddat(k);
    return m;
}

std::vector<Rows> read_stack(const std::string& name) {
    std::vector<Rows> matrices;
    tsmatds m = open_dataset(name);
    // rows_of reads m itself, which the loop refills at each step, so the number k is not needed.
    for ([[maybe_unused]] const int k : m.matrices()) matrices.push_back(rows_of(m));
    return matrices;
}

bool holds_nan(const std::vector<Rows>& stack) {
    for (const Rows& rows : stack) {
        for (const auto& row : rows) {
            if (std::ranges::any_of(row, [](double x) { return std::isnan(x); })) return true;
        }
    }
    return false;
}

datatype stored_type(const std::string& name) { return ufile(name).dt(); }

std::string loaded_in_words(const std::string& name, const std::vector<std::pair<std::string, Rows>>& known) {
    if (!files_to_read(name)) return "none";
    try {
        const tsmat loaded = read_dataset(name);
        // The first match gives the name, so the order of `known` counts when two entries hold
        // equal cells.
        const auto held = std::ranges::find_if(
            known, [&loaded](const auto& cells) { return static_cast<bool>(has_cells(loaded, cells.second)); });
        return fmt::format("{}, {}", loaded.title, held != known.end() ? held->first : "other cells");
    } catch (const FileError& error) {
        return error.what();
    }
}

}  // namespace kovalt::test
