#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/labels.h"
#include "core/vector_edits.h"
#include "storage/cell_codec.h"

// Single vectors on their way from and to datasets.

namespace kovalt {

enum class Line { row, column, diagonal };

/// By the first letter: R, C or D in either case. Throws Error for any other word.
Line line_from(std::string_view word);

/// Row or column k, or the diagonal, of the first matrix; the rest is not read. Throws Error if there is no such line.
/// A missing cell becomes 0 in a vector of integers.
template <class T = float>
[[nodiscard]] tvec<T> load_line(std::string_view name, Line line, int k, Generation generation = Generation::newer);
/// As 64-bit counts, for which no file has cells of its own: each cell rounded, halves to even, and 0 for a missing
/// one.
template <>
[[nodiscard]] tvec<std::int64_t> load_line(std::string_view name, Line line, int k, Generation generation);

[[nodiscard]] inline tsvec LoadDatasetRowOrColumn(std::string_view name, std::string_view which, int k) {
    return load_line(name, line_from(which), k);
}

/// A k below 1 counts as 1.
template <class T = float>
[[nodiscard]] tvec<T> LoadVectorFromDataset(std::string_view name, std::string_view which, int k) {
    return load_line<T>(name, line_from(which), std::max(k, 1));
}

struct LabelledVector {
    tsvec values;
    tstrvec labels;
};

/// A row comes with the column labels, a column or the diagonal with the row labels.
[[nodiscard]] LabelledVector LoadVectorFromDatasetWithLabels(std::string_view name, std::string_view which, int k);

struct VectorDataset {
    datatype dt = datatype::singledt;
    /// A column, or else a row.
    Line orientation = Line::column;
    tstrvec element_labels;
    std::string vector_label;
    std::string title;
};

/// Saves one labelled column or row by the older conventions.
void WriteVectorDataset(std::string_view name, const tsvec& values, const VectorDataset& form);
template <Numbers Values>
void WriteVectorDataset(std::string_view name, const Values& values, const VectorDataset& form) {
    WriteVectorDataset(name, to_vector<float>(values), form);
}

/// Saves one column of single precision, without labels.
void WriteTvecDataset(std::string_view name, const tsvec& values);
template <Numbers Values>
void WriteTvecDataset(std::string_view name, const Values& values) {
    WriteTvecDataset(name, to_vector<float>(values));
}

}  // namespace kovalt
