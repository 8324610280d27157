/*
 * Reads text files whole into memory and walks them by lines, words and tokens, and writes text
 * that reaches its destination only on close. A TextReader is a position in a shared text; the
 * reading functions look at rest() and move on with skip, so they can be mixed on one reader. A
 * TextWriter collects text in its TextSink, drain converts line ends and encoding, and pass_on
 * feeds a staged file or holds the bytes for appending, printing or standard output.
 */
#include "base/text_file.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "base/keywords.h"
#include "base/number_text.h"
#include "base/open_failure.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/scratch_names.h"
#include "platform/text_pieces.h"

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
        // A CR already in front of the LF is kept and not doubled, so "a\r\n" passes unchanged
        // while "a\n" gains one byte.
        result.append(result.ends_with('\r') ? "\n" : "\r\n");
        text.remove_prefix(end + 1);
    }
    return result.append(text);
}

void print_bytes(std::string_view bytes) {
    // Kept at the end, as the printing program may not have read it yet.
    const std::string spool = take_scratch_file(
        join_path(settings.ScratchPath.empty() ? TempFolder() : settings.ScratchPath, "print.txt"), {.keep = true});
    write_file(spool, bytes);
    send_to_printer(spool);
}

/// Takes every copy of the mark out of the text where it lies.
void erase_all(std::string& text, std::string_view mark) {
    std::size_t kept = text.find(mark);
    if (kept == std::string::npos) return;
    // One pass moves each stretch between marks down to the end of what is kept. In "a#b#c" with
    // the mark "#", b goes to index 1 and c to index 2, and 3 bytes remain. An empty mark would
    // never let the loop advance.
    for (std::size_t from = kept; from < text.size();) {
        from += mark.size();
        const std::size_t next = std::min(text.find(mark, from), text.size());
        std::copy(text.begin() + from, text.begin() + next, text.begin() + kept);
        kept += next - from;
        from = next;
    }
    text.resize(kept);
}

}  // namespace

std::string read_text(std::string_view path) {
    std::string text;
    try {
        text = read_whole_text(path);
    } catch (const TextTooLarge&) {
        throw;
    } catch (const RefusedWrite&) {
        throw;  // another user's link on the way, named as the link rule names it
    } catch (const FileError&) {
        throw_unable_to_open(path, "INPUT");
    }
    // A log that was appended to has marks in its middle, and files from DOS end with Ctrl-Z.
    erase_all(text, byte_order_mark(Encoding::utf8));
    while (text.ends_with('\x1A')) text.pop_back();
    return text;
}

TextReader::TextReader(std::string_view path) : TextReader(of_text(read_text(path))) {}

TextReader TextReader::of_text(std::string text) {
    TextReader reader;
    reader.held_ = std::make_shared<const std::string>(std::move(text));
    // The view is taken from the shared string, after the move; one of the parameter would dangle
    // on return.
    reader.text_ = *reader.held_;
    return reader;
}

TextReader TextReader::over(std::string_view text) {
    TextReader reader;
    reader.text_ = text;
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
    // A line end that closes the text gives no further empty line, and after a last line without
    // one skip stops at the end.
    skip(rest().starts_with("\r\n") ? 2 : 1);
    return line;
}

std::string ReadTextToken(TextReader& reader) { return ReadTextToken(reader, std::numeric_limits<int>::max()).kept; }

