#include "table/xlsx_escapes.h"

#include <optional>
#include <string_view>

#include "platform/encoding.h"

namespace kovalt {
namespace {

constexpr std::size_t escape_size = 7;

/// The code of the escape at the start of the text, if one stands there.
std::optional<char32_t> escape_at(std::string_view text) {
    if (text.size() < escape_size || !text.starts_with("_x") || text[6] != '_') return std::nullopt;
    char32_t code = 0;
    for (const char c : text.substr(2, 4)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        code = code * 16 + char32_t(digit);
    }
    return code;
}

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string decoded_xlsx_text(std::string text) {
    if (text.find("_x") == std::string::npos) return text;
    std::string decoded;
    decoded.reserve(text.size());
    const std::string_view all = text;
    for (std::size_t at = 0; at < all.size();) {
        std::optional<char32_t> character = escape_at(all.substr(at));
        std::size_t taken = escape_size;
        if (character && is_high_surrogate(*character)) {
            const std::optional<char32_t> low = escape_at(all.substr(at + escape_size));
            character = low && is_low_surrogate(*low)
                            ? std::optional(char32_t(0x10000 + ((*character - 0xD800) << 10) + (*low - 0xDC00)))
                            : std::nullopt;
            taken += escape_size;
        } else if (character && is_low_surrogate(*character)) {
            character = std::nullopt;
        }
        if (!character) {
            decoded += all[at++];
            continue;
        }
        if (*character == 0) break;
        decoded += from_code_points(std::u32string_view(&*character, 1));
        at += taken;
    }
    return decoded;
}

std::string escaped_xlsx_text(std::string text) {
    if (text.find("_x") == std::string::npos) return text;
    std::string escaped;
    escaped.reserve(text.size() + 6);
    const std::string_view all = text;
    for (std::size_t at = 0; at < all.size(); ++at) {
        escaped += escape_at(all.substr(at)) ? std::string_view("_x005F_") : all.substr(at, 1);
    }
    return escaped;
}

}  // namespace kovalt
