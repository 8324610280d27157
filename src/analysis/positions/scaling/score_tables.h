#pragma once

#include <optional>
#include <string>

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

}  // namespace kovalt
