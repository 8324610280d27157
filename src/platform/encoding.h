#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kovalt {

// Text is UTF-8 in memory. These are the encodings of files.

enum class Encoding { utf8, utf16le, utf16be, windows1252 };

/// The bytes of the text, without a byte-order mark. Windows-1252 has "?" for a character it lacks.
std::string encode(std::string_view text, Encoding encoding);
/// The text that the bytes hold; U+FFFD stands for what is malformed.
std::string decode(std::string_view bytes, Encoding encoding);

struct DecodedSize {
    /// The bytes of the text.
    std::size_t size = 0;
    /// How far the text runs ahead of the bytes it comes from, at most.
    std::size_t lead = 0;
};

/// What `decode` would make of the bytes, without making it.
DecodedSize decoded_size(std::string_view bytes, Encoding encoding);
/// Decodes the bytes that fill the buffer from `lead`, the one that `decoded_size` gives, into its start, as `decode`
/// does; returns the size of the text. So a text takes no more room than it or its bytes need.
std::size_t decode_in_place(std::span<char> buffer, std::size_t lead, Encoding encoding);

/// Empty for Windows-1252.
std::string_view byte_order_mark(Encoding encoding);
/// What the byte-order mark says; without one, UTF-8 if the bytes are valid as such, else Windows-1252.
Encoding detect_encoding(std::string_view bytes);
/// The text of a whole file in any of the encodings, without its byte-order mark.
std::string decode_detected(std::string bytes);

bool is_ascii(std::string_view text);
bool is_utf8(std::string_view bytes);
bool fits_windows1252(std::string_view text);

std::u32string to_code_points(std::string_view text);
std::string from_code_points(std::u32string_view characters);

/// Lower case for the letters of every alphabet: the key for comparing names without regard to case.
std::string fold_case(std::string_view text);

}  // namespace kovalt
