#pragma once

#include <string_view>

#include "base/datatype.h"
#include "core/matrix.h"

namespace kovalt {

// A raw text is nothing but numbers between white space. A word that is no number is a missing value.

struct RawSurvey {
    int numbers_on_first_line = 0;
    /// The narrowest of byte, smallint and single that holds every number of the text.
    datatype type = datatype::bytedt;
};

[[nodiscard]] RawSurvey survey_raw_text(std::string_view text);

/// The first numbers, row by row, however they are spread over lines. Throws Refusal, before allocating, if the shape
/// has no cells or more than the text has numbers.
[[nodiscard]] tsmat read_raw_matrix(std::string_view text, int rows, int columns);

}  // namespace kovalt
