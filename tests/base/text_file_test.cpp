/*
 * Writes files into the sandbox folder and reads them back through the text reader, writer and
 * settings file, then checks the startup paths and registry values. Reading turns several
 * encodings and line ends into the same UTF-8 lines. Writing takes effect on closing, and printer
 * names send the finished text to a launched program instead of a file.
 */
#include "base/text_file.h"

#include "base/registry.h"
#include "base/startup.h"
#include "base/values.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::ThrowsMessage;

using TextFiles = Sandbox;

TEST_F(TextFiles, AreReadWhateverTheirEncodingAndLineEnds) {
    // The four files are plain UTF-8 with LF, one byte per character with CR LF and a closing
    // 0x1A, UTF-8 with byte order marks at the start and inside, and UTF-16 without a final line
    // end. The s suffix keeps the zero bytes of the last one, where a plain literal would stop.
    for (const std::string& bytes :
         {"é\n\nz"s, "\xE9\r\n\r\nz\r\n\x1A"s, "\xEF\xBB\xBFé\r\r\xEF\xBB\xBFz\r"s, "\xFF\xFE\xE9\0\n\0\n\0z\0"s}) {
        write_bytes("t", bytes);
        // The name differs in case from the one written, and the file must still be found.
        EXPECT_THAT(read_lines("T"), ElementsAre("é", "", "z"));
    }
    EXPECT_THAT([] { read_lines("none"); }, ThrowsMessage<FileError>("ERROR: Unable to open file none for INPUT."));
}

TEST_F(TextFiles, GiveTokensNumbersAndContinuedLines) {
    TextReader in = TextReader::of_text("(\"x y\",“é;” z=\n 1.5 x\n7\na,\n\n b-\nc \nd");
    for (const char* token : {"x y", "é;", "z"}) EXPECT_EQ(ReadTextToken(in), token);
    EXPECT_EQ(ReadTextReal(in), 1.5);
    // The word x is used up although it is no number, so the next read gets 7.
    EXPECT_EQ(ReadTextReal(in), missing);
    EXPECT_EQ(ReadTextInteger(in), 7);
    // A comma or a hyphen at the end of a line continues it, and the blank line between is
    // skipped. The mark and the break become a single blank.
    EXPECT_EQ(ReadContinuedLine(in), "a b c");
    EXPECT_EQ(ReadTextToken(in), "d");
    EXPECT_EQ(ReadTextToken(in), "");
}

TEST_F(TextFiles, ALongTokenIsKeptInPartAndHashedWhole) {
    const auto hash_of = [](std::initializer_list<std::string_view> pieces) {
        TextHash hash;
        for (const std::string_view piece : pieces) hash.add(piece);
        return hash;
    };
    // The published 128-bit FNV-1a of "a".
    EXPECT_EQ(hash_of({"a"}).high(), 0xD228CB696F1A8CAFu);
    EXPECT_EQ(hash_of({"a"}).low(), 0x78912B704E4A8964u);
    // The hash depends on the bytes alone, not on how they were cut into pieces.
    EXPECT_EQ(hash_of({"ab", "", "c"}), hash_of({"abc"}));
    EXPECT_NE(hash_of({"abc"}), hash_of({"abd"}));

    // A doubled quote mark stands for one, which the hash sees as it comes.
    TextReader in = TextReader::of_text("\"é€\"\"😀\" short");
    // Two characters are kept, yet the count and the hash cover all four: é, €, one quote mark and
    // 😀 make 2 + 3 + 1 + 4 = 10 bytes.
    TextToken token = ReadTextToken(in, 2);
    EXPECT_EQ(token.kept, "é€");
    EXPECT_EQ(token.characters, 4);
    EXPECT_EQ(token.whole, hash_of({"é€\"😀"}));
    EXPECT_EQ(token.whole.bytes(), 10);
    token = ReadTextToken(in, 5);
    EXPECT_EQ(token.kept, "short");
    // A token that fits its limit is known from its kept text, so its hash stays at the default
    // value.
    EXPECT_EQ(token.whole, TextHash());
}

