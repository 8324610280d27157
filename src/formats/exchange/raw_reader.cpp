#include "formats/exchange/raw_reader.h"

#include <fmt/format.h>

#include "base/arithmetic.h"
#include "base/text_file.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

std::vector<float> numbers_in(std::string_view text) {
    std::vector<float> numbers;
    for (TextReader reader = TextReader::of_text(std::string(text)); !reader.only_space_remains();) {
        if (numbers.size() % 0x10000 == 0) checkpoint(reader.position(), reader.size());
        numbers.push_back(static_cast<float>(ReadTextReal(reader)));
    }
    return numbers;
}

datatype narrowest_type(const std::vector<float>& numbers) {
    const auto all_count_up_to = [&](float highest) {
        return std::ranges::all_of(numbers, [=](float x) { return x >= 0 && x <= highest && IsWholeNumber(x); });
    };
    if (all_count_up_to(UINT8_MAX)) return datatype::bytedt;
    return all_count_up_to(INT16_MAX) ? datatype::smallintdt : datatype::singledt;
}

}  // namespace

RawSurvey survey_raw_text(std::string_view text) {
    const std::string_view first_line = text.substr(0, text.find_first_of("\r\n"));
    return {static_cast<int>(numbers_in(first_line).size()), narrowest_type(numbers_in(text))};
}

tsmat read_raw_matrix(std::string_view text, int rows, int columns) {
    if (rows < 1 || columns < 1) throw Refusal("ERROR: The numbers of rows and columns must be at least 1.");
    const std::vector<float> numbers = numbers_in(text);
    const std::int64_t cells = std::int64_t{rows} * columns;
    if (std::ssize(numbers) < cells) {
        throw Refusal(fmt::format("ERROR: The file holds {} numbers, but {} rows and {} columns need {}.",
                                  numbers.size(), rows, columns, cells));
    }
    tsmat m(rows, columns);
    std::copy_n(numbers.begin(), cells, m.cells().begin());
    return m;
}

}  // namespace kovalt
