#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/tie_accumulator.h"
#include "formats/dl/header.h"

namespace kovalt {

/// What the data section of a DL file holds. Lists stay ties until a matrix is asked for, so a file of many large
/// matrices needs the memory of one.
struct DLData {
    /// Matrix k in the order of the file, with the title, comments, labels and selections of the description.
    [[nodiscard]] tsmat matrix(int k) const;
    /// Its cells alone, in the order of the selections.
    [[nodiscard]] tsmat selected_cells(int k) const;

    /// Keeps the cells that still fit. The labels stay as they are.
    void resize(int nr, int nc);
    /// Selects the rows and the columns in the order of their labels; those without one come last.
    void sort_by_labels();
    /// Gives each label the text that a dataset keeps of it, without the mark by which the reader told it apart
    /// (LabelsCutWhenRead): for the labels as they are shown and saved, once none is matched any more. The length of
    /// each that was cut stays with cut_when_read, by its place.
    void settle_labels();
    /// Whether the header asked for symmetry, and the layout and the shape allowed it.
    bool symmetrized() const { return mirrors && description.IsSquare(); }

    /// The shape, title and labels. There may be more or fewer labels than positions.
    tsmat description;
    dlrecord record;
    /// As symmetrized(), for the declared shape.
    bool mirrors = false;
    std::variant<std::vector<tsmat>, TieAccumulator> cells;
    /// The text stopped where the layout still called for values.
    bool ends_early = false;
    /// What the newer generation has to say about a NODELIST1, for a report.
    std::vector<std::string> messages;
    /// For the older generation: every node of a NODELIST1 that names too many.
    tstrvec diagnostics;
    /// Of the header and the data.
    LabelsCutWhenRead cut_when_read;
};

/// Gives each dimension that has labels exactly one for each position.
void fit_labels(tmat& description);

}  // namespace kovalt
