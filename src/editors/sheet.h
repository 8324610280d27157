#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "table/sheet_stack.h"

namespace kovalt {

/// The matrix browser's sheets: the labels are cells of row 0 and column 0, the values are shown to three decimals
/// and keep their exact numbers until they are edited.
inline constexpr SheetLayout browser_layout{.label_row = 0,
                                            .label_column = 0,
                                            .first_row = 1,
                                            .first_column = 1,
                                            .heading = SheetHeading::none,
                                            .shown_from = 0,
                                            .decimals = -3};

/// A sheet for each matrix of a dataset; a label that the dataset lacks shows its number.
[[nodiscard]] std::vector<SheetPage> load_sheets(std::string_view name);

/// Saves the sheets as one dataset with the size and labels of `active`. An empty text and the missing-value text make
/// a cell missing; any other that is no number makes it 0. Smaller sheets are filled up with missing cells; a larger
/// one is an Error, and nothing is written.
void savetokovalt(std::span<const SheetPage* const> sheets, const SheetPage& active, std::string_view name);

}  // namespace kovalt
