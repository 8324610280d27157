/*
 * Turns the bytes of a file into UTF-8, either whole or piece by piece. read_whole_text settles
 * the encoding on all the bytes, while TextPieces looks for a byte-order mark when it is made and,
 * without one, waits for the first piece that is not ASCII. Its next() takes undecoded bytes from
 * next_bytes(), which cuts them after a line feed or at the file's end, so that each piece can be
 * checked and decoded alone.
 */
#include "platform/text_pieces.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>

namespace kovalt {
namespace {

bool is_wide(Encoding encoding) { return encoding == Encoding::utf16le || encoding == Encoding::utf16be; }

/// Where a piece may end: after the last line feed of the bytes, npos without one. A cut there splits no character
/// and no line end of two. Wide text comes in whole units from the start of the bytes.
std::size_t after_last_line_feed(std::string_view bytes, Encoding encoding) {
    if (!is_wide(encoding)) {
        const std::size_t at = bytes.rfind('\n');
        return at == std::string_view::npos ? at : at + 1;
    }
    // Both bytes of a unit are compared, since 0A may be half of another character: in UTF-16LE 0A
    // 00 matches and 0A 01 does not. The five bytes 41 00 0A 00 42 are searched from 4 down and
    // give 4.
    const std::size_t low = encoding == Encoding::utf16le ? 0 : 1;
    for (std::size_t end = bytes.size() / 2 * 2; end >= 2; end -= 2) {
        if (bytes[end - 2 + low] == '\n' && bytes[end - 1 - low] == '\0') return end;
    }
    return std::string_view::npos;
}

}  // namespace

std::string read_whole_text(std::string_view path) {
    InputFile file(path);
    std::string bytes = file.read_string(file.size());
    if (is_ascii(bytes)) return bytes;
    const Encoding encoding = detect_encoding(bytes);
    const std::size_t mark = bytes.starts_with(byte_order_mark(encoding)) ? byte_order_mark(encoding).size() : 0;
    if (encoding == Encoding::utf8 && is_utf8(std::string_view(bytes).substr(mark))) {
        bytes.erase(0, mark);
        return bytes;
    }
    const DecodedSize sized = decoded_size(std::string_view(bytes).substr(mark), encoding);
    const auto length = static_cast<std::size_t>(file.size()) - mark;
    constexpr std::size_t slack = std::size_t{16} << 20;
    // A file of 10 MB may take up to 36 MB as text.
    if (sized.size > 2 * bytes.size() + slack) {
        throw TextTooLarge(
            fmt::format("ERROR: File {} is not text: read as text it would take {} MB, more than twice "
                        "its size.",
                        path, (sized.size + (std::size_t{1} << 20) - 1) >> 20));
    }
    // The first copy is freed before the second is made, so that the two never fill memory
    // together.
    std::string().swap(bytes);
    // The bytes are read in behind `lead` spare bytes, which leave room for text that grows as it
    // is decoded from the front.
    std::string text(sized.lead + length, '\0');
    file.seek(static_cast<std::int64_t>(mark));
    file.read_bytes(std::as_writable_bytes(std::span(text).subspan(sized.lead)));
    text.resize(decode_in_place(text, sized.lead, encoding));
    return text;
}

TextPieces::TextPieces(const std::string& path, std::size_t block) : TextPieces(InputFile(path), block) {}

// With a block of 0, next_bytes would read nothing and loop for ever.
TextPieces::TextPieces(InputFile file, std::size_t block)
    : file_(std::move(file)), block_(std::max<std::size_t>(block, 4)) {
    const std::string head = file_.read_string(std::min<std::int64_t>(3, file_.size()));
    std::size_t mark = 0;
    for (const Encoding encoding : {Encoding::utf8, Encoding::utf16le, Encoding::utf16be}) {
        if (head.starts_with(byte_order_mark(encoding))) {
            encoding_ = encoding;
            mark = byte_order_mark(encoding).size();
            decided_ = true;
            break;
        }
    }
    file_.seek(start_ = static_cast<std::int64_t>(mark));
}

std::string_view TextPieces::next_bytes() {
    // The last piece is dropped only now, which ends its view. start_ moves on by as much and so
    // stays the file offset of the buffer's first byte.
    bytes_.erase(0, taken_);
    start_ += static_cast<std::int64_t>(std::exchange(taken_, 0));
    // Counts the bytes known to hold no line feed, so that a line of many blocks is not searched
    // anew with each.
    std::size_t searched = 0;
    for (;;) {
        if (file_.remaining() == 0) return {bytes_.data(), taken_ = bytes_.size()};
        const std::size_t had = bytes_.size();
        const auto more = static_cast<std::size_t>(std::min<std::int64_t>(block_, file_.remaining()));
        bytes_.resize(had + more);
        file_.read_bytes(std::as_writable_bytes(std::span(bytes_.data() + had, more)));
        const std::size_t end = after_last_line_feed(std::string_view(bytes_).substr(searched), encoding_);
        if (end != std::string_view::npos) return {bytes_.data(), taken_ = searched + end};
        // Wide text searches on from a whole unit.
        searched = is_wide(encoding_) ? bytes_.size() / 2 * 2 : bytes_.size();
    }
}

std::string_view TextPieces::next() {
    const std::string_view bytes = next_bytes();
    if (!decided_ && !is_ascii(bytes)) {
        // The whole file is UTF-8 if the rest is: what came before was ASCII.
        TextPieces rest(file_.path(), block_);
        rest.decided_ = true;
        // start_ is where the piece in hand begins, so the second reader checks that piece too and
        // leaves this one's position alone.
        rest.file_.seek(rest.start_ = start_);
        bool valid = true;
        for (std::string_view more = rest.next_bytes(); valid && !more.empty(); more = rest.next_bytes()) {
            valid = is_utf8(more);
        }
        encoding_ = valid ? Encoding::utf8 : Encoding::windows1252;
        decided_ = true;
    }
    // ASCII is the same text in both single-byte encodings.
    if (!is_wide(encoding_) && (is_ascii(bytes) || (encoding_ == Encoding::utf8 && is_utf8(bytes)))) return bytes;
    // text_ keeps the decoded piece alive for the view returned.
    text_ = decode(bytes, encoding_);
    return text_;
}

}  // namespace kovalt
