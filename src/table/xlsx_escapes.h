#pragma once

#include <string>

namespace kovalt {

/// The text that a text of a newer workbook stands for. The format writes a character that XML cannot carry, as a
/// control character, as `_x` and its code in four hexadecimal digits and `_`, and writes the `_` of a literal `_x` so
/// too (`_x005F_`); each such escape becomes its character, and two that spell a pair of surrogates the one character
/// that they encode. A lone surrogate stands as U+FFFD, and a NUL ends the text, as it ends every text of a workbook.
std::string decoded_xlsx_text(std::string text);

/// The text that a writer of newer workbooks is to be given so that it reads back as it is: the `_` of each `_x` that
/// would read as an escape is itself escaped. The writer escapes the control characters.
std::string escaped_xlsx_text(std::string text);

}  // namespace kovalt
