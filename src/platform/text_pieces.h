#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/file.h"

namespace kovalt {

/// A file whose text would take more than twice its bytes and 16 MB besides: only bytes that are no text grow so.
class TextTooLarge : public FileError {
public:
    using FileError::FileError;
};

/// The text of a whole file in any of the encodings, as `decode_detected` gives it, in no more memory than the larger
/// of the file and its text: UTF-8 and ASCII, as most files are, stay the bytes read; other encodings are measured,
/// then read again into the room their text needs and decoded where they lie. Throws TextTooLarge before that.
std::string read_whole_text(std::string_view path);

/// The text of a file in any of the encodings, as `decode_detected` gives it, handed out in pieces of about a
/// block's bytes that end after a line feed (or at the end of the file): a report of hundreds of megabytes is never
/// held whole. A piece is longer only where a line is. A file without a byte-order mark is read once while it is
/// ASCII; from its first other byte on, its rest is read twice, first to tell UTF-8 from Windows-1252.
class TextPieces {
public:
    static constexpr std::size_t usual_block = std::size_t{1} << 22;

    /// Opens the file, or throws.
    explicit TextPieces(const std::string& path, std::size_t block = usual_block);
    /// The text of a file open already, from its start.
    explicit TextPieces(InputFile file, std::size_t block = usual_block);

    /// UTF-8; empty at the end. The view lasts until the next call.
    std::string_view next();

private:
    /// The undecoded bytes up to the next line feed, from where the last piece ended.
    std::string_view next_bytes();

    InputFile file_;
    std::size_t block_;
    Encoding encoding_ = Encoding::utf8;
    /// Without a byte-order mark, true once the encoding is known.
    bool decided_ = false;
    /// Read ahead of the piece handed out, and where the buffer begins in the file.
    std::string bytes_;
    std::size_t taken_ = 0;
    std::int64_t start_ = 0;
    std::string text_;
};

}  // namespace kovalt
