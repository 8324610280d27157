/*
 * Picks an encoding that holds every label, which is the default one also when there are no
 * labels, and words the error for text found where a number belongs.
 */
#include "formats/exchange/exchange_text.h"

#include <algorithm>

#include <fmt/format.h>

namespace kovalt {

TextFileOptions encoding_for(const tstrvec& labels, ByteOrderMark mark) {
    if (std::ranges::all_of(labels, fits_windows1252)) return {};
    return {.encoding = Encoding::utf8, .byte_order_mark = mark == ByteOrderMark::written};
}

void throw_not_a_number(std::string_view file, std::string_view kind, std::int64_t line, std::string_view word) {
    throw FileError(
        fmt::format("ERROR: File {} not a valid {} file. Line {}: not a valid number: {}", file, kind, line, word));
}

}  // namespace kovalt
