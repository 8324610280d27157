/*
 * Turns _xHHHH_ escapes in text into the characters they encode, and guards literal text that
 * looks like such an escape. Both directions rely on one matcher, so what the escaper protects is
 * exactly what the decoder would convert. Text without "_x" is returned unchanged.
 */
#include "table/xlsx_escapes.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/encoding.h"

namespace kovalt {
namespace {

constexpr std::size_t escape_size = 7;

/// The code of the escape at the start of the text, if one stands there.
std::optional<unsigned> escape_at(std::string_view text) {
    if (text.size() < escape_size || !text.starts_with("_x") || text[6] != '_') return std::nullopt;
    unsigned code = 0;
    const char* digits = text.data() + 2;
    const auto [end, error] = std::from_chars(digits, digits + 4, code, 16);
    // Parsing stops at the first non-hex character, so the end check demands all four digits:
    // "_x00G1_" is no escape.
    if (error != std::errc() || end != digits + 4) return std::nullopt;
    return code;
}

}  // namespace

std::string decoded_xlsx_text(std::string text) {
    if (text.find("_x") == std::string::npos) return text;
    std::string decoded;
    decoded.reserve(text.size());
    // The codes of a run of escapes are units of UTF-16, which a pair of surrogates spans.
    std::string units;
    const auto put_units = [&] {
        if (units.empty()) return;
        decoded += decode(units, Encoding::utf16le);
        units.clear();
    };
    const std::string_view all = text;
    for (std::size_t at = 0; at < all.size();) {
        if (const std::optional<unsigned> code = escape_at(all.substr(at))) {
            // Low byte first, as UTF-16LE needs: 20AC becomes AC 20.
            units += char(*code & 0xFF);
            units += char(*code >> 8);
            at += escape_size;
            continue;
        }
        // Pending units must come out before the literal character to keep the order.
        put_units();
        decoded += all[at++];
    }
    put_units();
    if (const std::size_t nul = decoded.find('\0'); nul != std::string::npos) decoded.resize(nul);
    return decoded;
}

std::string escaped_xlsx_text(std::string text) {
    if (text.find("_x") == std::string::npos) return text;
    std::string escaped;
    escaped.reserve(text.size() + 6);
    const std::string_view all = text;
    for (std::size_t at = 0; at < all.size(); ++at) {
        // Only the underscore is replaced: "_x0041_" becomes "_x005F_x0041_", which decodes back
        // to "_x0041_".
        escaped += escape_at(all.substr(at)) ? std::string_view("_x005F_") : all.substr(at, 1);
    }
    return escaped;
}

}  // namespace kovalt
