#include "base/text_file.h"

#include <algorithm>
#include <cstdio>

#include "base/keywords.h"
#include "base/number_text.h"
#include "base/open_failure.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/programs.h"

namespace kovalt {
namespace {

/// The bytes of the double quote that the text begins with; 0 if there is none.
std::size_t quote_length(std::string_view text) {
    for (const std::string_view quote : {"\"", "“", "”"}) {
        if (text.starts_with(quote)) return quote.size();
    }
    return 0;
}

std::string with_crlf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        result.append(text.substr(0, end));
        result.append(result.ends_with('\r') ? "\n" : "\r\n");
        text.remove_prefix(end + 1);
    }
    return result.append(text);
}

void print_bytes(std::string_view bytes) {
    const std::string spool =
        join_path(settings.ScratchPath.empty() ? TempFolder() : settings.ScratchPath, "print.txt");
    write_file(spool, bytes);
    send_to_printer(spool);
}

}  // namespace

TextReader::TextReader(std::string_view path) {
    try {
        text_ = decode_detected(read_file(path));
    } catch (const FileError&) {
        throw_unable_to_open(path, "INPUT");
    }
    // A log that was appended to has marks in its middle, and files from DOS end with Ctrl-Z.
    const std::string_view mark = byte_order_mark(Encoding::utf8);
    if (text_.find(mark) != std::string::npos) text_ = replace_all(text_, mark, "");
    while (text_.ends_with('\x1A')) text_.pop_back();
}

TextReader TextReader::of_text(std::string text) {
    TextReader reader;
    reader.text_ = std::move(text);
    return reader;
}

bool TextReader::only_space_remains() {
    while (!at_end() && is_white_space(text_[position_])) ++position_;
    return at_end();
}

std::optional<std::string_view> TextReader::next_line() {
    if (at_end()) return std::nullopt;
    const std::string_view text = rest();
    const std::string_view line(text.begin(),
                                std::ranges::find_if(text, [](char c) { return c == '\n' || c == '\r'; }));
    skip(line.size());
    skip(rest().starts_with("\r\n") ? 2 : 1);
    return line;
}

std::string ReadTextToken(TextReader& reader) {
    reader.skip(reader.rest().find_first_not_of(token_delimiters));
    const std::size_t opening = quote_length(reader.rest());
    reader.skip(opening);
    std::string token;
    while (!reader.at_end()) {
        const char c = reader.rest().front();
        const std::size_t closing = quote_length(reader.rest());
        // Inside quotes, a quote mark doubled stands for one.
        const bool doubled =
            opening > 0 && closing > 0 && reader.rest().substr(closing).starts_with(reader.rest().substr(0, closing));
        if (doubled) {
            token += reader.rest().substr(0, closing);
            reader.skip(2 * closing);
            continue;
        }
        reader.skip(std::max<std::size_t>(closing, 1));
        if (closing > 0 || (opening == 0 && is_one_of(c, token_delimiters))) break;
        token += c;
    }
    return token;
}

std::string_view ReadTextWord(TextReader& reader) {
    reader.only_space_remains();
    const std::string_view rest = reader.rest();
    const std::string_view word(rest.begin(), std::ranges::find_if(rest, is_white_space));
    reader.skip(word.size());
    return word;
}

double ReadTextReal(TextReader& reader) { return StrToFloatOrMissing(ReadTextWord(reader)); }
int ReadTextInteger(TextReader& reader) { return StrToIntDefault(ReadTextWord(reader), 0); }

std::string ReadContinuedLine(TextReader& reader) {
    std::string result;
    while (const auto line = reader.next_line()) {
        const std::string piece = TrimSet(*line, " ");
        if (piece.empty()) continue;
        result += piece;
        if (!is_one_of(result.back(), ",-")) break;
        result.back() = ' ';
    }
    return result;
}

std::vector<std::string> read_lines(std::string_view path) {
    TextReader reader(path);
    std::vector<std::string> lines;
    while (const auto line = reader.next_line()) lines.emplace_back(*line);
    return lines;
}

OutputDevice output_device(std::string_view name) {
    if (MatchKeywords(name, "@printer|@prt|@lpt|@lpt?|@prn|@lst|@@")) return OutputDevice::printer;
    if (name.empty() || MatchKeywords(name, "@screen|@tty|@scr|@kbd|@crt|*|@blank")) return OutputDevice::screen;
    return OutputDevice::file;
}

TextWriter::TextWriter(std::string_view path, const TextFileOptions& options)
    : path_(path), device_(output_device(path)), encoding_(options.encoding) {
    if (path.empty()) throw_unable_to_open(path, "OUTPUT");
    if (device_ != OutputDevice::file) {
        encoding_ = Encoding::utf8;
        return;
    }
    try {
        if (options.mode == OutputMode::append) {
            append_to_file(path, "");
        } else {
            file_.emplace(path);
        }
    } catch (const FileError&) {
        throw_unable_to_open(path, "OUTPUT");
    }
    if (options.byte_order_mark) pass_on(byte_order_mark(encoding_));
}

void TextWriter::pass_on(std::string_view bytes) {
    if (file_) {
        file_->write(bytes);
    } else {
        held_ += bytes;
    }
}

void TextWriter::drain(std::string& pending) {
    const std::string text = with_crlf(pending);
    pending.clear();
    if (encoding_ == Encoding::utf8 || (encoding_ == Encoding::windows1252 && is_ascii(text))) return pass_on(text);
    pass_on(encode(text, encoding_));
}

void TextWriter::close() {
    if (!std::exchange(open_, false)) return;
    drain_all();
    switch (device_) {
        case OutputDevice::file: return file_ ? file_->commit() : append_to_file(path_, held_);
        case OutputDevice::printer: return print_bytes(held_);
        case OutputDevice::screen: return fmt::print("{}", held_);
    }
}

void write_lines(std::string_view path, const std::vector<std::string>& lines, const TextFileOptions& options) {
    TextWriter writer(path, options);
    for (const std::string& line : lines) writer.put(line);
    writer.close();
}

}  // namespace kovalt
