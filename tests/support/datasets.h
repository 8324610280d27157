#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/matrix3.h"
#include "dataset/dataset.h"
#include "support/matrices.h"
#include "support/sandbox.h"

namespace kovalt::test {

using Texts = std::vector<std::string>;

/// The labels of a made-up dataset. A square one without column labels gets those of its rows.
struct Labelled {
    Texts rows = {};
    Texts columns = {};
    Texts matrices = {};
    std::string title = {};
};

/// write_dataset("net", {{0, 1}, {1, 0}}, {{"Ann", "Bob"}});
void write_dataset(const std::string& name, const Rows& cells, const Labelled& labels = {});
/// write_dataset("net", network(3, {{1, 2}})); in the cell type dt, nodt for single.
void write_dataset(const std::string& name, const tmat& m, const Labelled& labels = {}, datatype dt = datatype::nodt);
/// write_stack("net", {{{0, 1}, {1, 0}}, {{0, 0}, {1, 0}}}, {.matrices = {"Work", "Play"}});
void write_stack(const std::string& name, const std::vector<Rows>& matrices, const Labelled& labels = {});
/// The same for matrices of any shape, also of no rows and some columns.
void write_matrices(const std::string& name, const std::vector<tsmat>& matrices, const Labelled& labels = {});

/// Matrix k of a dataset, with the dataset's title, labels and nm().
tsmat read_dataset(const std::string& name, int k = 1);
/// The cells of every matrix.
std::vector<Rows> read_stack(const std::string& name);
/// Whether a cell of the stack is not a number. No result of input without one may hold one: a measure without a value
/// is the missing code.
bool holds_nan(const std::vector<Rows>& stack);
/// The cell type in its header.
datatype stored_type(const std::string& name);

/// What a load of a dataset reads, in words: its title and the word of the first of `known` whose cells it holds, else
/// "other cells"; "none" where no dataset has the name, and the message where the load fails.
/// EXPECT_EQ(loaded_in_words("net", {{"new cells", {{0, 7}, {7, 0}}}}), "saved, new cells");
std::string loaded_in_words(const std::string& name, const std::vector<std::pair<std::string, Rows>>& known);

/// EXPECT_EQ(texts_of(m.cdvn), (Texts{"Degree", "nDegree"}));
inline Texts texts_of(const tstrvec& labels) { return {labels.begin(), labels.end()}; }

}  // namespace kovalt::test
