#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// One matrix as a grid of texts. Row 0 and column 0 hold the labels. A cell keeps its exact value until it is edited.
class Sheet {
public:
    Sheet(tsmat matrix, std::string caption);

    const tsmat& matrix() const { return matrix_; }
    const std::string& caption() const { return caption_; }

    std::string text(int row, int column) const;
    /// An empty text and the missing-value text make a cell missing; any other that is no number makes it 0.
    void set_text(int row, int column, const std::string& text);

private:
    tsmat matrix_;
    std::string caption_;
    std::map<std::pair<int, int>, std::string> typed_;
};

/// A sheet for each matrix of a dataset.
[[nodiscard]] std::vector<Sheet> load_sheets(std::string_view name);

/// Saves the sheets as one dataset with the size and labels of `active`. Smaller sheets are filled up with missing
/// cells; a larger one is an Error, and nothing is written.
void savetokovalt(std::span<const Sheet* const> sheets, const Sheet& active, std::string_view name);

}  // namespace kovalt