TEST_F(TextFiles, ChangeOnlyWhenClosed) {
    write_lines("t", {"é"});
    for (const OutputMode mode : {OutputMode::overwrite, OutputMode::append}) {
        // The writer is destroyed without being closed, so this megabyte must not reach the file
        // in either mode.
        TextWriter("t", {.mode = mode}).put(std::string(1 << 20, 'x'));
    }
    write_lines("t", {"z\r"}, {.encoding = Encoding::utf16le, .byte_order_mark = true, .mode = OutputMode::append});
    // The old line stays as it was, one byte for é. Appending still writes the byte order mark,
    // and the CR that ends the line is not doubled by the line end.
    EXPECT_EQ(read_bytes("t"), "\xE9\r\n\xFF\xFEz\0\r\0\n\0"s);

    const std::vector<std::string> many(50'000, "Жук");
    write_lines("t", many, {.encoding = Encoding::utf16le, .byte_order_mark = true});
    // Compared with == inside EXPECT_TRUE, so a failure does not print 50,000 lines.
    EXPECT_TRUE(read_lines("t") == many);
    EXPECT_THAT([] { TextWriter("no/t"); }, ThrowsMessage<FileError>("ERROR: Unable to open file no/t for OUTPUT."));
}

TEST_F(TextFiles, GoToThePrinterUnderItsNames) {
    struct Printer final : User {
        bool launch(const Launch& job) override {
            // The file is read during the launch, since the test expects none to be left in the
            // folder afterwards.
            printed = job.program + ": " + read_bytes(job.arguments.at(0));
            return true;
        }
        std::string printed;
    } printer;
    // No user is in scope yet to launch the print program, so writing to the printer fails.
    EXPECT_THROW(write_lines("prn", {"x"}), Error);
    const UserScope scope(printer);
    write_lines("LPT1", {"page"});
    EXPECT_EQ(printer.printed, "lp: page\r\n");
    EXPECT_THAT(files_in("."), ElementsAre());
}

TEST_F(TextFiles, OfSettingsKeepWhatTheyDoNotKnow) {
    write_bytes("s.ini", "; mine\n[general]\n Width = 7 \nOn=-2\nEmpty=\n;Gone=1\n\n[Other]\nk=a=b\n");
    IniFile ini("s.ini");
    // Section and key names ignore case, and blanks around the value are dropped. An empty value
    // is still a value, whereas a commented key is absent.
    EXPECT_EQ(ini.read_integer("General", "WIDTH"), 7);
    EXPECT_EQ(ini.read_bool("General", "On"), true);
    EXPECT_EQ(ini.read("General", "Empty"), "");
    EXPECT_EQ(ini.read("General", "Gone"), std::nullopt);
    EXPECT_EQ(ini.read_integer("Other", "k"), std::nullopt);
    ini.write("Files", "Dir", "/Жук\n");
    ini.write("General", "On", false);
    ini.save();
    // The changed key is rewritten in its place and the new section goes to the end. Untouched
    // lines keep their blanks and comments.
    EXPECT_THAT(read_lines("s.ini"), ElementsAre("; mine", "[general]", " Width = 7 ", "On=0", "Empty=", ";Gone=1", "",
                                                 "[Other]", "k=a=b", "", "[Files]", "Dir=/Жук", ""));
}

using Startup = Sandbox;

TEST_F(Startup, FindsTheSuitesFoldersAndVersion) {
    set_builtin_paths();
    EXPECT_EQ(settings.ScratchPath, std::getenv("XDG_CONFIG_HOME") + "/Quarvex/Kovalt"s);
    EXPECT_TRUE(folder_exists(settings.ScratchPath));
    // The short form joins the first and the last number and pads the last to three digits: 6 and
    // 61 give 6.061.
    EXPECT_EQ(ShortVersionText("6.61.0.61") + " " + ShortVersionText("6.1.0.1234"), "6.061 6.1234");
    EXPECT_THAT(MainCaption(), testing::MatchesRegex(R"(KOVALT 6 for Linux -- Version 6\.[0-9]{3,} \[64-Bit\])"));
}

TEST_F(Startup, KeepsRegistryValuesByKey) {
    WriteRegistryInteger("Decimals", -2);
    WriteRegistryString("Decimals", "other", shared_registry_key);
    // The same name under the shared key holds "other", so a mix-up of the keys would show here.
    EXPECT_EQ(read_registry(RegistryRoot::current_user).read_integer(kovalt_registry_key, "Decimals"), -2);
}

}  // namespace
}  // namespace kovalt::test
