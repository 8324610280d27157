#include <random>

#include "driver/command_test.h"
#include "platform/file.h"
#include "support/address_space_cap.h"

namespace kovalt::test {
namespace {

// A file without line breaks is a single line as long as the file. Every text import reads one in no more than
// twice its size: the text is held once, and its lines, words and numbers are read where they lie.

constexpr std::size_t one_line_bytes = std::size_t{40} << 20;

/// The head, then the unit over and over to the size.
std::string one_line(std::string_view head, std::string_view unit) {
    std::string text(head);
    text.reserve(one_line_bytes);
    while (text.size() + unit.size() <= one_line_bytes) text += unit;
    return text;
}

/// Bytes of every value but the line ends: Windows-1252 to the reader, whose text is half as long again.
std::string one_line_of_bytes(std::string_view head) {
    std::mt19937 random(3);
    std::string text(head);
    text.resize(one_line_bytes);
    for (std::size_t i = head.size(); i < text.size(); ++i) {
        char c = static_cast<char>(random());
        text[i] = c == '\n' || c == '\r' ? 'x' : c;
    }
    return text;
}

struct OneLineImport {
    std::string_view name;
    /// "{}" is the file.
    std::string_view script;
    std::string_view head = "";
};

constexpr OneLineImport one_line_imports[] = {
    {"DL", "command DL1Click\nset InputFn = {}\nok", "dl n=4 format=fullmatrix data: "},
    {"DL edge list", "command DL1Click\nset InputFn = {}\nok", "dl n=4 format=edgelist1 labels embedded data: "},
    {"Multiple DL files", "command MultipleDLfiles1Click\nset Memo1 = {0}|{0}\nok", "dl n=4 data: "},
    // No DL file: its first word may be the whole line, in quotes or not.
    {"DL, not DL", "command DL1Click\nset InputFn = {}\nok"},
    {"DL, not DL, quoted", "command DL1Click\nset InputFn = {}\nok", "\""},
    {"Multiple DL files, not DL", "command MultipleDLfiles1Click\nset Memo1 = {0}|{0}\nok"},
    {"VNA", "command VNA1Click\nset InputFn = {}\nok"},
    {"VNA section", "command VNA1Click\nset InputFn = {}\nok", "*node data "},
    {"Pajek", "command Pajek2Click\nset pifn = {}\nok"},
    {"Pajek vertices", "command Pajek2Click\nset pifn = {}\nok", "*Vertices 3 "},
    {"Krackplot", "command Krackplot1Click\nset InputFn = {}\nok"},
    {"Negopy links", "command Negopy1Click\nset InputFn = {}\nset Inputlfn = names.nam\nset Nrelstr = 1\nok"},
    {"Negopy names", "command Negopy1Click\nset InputFn = names.nam\nset Inputlfn = {}\nset Nrelstr = 1\nok"},
    {"raw matrix", "command Newrawmatrixreader1Click\nset InputFn = {}\nset Rows = 1\nset Cols = 1000\nok"},
    {"old raw matrix", "command Raw1Click\nset InputFn = {}\nok"},
    {"Describe Text File", "command DescribeTextFile1Click\nset Inputfn = {}\nok"},
};

using OneLineFiles = CommandTest;

TEST_F(OneLineFiles, EveryTextImportReadsOneInTwiceItsSize) {
    write_file("names.nam", "names\n1 a\n2 b\n");
    for (const OneLineImport& import : one_line_imports) {
        const std::string head(import.head);
        // Once on a short file, so that the form and what it shows are made before the cap.
        write_file("short.txt", head + "1 2 3");
        play(fmt::format(fmt::runtime(import.script), "short.txt"));
        for (const std::string_view kind : {"numbers", "one word", "bytes"}) {
            SCOPED_TRACE(fmt::format("{}, {}", import.name, kind));
            write_file("long.txt", kind == "numbers"    ? one_line(head, "1 ")
                                   : kind == "one word" ? one_line(head, "a")
                                                        : one_line_of_bytes(head));
            Transcript seen;
            {
                const AddressSpaceCap cap(2 * one_line_bytes + (std::size_t{32} << 20));
                seen = play(fmt::format(fmt::runtime(import.script), "long.txt"));
            }
            EXPECT_EQ(seen.text.find("Unable to allocate memory."), std::string::npos) << seen.text.substr(0, 1000);
        }
    }
}

}  // namespace
}  // namespace kovalt::test
