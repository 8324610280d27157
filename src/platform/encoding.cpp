/*
 * Converts text between UTF-8 in memory and the encodings of files, and tells which of these a
 * file's bytes use. Characters pass between the encodings as code points: `take_utf8`,
 * `from_windows1252` or a pair of UTF-16 bytes gives one, and `put_utf8`, `to_windows1252` or
 * `encode_utf16` writes it. `each_character` drives both `decoded_size` and `decode_in_place`, so
 * that the measured lead holds for the decoding that follows. Malformed input does not throw; it
 * is replaced, or kept as it is where names are folded.
 */
#include "platform/encoding.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <optional>

namespace kovalt {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Bytes 80 to 9F. All others equal their code points, and so do the five that the code page leaves unassigned.
constexpr std::u32string_view windows1252_extras = U"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
// The position in the table is the byte less 0x80, so a lost or extra character would shift those
// after it.
static_assert(windows1252_extras.size() == 32);

char32_t from_windows1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? windows1252_extras[byte - 0x80] : byte;
}

std::optional<char> to_windows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    const auto at = windows1252_extras.find(c);
    // U+20AC stands at 0 and gives byte 80. U+0085 is not in the table, as byte 85 means "…", so
    // it has no byte.
    if (at == std::u32string_view::npos) return std::nullopt;
    return static_cast<char>(0x80 + at);
}

bool is_surrogate(char32_t c) { return c >= 0xD800 && c < 0xE000; }

/// Takes one character off the front of a text that is not empty; of a malformed one, a single byte.
std::optional<char32_t> take_utf8(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    const std::size_t tail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // 80 to BF cannot lead, C0 and C1 could start only overlong forms, and a lead above F4 would
    // pass U+10FFFF. The lead is already taken, so a failure here or below costs one byte.
    if (lead < 0xC2 || lead > 0xF4 || text.size() < tail) return std::nullopt;
    // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
    char32_t c = lead & (0x3F >> tail);
    for (const char byte : text.substr(0, tail)) {
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (byte & 0x3F);
    }
    // The least code point that needs each length; E0 80 AF would give 0x2F, below 0x800, and is
    // refused as overlong.
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[tail] || c > 0x10FFFF || is_surrogate(c)) return std::nullopt;
    // The tail goes only once the whole character is valid. So E2 82 41 yields two malformed bytes
    // and then "A", which is not swallowed.
    text.remove_prefix(tail);
    return c;
}

bool is_plain_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

/// Takes the run of plain ASCII off the front of the text, which needs no decoding: reports are megabytes of digits
/// and blanks.
std::string_view take_ascii(std::string_view& text) {
    // Afterwards the text is empty or starts with a byte of 0x80 or more; callers test for empty
    // before `take_utf8`.
    const std::string_view run = text.substr(0, std::ranges::find_if_not(text, is_plain_ascii) - text.begin());
    text.remove_prefix(run.size());
    return run;
}

/// Writes the character's UTF-8 bytes and returns where they end.
char* put_utf8(char* out, char32_t c) {
    const int tail = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    constexpr unsigned char leads[] = {0, 0xC0, 0xE0, 0xF0};
    *out++ = static_cast<char>(leads[tail] | c >> 6 * tail);
    // U+20AC has a tail of 2: E2 from the lead, then 82 and AC.
    for (int k = tail - 1; k >= 0; --k) *out++ = static_cast<char>(0x80 | (c >> 6 * k & 0x3F));
    return out;
}

void append_utf8(std::string& text, char32_t c) {
    char bytes[4];
    text.append(bytes, put_utf8(bytes, c));
}

std::size_t low_byte_offset(Encoding encoding) { return encoding == Encoding::utf16le ? 0 : 1; }

std::string encode_utf16(std::string_view text, Encoding encoding) {
    const std::size_t low = low_byte_offset(encoding);
    // Enough for any text, as no UTF-8 byte yields more than one unit. The zeros matter: the ASCII
    // loop below writes the low bytes alone.
    std::string bytes(2 * text.size(), '\0');
    char* out = bytes.data();
    const auto put = [&](char32_t unit) {
        out[low] = static_cast<char>(unit);
        out[1 - low] = static_cast<char>(unit >> 8);
        out += 2;
    };
    while (!text.empty()) {
        // Reports are megabytes of digits and blanks, which need no decoding.
        const auto is_plain = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
        const std::size_t run = std::ranges::find_if_not(text, is_plain) - text.begin();
        for (std::size_t i = 0; i < run; ++i) out[2 * i + low] = text[i];
        out += 2 * run;
        text.remove_prefix(run);
        if (text.empty()) break;
        const char32_t c = take_utf8(text).value_or(replacement);
        // U+1F600 becomes D83D DE00. The second half needs no subtraction, since 0x10000 has no
        // bits among the lowest ten.
        if (c >= 0x10000) put(0xD800 + ((c - 0x10000) >> 10));
        put(c >= 0x10000 ? 0xDC00 + (c & 0x3FF) : c);
    }
    bytes.resize(out - bytes.data());
    return bytes;
}

