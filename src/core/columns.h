#pragma once

#include <optional>
#include <string_view>

#include "core/label_ops.h"
#include "core/matrix3.h"
#include "core/vector_edits.h"

namespace kovalt {

// Result tables, built a column at a time from any run of numbers:
//
//     tsmat measures;
//     measures.rdvn = network.rdvn;
//     storevariable(measures, "Outdeg", outdegrees);
//
// A table grows to fit what is stored and keeps its other cells. The values are copied first, so they may be a row of
// the table itself. The storing routines return the column's number.

/// Stores column j, and labels it unless the name is empty.
template <class T, Numbers Values>
int storecol(DenseMatrix<T>& table, int j, const Values& values, const std::string& name = {}) {
    check_index(j, std::max(table.nc(), j));
    const tvec<T> column = to_vector<T>(values);
    table.reallocsize(std::max(table.nr(), column.n()), std::max(table.nc(), j));
    for (int i = 1; i <= column.n(); ++i) table(i, j) = column[i];
    if (!name.empty()) safesetvalue(table.cdvn, j, name);
    return j;
}

/// Stores a new last column.
template <class T, Numbers Values>
int appendcol(DenseMatrix<T>& table, const std::string& name, const Values& values) {
    return storecol(table, table.nc() + 1, values, name);
}

/// Stores the column of that name, a new last one if there is none. Without values, it only provides the column.
template <class T, Numbers Values = tvec<T>>
int storevariable(DenseMatrix<T>& table, const std::string& name, const Values& values = {}) {
    const int j = table.cdvn.lookup(name);
    return j != 0 ? storecol(table, j, values) : appendcol(table, name, values);
}

/// Stores the column of that name in matrix k of a stack; a new name takes the first column without a label. The
/// first values give a table without rows its height; later ones must be enough to fill a column.
int storecolumn(tsmat3& table, int k, const std::string& name, const tsvec& values = {});
template <Numbers Values>
int storecolumn(tsmat3& table, int k, const std::string& name, const Values& values) {
    return storecolumn(table, k, name, to_vector<float>(values));
}

/// Makes a new column j, zero where there are no values, and moves the later ones right.
template <class T, Numbers Values = tvec<T>>
int insertcol(DenseMatrix<T>& table, int j, const std::string& name, const Values& values = {}) {
    check_index(j, table.nc() + 1);
    const tvec<T> column = to_vector<T>(values);
    table.cdvn = all_labels(table.cdvn, table.nc());
    insertbefore(table.cdvn, j, name.empty() ? table.cdvn.prefix + std::to_string(j) : name);
    table.reallocsize(table.nr(), table.nc() + 1);
    for (int i = 1; i <= table.nr(); ++i) {
        const auto row = table.row(i);
        std::rotate(row.begin() + (j - 1), row.end() - 1, row.end());
    }
    return storecol(table, j, column);
}

/// Stores row i, and labels it unless the name is empty.
template <class T, Numbers Values>
void copyvec2row(DenseMatrix<T>& table, int i, const Values& values, const std::string& name = {}) {
    check_index(i, std::max(table.nr(), i));
    const tvec<T> row = to_vector<T>(values);
    table.reallocsize(std::max(table.nr(), i), std::max(table.nc(), row.n()));
    std::ranges::copy(row, table.row(i).begin());
    if (!name.empty()) safesetvalue(table.rdvn, i, name);
}

/// Appends a labelled row that holds one value, in column j.
template <class T>
void addkeypair(DenseMatrix<T>& table, const std::string& key, double value, int j = 1) {
    table.reallocsize(table.nr() + 1, std::max(table.nc(), j));
    table.fput(table.nr(), j, value);
    safesetvalue(table.rdvn, table.nr(), key);
}

/// Column j of any kind of matrix, missing cells still missing: `extractcolumn<int>(attributes, 2)`.
template <class T = float>
[[nodiscard]] tvec<T> extractcolumn(const tmat& m, int j) {
    tvec<T> column(m.nr());
    for (int i = 1; i <= m.nr(); ++i) column[i] = convert_cell<T>(m.fget(i, j));
    return column;
}

template <class T = float>
[[nodiscard]] tvec<T> extractrow(const tmat& m, int i) {
    tdvec row(m.nc());
    m.getrow(i, row);
    return to_vector<T>(row);
}

/// The column that a user's word means: its label in any case, or its number. 0 stands for the row labels, which
/// words beginning "alpha", "row" or "lab" mean.
[[nodiscard]] std::optional<int> trygetcol(const tmat& m, std::string_view word);

// Cells by the exact label of their column or row. Where there is no such cell, reading gives 1E38 and writing does
// nothing.

double getvbcn(const tmat& m, int i, const std::string& column);
void setvbcn(tmat& m, int i, const std::string& column, double x);
double getvbrn(const tmat& m, const std::string& row, int j);
void setvbrn(tmat& m, const std::string& row, int j, double x);
double getbyname(const tsmat3& m, int k, int i, const std::string& column);
void setbyname(tsmat3& m, int k, int i, const std::string& column, double x);

}  // namespace kovalt
