#include "base/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/arithmetic.h"
#include "base/keywords.h"
#include "base/settings.h"
#include "base/strings.h"
#include "platform/user.h"

namespace kovalt {
namespace {

/// The text as std::from_chars wants it, or empty if it does not begin like a number.
std::string_view bare_number(std::string_view text) {
    text = trimmed_view(text);
    const std::size_t first = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    if (first >= text.size() || !(is_digit(text[first]) || text[first] == '.')) return {};
    return text.starts_with('+') ? text.substr(1) : text;
}

template <class Number>
std::optional<Number> parse_number(std::string_view text) {
    text = bare_number(text);
    if (text.empty()) return std::nullopt;
    Number value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    const bool underflow = failure == std::errc::result_out_of_range && ContainsNoCase("e-", text);
    if (failure != std::errc{} && !underflow) return std::nullopt;
    return value;
}

/// A real as the messages quote it.
std::string as_converted(std::string_view text) {
    if (IsMissingText(text)) return "1E38";
    return (text.starts_with('.') ? "0" : "") + std::string(text);
}

template <class T>
std::optional<T> or_error(std::optional<T> value, std::string_view complaint, std::string_view text) {
    if (!value) ErrorMessage(fmt::format("Not a valid {}: {}", complaint, text));
    return value;
}

template <class T>
std::optional<T> or_warning(std::optional<T> value, std::string_view text, std::string_view expected) {
    if (!value) show_warning(fmt::format("Warning: {} is not a {}. Default selected.", text, expected));
    return value;
}

std::string_view name_of_non_finite(double x) { return std::isnan(x) ? "NAN" : x > 0 ? "INF" : "-INF"; }

void append_right_aligned(std::string& text, std::string_view number, int width) {
    if (width > std::ssize(number)) text.append(width - number.size(), ' ');
    text += number;
}

/// |x| in units of the last decimal, where one multiplication is sure to round as exact arithmetic would.
std::optional<std::uint64_t> scaled_magnitude(double x, int decimals) {
    static constexpr std::array powers{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= std::ssize(powers)) return std::nullopt;
    const double scaled = std::abs(x) * powers[decimals];
    if (!(scaled < 1e15)) return std::nullopt;
    const auto whole = static_cast<std::int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    // Rounding is monotonic, so the product lies on the true value's side of a half unless it lands on it.
    if (fraction == 0.5) return std::nullopt;
    return whole + (fraction > 0.5);
}

}  // namespace

std::optional<int> parse_integer(std::string_view text) { return parse_number<int>(text); }
std::optional<std::int64_t> parse_int64(std::string_view text) { return parse_number<std::int64_t>(text); }
std::optional<double> parse_real(std::string_view text) { return parse_number<double>(text); }

std::optional<double> parse_real_or_missing(std::string_view text) {
    return IsMissingText(text) ? missing : parse_real(text);
}

std::optional<bool> parse_yes_no(std::string_view text) {
    if (MatchKeywords(text, "@y|@yes|@on|@true|@valid|@keep|@present|@pres")) return true;
    if (MatchKeywords(text, "@n|@no|@off|@false|@not valid|@drop|@invalid|@abs|@absent")) return false;
    return std::nullopt;
}

bool IsMissingText(std::string_view text) {
    return text.empty() || text.front() == '?' || text == "." || EqualNoCase(text, "NA") ||
           EqualNoCase(text, "MISSING");
}

double StrToFloatOrMissing(std::string_view text) { return parse_real(text).value_or(missing); }

std::optional<bool> StrToBoolChecked(std::string_view text) { return or_warning(parse_yes_no(text), text, "boolean"); }
std::optional<int> StrToIntChecked(std::string_view text) { return or_error(parse_integer(text), "integer", text); }

std::optional<int> StrToSmallintChecked(std::string_view text) {
    return or_error(parse_integer(text), "small integer", text);
}

std::optional<int> StrToByteChecked(std::string_view text) {
    const auto value = parse_integer(text);
    return or_error(value >= 0 && value <= 255 ? value : std::nullopt, "byte value (0 <= x <= 255)", text);
}

std::optional<double> StrToFloatChecked(std::string_view text) {
    return or_error(parse_real_or_missing(text), "floating point value", as_converted(text));
}

std::optional<float> StrToSingleChecked(std::string_view text) {
    return or_error(parse_number<float>(as_converted(text)), "floating point value", as_converted(text));
}

template <class Number>
std::optional<Number> StrToNumberChecked(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::string converted = as_converted(text);
    return or_warning(parse_number<Number>(converted), converted, "valid number");
}

template std::optional<int> StrToNumberChecked(std::string_view);
template std::optional<double> StrToNumberChecked(std::string_view);

std::string IntToStrPad(std::int64_t k, int width) { return PadLeft(std::to_string(k), width); }
std::string IntToStrPadNA(int k, int width) { return is_missing(k) ? "NA" : IntToStrPad(k, width); }

void append_fixed(std::string& text, double x, int width, int decimals) {
    if (decimals < 0) decimals = DecimalsFor(x, -decimals);
    const auto scaled = scaled_magnitude(x, decimals);
    if (!scaled) {
        if (!std::isfinite(x)) return append_right_aligned(text, name_of_non_finite(x), width);
        return append_right_aligned(text, fmt::format("{:.{}f}", x == 0 ? 0.0 : x, decimals), width);
    }
    std::array<char, 24> digits;
    auto first = digits.end();
    std::uint64_t rest = *scaled;
    for (int place = 0; place <= decimals || rest > 0; ++place, rest /= 10) {
        if (place == decimals && place > 0) *--first = '.';
        *--first = static_cast<char>('0' + rest % 10);
    }
    if (x < 0) *--first = '-';
    append_right_aligned(text, {first, digits.end()}, width);
}

std::string FloatToStrDecimals(double x, int decimals) {
    std::string text;
    append_fixed(text, x, 0, decimals);
    return text;
}

std::string FloatToStrPad(double x, int width, int decimals) {
    return is_missing(x) ? settings.missing_text : PadLeft(FloatToStrDecimals(x, decimals), width);
}

std::string shortest_fixed(double x) {
    if (!std::isfinite(x)) return std::string(name_of_non_finite(x));
    // Wide enough for the smallest double written out in full.
    std::array<char, 1100> digits;
    const float single = static_cast<float>(x);
    const auto written = static_cast<double>(single) == x
                             ? std::to_chars(digits.begin(), digits.end(), single, std::chars_format::fixed)
                             : std::to_chars(digits.begin(), digits.end(), x, std::chars_format::fixed);
    return {digits.begin(), written.ptr};
}

std::string FloatToStr(double x, int digits) {
    if (!std::isfinite(x)) return std::string(name_of_non_finite(x));
    if (x == 0) return "0";
    const std::string text = fmt::format("{:.{}g}", x, digits);
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    return fmt::format("{}E{}", text.substr(0, e), StrToIntDefault(text.substr(e + 1), 0));
}

std::string FloatToStrBlank(double x) { return is_missing(x) ? std::string() : FloatToStr(x); }

int DecimalsFor(double x, int decimals) { return IsWholeNumber(x) ? 0 : decimals; }

int NumberFieldWidth(double x, int decimals) {
    return std::min(text_width(FloatToStrDecimals(x, std::max(decimals, 0))) + 1, 20);
}

int RangeFieldWidth(double a, double b, int decimals) {
    return std::max(NumberFieldWidth(a, decimals), NumberFieldWidth(b, decimals));
}

}  // namespace kovalt