TextToken ReadTextToken(TextReader& reader, int most_characters) {
    // A run of delimiters is skipped as one, so "a,,b" gives a and b with no empty token between.
    // If only delimiters are left, skip cuts npos down to the end of the text.
    reader.skip(reader.rest().find_first_not_of(token_delimiters));
    const std::size_t opening = quote_length(reader.rest());
    reader.skip(opening);
    TextToken token;
    bool cut = false;
    const auto add = [&](std::string_view piece) {
        // With a limit of 5, the quoted text "abc""def" comes as abc, a quote mark and def. The
        // room is 5, 2 and 1, so def is cut to d, while characters ends at 7 for the whole token.
        const std::int64_t room = std::max<std::int64_t>(most_characters - token.characters, 0);
        const std::string_view kept = whole_characters_within(piece, room, TextMeasure::characters);
        // The hash starts at the first cut, with all that was kept before it.
        if (!cut && kept.size() < piece.size()) {
            cut = true;
            token.whole.add(token.kept);
        }
        if (cut) token.whole.add(piece);
        token.kept += kept;
        token.characters += text_width(piece);
    };
    for (;;) {
        const std::string_view rest = reader.rest();
        std::size_t end = 0, closing = 0;
        while (end < rest.size()) {
            closing = quote_length(rest.substr(end));
            // Any of the three quote marks ends a token, also an unquoted one; delimiters end it
            // only outside quotes.
            if (closing > 0 || (opening == 0 && is_one_of(rest[end], token_delimiters))) break;
            ++end;
        }
        add(rest.substr(0, end));
        if (end == rest.size()) {
            reader.skip(end);
            break;
        }
        // Inside quotes, a quote mark doubled stands for one.
        const std::string_view quote = rest.substr(end, closing);
        if (opening > 0 && closing > 0 && rest.substr(end + closing).starts_with(quote)) {
            add(quote);
            reader.skip(end + 2 * closing);
            continue;
        }
        reader.skip(end + std::max<std::size_t>(closing, 1));
        break;
    }
    return token;
}

std::string_view ReadTextWord(TextReader& reader) {
    reader.only_space_remains();
    const std::string_view rest = reader.rest();
    // Commas and parentheses stay in the word, unlike in a token, and the white space behind it is
    // left for the next call to skip.
    const std::string_view word(rest.begin(), std::ranges::find_if(rest, is_white_space));
    reader.skip(word.size());
    return word;
}

double ReadTextReal(TextReader& reader) { return StrToFloatOrMissing(ReadTextWord(reader)); }
int ReadTextInteger(TextReader& reader) { return StrToIntDefault(ReadTextWord(reader), 0); }

std::string ReadContinuedLine(TextReader& reader) {
    std::string result;
    while (const auto line = reader.next_line()) {
        const std::string_view piece = trimmed_view(*line, " ");
        if (piece.empty()) continue;
        result += piece;
        // The lines "A,", "" and "B" give "A B". If the text ends after "A,", the result keeps its
        // closing blank.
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
    : path_(path), device_(output_device(path)), encoding_(options.encoding), keep_written_(options.keep_written) {
    // output_device takes an empty name for the screen, so it has to be refused here.
    if (path.empty()) throw_unable_to_open(path, "OUTPUT");
    if (device_ != OutputDevice::file) {
        encoding_ = Encoding::utf8;
        return;
    }
    try {
        if (options.mode == OutputMode::append) {
            // Appending nothing lets an error in opening the file show here and not first in
            // close.
            append_to_file(path, "");
        } else {
            file_.emplace(path);
        }
    } catch (const RefusedWrite&) {
        throw;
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
    // lf drains at 65536 bytes or more, just behind a line end, so no CR LF pair is split between
    // two of its calls.
    const std::string text = with_crlf(pending);
    pending.clear();
    if (encoding_ == Encoding::utf8 || (encoding_ == Encoding::windows1252 && is_ascii(text))) return pass_on(text);
    pass_on(encode(text, encoding_));
}

void TextWriter::close() {
    // Marked closed before the work, so a close that throws is not repeated by a second call.
    if (!std::exchange(open_, false)) return;
    drain_all();
    switch (device_) {
        case OutputDevice::file: return write_out();
        case OutputDevice::printer: return print_bytes(held_);
        case OutputDevice::screen: return fmt::print("{}", held_);
    }
}

void TextWriter::write_out() {
    if (!file_) {
        if (!keep_written_) return append_to_file(path_, held_);
        written_ = append_to_file_and_keep(path_, held_);
        return;
    }
    // Opened before the commit and stored only after it, so written_ is not set when commit
    // throws.
    Descriptor written = keep_written_ ? file_->open_to_read() : Descriptor();
    file_->commit();
    written_ = std::move(written);
}

void write_lines(std::string_view path, const std::vector<std::string>& lines, const TextFileOptions& options) {
    TextWriter writer(path, options);
    for (const std::string& line : lines) writer.put(line);
    // Without this call the lines would be dropped with the writer.
    writer.close();
}

}  // namespace kovalt
