/*
 * Surveys a text of numbers for its shape and type, and reads one into a matrix. Every pass runs
 * through each_number, so counting, typing and filling split the text alike. Reading takes two
 * passes, one to count before the matrix is made and one to fill it.
 */
#include "formats/exchange/raw_reader.h"

#include <fmt/format.h>

#include "base/arithmetic.h"
#include "base/text_file.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Calls `take(x)` for each number of the text, in order, until it returns false; returns how many it took.
template <class Take>
std::int64_t each_number(std::string_view text, Take take) {
    std::int64_t count = 0;
    for (TextReader reader = TextReader::over(text); !reader.only_space_remains();) {
        if (count % 0x10000 == 0) checkpoint(reader.position(), reader.size());
        ++count;
        if (!take(static_cast<float>(ReadTextReal(reader)))) break;
    }
    return count;
}

std::int64_t count_numbers(std::string_view text) {
    return each_number(text, [](float) { return true; });
}

datatype narrowest_type(std::string_view text) {
    const auto counts_up_to = [](float x, float highest) { return x >= 0 && x <= highest && IsWholeNumber(x); };
    datatype type = datatype::bytedt;
    each_number(text, [&](float x) {
        if (type == datatype::bytedt && !counts_up_to(x, UINT8_MAX)) type = datatype::smallintdt;
        // Not an else: the number that just widened the type is tested again, so 300 stops at
        // smallint while -1 or 40000 goes straight to single.
        if (type == datatype::smallintdt && !counts_up_to(x, INT16_MAX)) type = datatype::singledt;
        return type != datatype::singledt;
    });
    return type;
}

}  // namespace

RawSurvey survey_raw_text(std::string_view text) {
    // With no line break, npos makes the whole text the first line.
    const std::string_view first_line = text.substr(0, text.find_first_of("\r\n"));
    return {static_cast<int>(count_numbers(first_line)), narrowest_type(text)};
}

tsmat read_raw_matrix(std::string_view text, int rows, int columns) {
    if (rows < 1 || columns < 1) throw Refusal("ERROR: The numbers of rows and columns must be at least 1.");
    const std::int64_t numbers = count_numbers(text);
    // Widened first, since 100000 rows by 100000 columns would overflow an int.
    const std::int64_t cells = std::int64_t{rows} * columns;
    if (numbers < cells) {
        throw Refusal(fmt::format("ERROR: The file holds {} numbers, but {} rows and {} columns need {}.", numbers,
                                  rows, columns, cells));
    }
    tsmat m(rows, columns);
    auto cell = m.cells().begin();
    each_number(text, [&, left = cells](float x) mutable {
        *cell++ = x;
        // Ends the pass at the last cell, so surplus numbers never run past the matrix: 2 by 3
        // takes 6 of 8.
        return --left > 0;
    });
    return m;
}

}  // namespace kovalt
