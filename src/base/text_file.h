#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "base/text_hash.h"
#include "base/text_sink.h"
#include "platform/encoding.h"
#include "platform/file.h"

namespace kovalt {

// A file that cannot be opened gives the FileError "ERROR: Unable to open file ... for INPUT." or "... for OUTPUT.".

/// Tab, the line ends, blank, parentheses, comma, semicolon and the equals sign.
inline constexpr std::string_view token_delimiters = "\t\n\r (),;=";

/// A text file in any of the encodings, with CR LF, LF or CR line ends. It is read whole when opened, and held once:
/// copies of a reader share its text, and the views it hands out last as long as any of them.
class TextReader {
public:
    /// At its end from the start.
    TextReader() = default;
    explicit TextReader(std::string_view path);
    static TextReader of_text(std::string text);
    /// Reads text that the caller holds, without a copy; the text must outlive the reader.
    static TextReader over(std::string_view text);

    bool at_end() const { return position_ == text_.size(); }
    /// Skips white space and line ends; true if nothing else follows.
    bool only_space_remains();
    /// The rest of the current line; nothing at the end. The view lasts as long as the reader stays where it is.
    std::optional<std::string_view> next_line();
    /// The same, with an empty text at the end.
    std::string read_line() { return std::string(next_line().value_or("")); }

    /// What has not been read, for readers of their own; they advance with skip.
    std::string_view rest() const { return text_.substr(position_); }
    void skip(std::size_t bytes) { position_ += std::min(bytes, text_.size() - position_); }
    void rewind() { position_ = 0; }

    /// In bytes, for a gauge.
    std::int64_t position() const { return static_cast<std::int64_t>(position_); }
    std::int64_t size() const { return std::ssize(text_); }

private:
    std::shared_ptr<const std::string> held_;
    std::string_view text_;
    std::size_t position_ = 0;
};

/// The text that a TextReader of the file reads, for a reader that changes it as it goes.
std::string read_text(std::string_view path);

/// The next token between token_delimiters, or between double quotes, straight or curly, inside which a quote mark
/// doubled stands for one. The character that ends it is consumed. Empty at the end.
std::string ReadTextToken(TextReader& reader);
/// The same token, of which no more than `most_characters` are copied, however long it is.
struct TextToken {
    std::string kept;
    /// Those of the whole token.
    std::int64_t characters = 0;
    /// Of the whole token, for one that was cut; empty for one that was not.
    TextHash whole;
};
TextToken ReadTextToken(TextReader& reader, int most_characters);
/// The next word between white space, on whatever line; empty at the end.
std::string_view ReadTextWord(TextReader& reader);
/// That word as a number; missing at the end or if it is none.
double ReadTextReal(TextReader& reader);
/// The same, with 0.
int ReadTextInteger(TextReader& reader);
/// The next line that is not blank, trimmed. A closing "," or "-" becomes a blank and joins the next such line.
std::string ReadContinuedLine(TextReader& reader);

std::vector<std::string> read_lines(std::string_view path);

enum class OutputDevice { printer, screen, file };

/// What an output name such as "PRN", "LPT1" or "SCREEN" stands for.
OutputDevice output_device(std::string_view name);

struct TextFileOptions {
    Encoding encoding = Encoding::windows1252;
    /// Written in front of the new text, also when appending.
    bool byte_order_mark = false;
    OutputMode mode = OutputMode::overwrite;
    /// The file stays open after close, to be read whatever comes to stand at its name since (take_written).
    bool keep_written = false;
};

/// Writes text with CR LF line ends to a file, or to the device that the name stands for; the screen is the standard
/// output. Nothing arrives before close(): a writer that is destroyed unclosed leaves an earlier file as it was.
class TextWriter : public TextSink {
public:
    explicit TextWriter(std::string_view path, const TextFileOptions& options = {});

    const std::string& path() const { return path_; }
    bool is_open() const { return open_; }
    /// Does nothing the second time.
    void close();
    /// After close, with keep_written: the file written, open to read (StagedFile::open_to_read). Not open for a
    /// device, or where the system could not open the file again.
    Descriptor take_written() { return std::exchange(written_, Descriptor()); }

private:
    void drain(std::string& pending) override;
    void pass_on(std::string_view bytes);
    void write_out();

    std::string path_;
    OutputDevice device_;
    Encoding encoding_;
    /// Only when a file is replaced; otherwise the bytes are held until the end.
    std::optional<StagedFile> file_;
    std::string held_;
    bool keep_written_;
    Descriptor written_;
    bool open_ = true;
};

void write_lines(std::string_view path, const std::vector<std::string>& lines, const TextFileOptions& options = {});

}  // namespace kovalt