/// Calls `emit(c, read)` for each character of the bytes, with the number of bytes read so far, as `decode` reads
/// them; U+FFFD for what is malformed.
template <class Emit>
void each_character(std::string_view bytes, Encoding encoding, Emit emit) {
    const std::size_t size = bytes.size();
    if (encoding == Encoding::windows1252) {
        for (std::size_t i = 0; i < size; ++i) emit(from_windows1252(bytes[i]), i + 1);
        return;
    }
    if (encoding == Encoding::utf8) {
        for (std::string_view rest = bytes; !rest.empty();) {
            const char32_t c = take_utf8(rest).value_or(replacement);
            emit(c, size - rest.size());
        }
        return;
    }
    const std::size_t low = low_byte_offset(encoding);
    const auto unit = [&](std::size_t i) -> char32_t {
        return static_cast<unsigned char>(bytes[2 * i + low]) | static_cast<unsigned char>(bytes[2 * i + 1 - low]) << 8;
    };
    const std::size_t units = size / 2;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = unit(i);
        if ((c & 0xFC00) == 0xD800 && i + 1 < units && (unit(i + 1) & 0xFC00) == 0xDC00) {
            // `++i` takes the second half too, so the count of bytes read below covers both units.
            c = 0x10000 + ((c & 0x3FF) << 10 | (unit(++i) & 0x3FF));
        }
        emit(is_surrogate(c) ? replacement : c, 2 * (i + 1));
    }
    // An odd last byte is half a unit.
    if (size % 2 != 0) emit(replacement, size);
}

std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::string decode_utf16(std::string_view bytes, Encoding encoding) {
    std::string text;
    text.reserve(bytes.size() / 2);
    each_character(bytes, encoding, [&](char32_t c, std::size_t) { append_utf8(text, c); });
    return text;
}

char32_t lower_case(char32_t c) {
    // Made once and kept, so that folding does not depend on the program's own locale; that one
    // serves where this cannot be made.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return unicode != nullptr ? towlower_l(c, unicode) : std::towlower(c);
}

}  // namespace

std::string encode(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::utf8) return std::string(text);
    if (encoding != Encoding::windows1252) return encode_utf16(text, encoding);
    std::string bytes;
    bytes.reserve(text.size());
    while (!text.empty()) {
        bytes += take_ascii(text);
        // A malformed byte becomes U+FFFD, which Windows-1252 lacks, and so ends as "?" too.
        if (!text.empty()) bytes += to_windows1252(take_utf8(text).value_or(replacement)).value_or('?');
    }
    return bytes;
}

std::string decode(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::utf8) {
        return is_utf8(bytes) ? std::string(bytes) : from_code_points(to_code_points(bytes));
    }
    if (encoding != Encoding::windows1252) return decode_utf16(bytes, encoding);
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) append_utf8(text, from_windows1252(byte));
    return text;
}

DecodedSize decoded_size(std::string_view bytes, Encoding encoding) {
    DecodedSize sized;
    each_character(bytes, encoding, [&](char32_t c, std::size_t read) {
        sized.size += utf8_length(c);
        // The bytes 80 80 in Windows-1252 make two "€" of 3 bytes each: the text is ahead by 3 - 1
        // = 2, then by 6 - 2 = 4. `min` keeps the unsigned difference at 0 where the text is
        // behind.
        sized.lead = std::max(sized.lead, sized.size - std::min(sized.size, read));
    });
    return sized;
}

std::size_t decode_in_place(std::span<char> buffer, std::size_t lead, Encoding encoding) {
    const std::string_view bytes(buffer.data() + lead, buffer.size() - lead);
    char* out = buffer.data();
    // Each character is read before it is written, and the lead keeps the output from passing the
    // bytes read so far. With a smaller lead, it would overwrite bytes still to be decoded.
    each_character(bytes, encoding, [&](char32_t c, std::size_t) { out = put_utf8(out, c); });
    return static_cast<std::size_t>(out - buffer.data());
}

std::string_view byte_order_mark(Encoding encoding) {
    switch (encoding) {
        case Encoding::utf8: return "\xEF\xBB\xBF";
        case Encoding::utf16le: return "\xFF\xFE";
        case Encoding::utf16be: return "\xFE\xFF";
        case Encoding::windows1252: break;
    }
    return {};
}

Encoding detect_encoding(std::string_view bytes) {
    for (const Encoding encoding : {Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
        if (bytes.starts_with(byte_order_mark(encoding))) return encoding;
    }
    // Windows-1252 comes last because it accepts any bytes, and so could never be ruled out.
    return is_ascii(bytes) || is_utf8(bytes) ? Encoding::utf8 : Encoding::windows1252;
}

std::string decode_detected(std::string bytes) {
    // Pure ASCII can hold no byte-order mark, whose bytes are all above 7F.
    if (is_ascii(bytes)) return bytes;
    const Encoding encoding = detect_encoding(bytes);
    const std::string_view mark = byte_order_mark(encoding);
    // The empty mark of Windows-1252 matches and strips nothing.
    return decode(std::string_view(bytes).substr(bytes.starts_with(mark) ? mark.size() : 0), encoding);
}

bool is_utf8(std::string_view bytes) {
    while (!bytes.empty()) {
        take_ascii(bytes);
        if (!bytes.empty() && !take_utf8(bytes)) return false;
    }
    return true;
}

bool is_ascii(std::string_view text) {
    unsigned char bits = 0;
    for (const char c : text) bits |= c;
    // The top bit stays set once any byte has had it.
    return bits < 0x80;
}

bool fits_windows1252(std::string_view text) {
    // Malformed bytes count as U+FFFD, so such a text does not fit.
    return is_ascii(text) ||
           std::ranges::all_of(to_code_points(text), [](char32_t c) { return to_windows1252(c).has_value(); });
}

std::u32string to_code_points(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += take_utf8(text).value_or(replacement);
    return characters;
}

std::string from_code_points(std::u32string_view characters) {
    std::string text;
    for (const char32_t c : characters) append_utf8(text, c);
    return text;
}

std::string fold_case(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    while (!text.empty()) {
        // Saved first, since `take_utf8` moves the text on; for a malformed character, this byte
        // is all that it takes.
        const char byte = text.front();
        if (const auto c = take_utf8(text)) {
            append_utf8(folded, lower_case(*c));
        } else {
            folded += byte;  // Two malformed names must not become one.
        }
    }
    return folded;
}

}  // namespace kovalt
