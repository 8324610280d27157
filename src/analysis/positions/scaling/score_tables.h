#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dataset/dataset.h"
#include "numeric/scaling/singular_scores.h"
#include "report/log.h"

namespace kovalt {

/// The dataset, or nothing once the user has been told that the decompositions need at least as many rows as
/// columns.
[[nodiscard]] std::optional<tsmatds> open_tall_input(const std::string& name);

/// Labels the row scores by the input's rows and the column scores by its columns and, unless the rows are too many
/// to show, prints both as "Row Scores" and "Column Scores" with that width and number of decimals.
void label_and_print_scores(Log& log, Factors& factors, const tmat& input, int width, int decimals);

/// With more than one matrix in the input, the line that names the one whose report follows, between rules of `stars`.
void print_layer_banner(Log& log, const tsmatds& input, int layer, std::string_view name, std::string_view stars);

/// The factor table of the decomposition and then the scores as label_and_print_scores prints them; gives the factors.
[[nodiscard]] Factors print_factor_scores(Log& log, SingularScores& scores, const tmat& input, int width, int decimals);

struct FactorOutputs {
    std::string rows;
    std::string columns;
    std::string values;
    std::string combined;
    /// Empty for none.
    std::string rebuilt;
    /// Stands before the columns' labels in the combined scores.
    std::string prefix;
    std::string values_title;
};

/// Saves the factors of every matrix, one matrix of each dataset for each, those with fewer factors padded with zeros
/// to `widest`, and says so in the log: the row scores ("R1" ...), the column scores ("C1" ...), the values, the rows
/// and then the columns as one table of combined scores, and the rebuilt matrices. The combined scores are then
/// plotted in the scatter-plot viewer, one layer for each matrix.
void save_factor_datasets(Log& log, const tsmatds& input, const std::vector<Factors>& all, int widest,
                          const FactorOutputs& outputs);

/// Opens the input with open_tall_input, has `decompose` analyse each of its matrices in turn and saves all that they
/// give with save_factor_datasets, padded to the most factors that any matrix gave. False, with nothing saved, if the
/// input was refused.
bool decompose_each_and_save(Log& log, const std::string& name,
                             const std::function<Factors(tsmatds& input, int layer)>& decompose,
                             const FactorOutputs& outputs);

}  // namespace kovalt
