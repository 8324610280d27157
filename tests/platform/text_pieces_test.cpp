#include "platform/text_pieces.h"

#include "platform/error.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using TextPiecesTest = Sandbox;

struct Case {
    const char* what;
    std::string bytes;
};

// Each file, read whole or in pieces that end after a line feed, gives the same text as its bytes decoded whole.
// Read whole, a file that is not UTF-8 is decoded in the room its text needs, from its bytes read into the end of it.
TEST_F(TextPiecesTest, GiveTheTextDecodedWholeCutAtLineEnds) {
    using namespace std::string_literals;
    const std::string long_line(100, 'x');
    const Case cases[] = {
        {"empty", ""},
        {"ASCII, CR LF and a lone CR", "a b\r\nc\rd\r\n\r\ne"},
        {"UTF-8 late in the file", "one\ntwo\nZo\xC3\xAB \xE2\x82\xAC\n" + long_line + "\n\xF0\x9F\x98\x80"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFZo\xC3\xAB\nend\n"},
        {"UTF-8 in lines before a byte that makes it Windows-1252", "ok\nZo\xC3\xAB\n\xE9t\xE9\n"},
        {"a later line that starts as a UTF-16 mark", "ok\n\xFF\xFE"s + "a\n"},
        {"malformed UTF-8 after its mark, cut before a line feed", "\xEF\xBB\xBF\xE2\x82\na\xC0\x80\n\xF4"},
        {"UTF-16LE with a pair, CR LF and a 0A byte outside a line feed",
         "\xFF\xFE"s + "a\0\r\0\n\0\x3D\xD8\x00\xDE\n\0\x0A\x01\n\0\0\x0A\x3D\xD8\n\0b\0"s},
        {"UTF-16BE with an odd byte at the end", "\xFE\xFF\0a\0\n\0\xE9\0\n\0"s},
        {"a line longer than several blocks", long_line + "\n" + long_line},
        {"Windows-1252 whose characters are three bytes of UTF-8", "\x80\x80 \x85\x99\x9Fz"},
        {"UTF-16LE of three-byte characters, then ASCII", "\xFF\xFE"s + "\xAC\x20\xAC\x20\x00\x4E" + "a\0b\0c\0d\0"s},
        {"UTF-16BE of ASCII, then four-byte characters and a lone surrogate",
         "\xFE\xFF\0a\0b"s + "\xD8\x3D\xDE\x00\xD8\x3D\xDE\x01\xDC\x00"},
    };
    for (const Case& c : cases) {
        write_bytes("text.txt", c.bytes);
        const std::string whole = decode_detected(c.bytes);
        EXPECT_EQ(read_whole_text("text.txt"), whole) << c.what;
        for (const std::size_t block : {std::size_t{4}, std::size_t{5}, std::size_t{7}, TextPieces::usual_block}) {
            SCOPED_TRACE(testing::Message() << c.what << ", blocks of " << block);
            TextPieces pieces("text.txt", block);
            std::string joined;
            for (std::string_view piece = pieces.next(); !piece.empty(); piece = pieces.next()) {
                if (joined.size() + piece.size() < whole.size()) {
                    EXPECT_TRUE(piece.ends_with('\n')) << piece;
                }
                joined += piece;
            }
            EXPECT_EQ(joined, whole);
        }
    }
}

// Bytes whose text is three times as long are no text, and a large file of them is refused before it is decoded.
TEST_F(TextPiecesTest, RefuseAFileWhoseTextWouldTakeMoreThanTwiceItsSize) {
    write_bytes("euros.txt", std::string(std::size_t{17} << 20, '\x80'));
    EXPECT_THAT([] { (void)read_whole_text("euros.txt"); },
                testing::ThrowsMessage<TextTooLarge>(
                    testing::HasSubstr("euros.txt is not text: read as text it would take 51 MB, more than twice")));
    write_bytes("euros.txt", std::string(std::size_t{15} << 20, '\x80'));
    EXPECT_EQ(read_whole_text("euros.txt").size(), std::size_t{45} << 20);
}

TEST_F(TextPiecesTest, ThrowForAFileThatCannotBeOpened) {
    EXPECT_THROW(TextPieces("absent.txt"), FileError);
    EXPECT_THROW((void)read_whole_text("absent.txt"), FileError);
}

}  // namespace
}  // namespace kovalt::test
