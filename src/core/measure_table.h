#pragma once

#include <string>

#include "core/columns.h"

namespace kovalt {

// The usual result of a node-level analysis: a row for each node, a column for each measure, and a matrix for each
// matrix of the input.

/// With the network's row and matrix labels, and no measures yet.
[[nodiscard]] tsmat3 measure_table(const tmat& network, std::string title);

/// Adds the column unless the table has it. It is missing in every matrix until something is stored there.
void provide_measure(tsmat3& table, const std::string& name);

/// Stores a measure of matrix k.
template <Numbers Values>
void store_measure(tsmat3& table, int k, const std::string& name, const Values& values) {
    provide_measure(table, name);
    storecolumn(table, k, name, values);
}

}  // namespace kovalt
