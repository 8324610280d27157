#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovalt {

// The decimal point is always ".".

// Reading, in silence. White space around the text and a leading "+" are allowed.

std::optional<int> parse_integer(std::string_view text);
std::optional<std::int64_t> parse_int64(std::string_view text);
/// Digits with an optional point and exponent. The words for infinity and not-a-number are no numbers.
std::optional<double> parse_real(std::string_view text);
/// The same, and missing for a missing text.
std::optional<double> parse_real_or_missing(std::string_view text);
/// Y, YES, ON, TRUE, VALID, KEEP, PRESENT, PRES or N, NO, OFF, FALSE, NOT VALID, DROP, INVALID, ABS, ABSENT.
std::optional<bool> parse_yes_no(std::string_view text);

/// Empty, "MISSING", "NA", "." or anything that begins with "?".
bool IsMissingText(std::string_view text);

inline int StrToIntDefault(std::string_view text, int fallback) { return parse_integer(text).value_or(fallback); }
inline double StrToFloatDefault(std::string_view text, double fallback) { return parse_real(text).value_or(fallback); }
/// Missing also for a text that is no number.
double StrToFloatOrMissing(std::string_view text);

// Reading what the user typed: a text that does not convert is shown in a message box and gives nothing, so a caller
// with a default writes StrToIntChecked(text).value_or(0).

std::optional<bool> StrToBoolChecked(std::string_view text);
std::optional<int> StrToIntChecked(std::string_view text);
/// Differs from StrToIntChecked in its message alone: a value beyond 16 bits is kept whole.
std::optional<int> StrToSmallintChecked(std::string_view text);
/// 0 to 255.
std::optional<int> StrToByteChecked(std::string_view text);
/// A missing text gives missing, here and in StrToSingleChecked.
std::optional<double> StrToFloatChecked(std::string_view text);
std::optional<float> StrToSingleChecked(std::string_view text);
/// For int and double. Warns that the default is selected, but gives nothing in silence for an empty text.
template <class Number>
std::optional<Number> StrToNumberChecked(std::string_view text);

// Writing. A number is right-aligned in its width and never cut. Negative decimals mean none for a whole number, and
// otherwise that many. What is not finite is written "NAN", "INF" or "-INF".

inline std::string BoolToYesNo(bool yes) { return yes ? "YES" : "NO"; }
std::string IntToStrPad(std::int64_t k, int width);
/// "NA", unpadded, for the missing integer.
std::string IntToStrPadNA(int k, int width);

/// The fast way for table printers. It makes no test for missing values.
void append_fixed(std::string& text, double x, int width, int decimals);
/// Fixed point with no test for missing values.
std::string FloatToStrDecimals(double x, int decimals);
/// Fixed point; the missing-value text of the settings, unpadded, for a missing value.
std::string FloatToStrPad(double x, int width, int decimals);
/// Fixed point with the fewest decimals that read back as the same number, taken as a single where it is one.
std::string shortest_fixed(double x);
/// The general format: the shortest text with at most that many significant digits, such as 2, 0.1, 1E38, 2.5E-7.
std::string FloatToStr(double x, int digits = 15);
/// The general format; empty for a missing value.
std::string FloatToStrBlank(double x);

/// 0 for a whole number.
int DecimalsFor(double x, int decimals);
/// The columns that x takes with that many decimals, and one to separate it; 20 at most.
int NumberFieldWidth(double x, int decimals);
int RangeFieldWidth(double a, double b, int decimals);

}  // namespace kovalt
