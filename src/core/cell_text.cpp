/*
 * Picks a text format by overload. The sget functions read one cell and pass it to a number
 * formatter, and the formatted functions pad to a column width, the one for text by parsing it
 * first.
 */
#include "core/cell_text.h"

#include "base/number_text.h"
#include "base/strings.h"

namespace kovalt {
namespace {

std::string fixed_or_empty(double x, int decimals) { return is_missing(x) ? "" : FloatToStrDecimals(x, decimals); }

}  // namespace

std::string sget(const tivec& v, int j) { return std::to_string(v.at(j)); }
std::string sget(const tsvec& v, int j) { return FloatToStrPad(v.at(j), 0, 3); }
std::string sget(const tdvec& v, int j) { return FloatToStr(v.at(j)); }
std::string sget(const tbvec& v, int j) { return v.at(j) ? "True" : "False"; }

std::string sget(const tmat& m, int i, int j) { return fixed_or_empty(m.fget(i, j), 3); }
std::string sget(const tsmat& m, int i, int j) { return fixed_or_empty(m.fget(i, j), -3); }
std::string sget(const tsmat3& m, int i, int j) { return FloatToStr(m.fget(i, j)); }

std::string formatted(int value) { return IntToStrPad(value, 7); }
std::string formatted(double value) { return PadLeft(FloatToStrDecimals(value, 3), 10); }

// The integer reading is tried first, as a whole number would read as a real too: "12" fills 7
// characters, while "1.5" becomes 1.500 in 10.
std::string formatted(const std::string& text) {
    if (const std::optional<int> whole = parse_integer(text)) return formatted(*whole);
    if (const std::optional<double> real = parse_real_or_missing(text)) return formatted(*real);
    return text;
}

}  // namespace kovalt
