/*
 * Cuts the same kinds of line with several tokenizers and pins down where they differ: which
 * characters separate, whether empty fields and quote marks are kept, and where a long word is
 * cut. Parsers either own a copy of their text or read it in place through over, and both must
 * give equal tokens. Text read in place must outlive its parser.
 */
#include <gmock/gmock.h>

#include "base/fields.h"
#include "base/parser.h"
#include "base/quick_parser.h"

namespace kovalt::test {
namespace {

using namespace std::string_literals;
using Words = std::vector<std::string>;

Words tokens_of(std::string text) {
    Words tokens;
    // Tokens come in upper case because the parser's default settings are left alone.
    for (parser p(std::move(text)); !p.bufferisempty();) tokens.push_back(p.nexttoken());
    return tokens;
}

TEST(Tokenizers, CutLines) {
    // In a parser, brackets and = separate, while | and / are tokens themselves. A quote can be
    // closed by the other mark, an apostrophe inside a word is part of it, and an open quote runs
    // to the end. split_comma_text keeps the empty field between two commas and after the last
    // one, but SplitFields drops empty fields and keeps the quote marks. With no delimiters given,
    // SplitDelimitedChars cuts at blanks.
    const std::pair<Words, Words> cases[] = {
        {tokens_of("row(2)a|b x=1/"), {"ROW", "2", "A", "|", "B", "X", "1", "/"}},
        {tokens_of(R"("my, data' it's 'open)"), {"MY, DATA", "IT'S", "OPEN"}},
        {split_comma_text(R"( a  b , c,,"d,""e" f,)"), {"a", "b", "c", "", "d,\"e", "f", ""}},
        {split_comma_text(" \t"), {}},
        {SplitFields("a,,b; \"x y\"z 'p,\"q' 'open,\nend"), {"a", "b", "\"x y\"z", "'p,\"q'", "'open,", "end"}},
        {SplitDelimitedChars(R"( a;;"b;,""c"§d,)", ",;§"), {" a", "", "b;,\"c", "d", ""}},
        {SplitDelimitedChars("a b,c", ""), {"a", "b,c"}},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);

    // Empty words at both ends, a blank, a quote mark and a comma are what a plain join would lose
    // or split, so they test that writing and splitting are inverse.
    const Words awkward{"", "a b", "\"", "c,d", "é", ""};
    EXPECT_EQ(split_comma_text(comma_text(awkward)), awkward);
    const auto [rest, secondlast, last] = SplitLastTwoTokens("my données row 3");
    EXPECT_EQ((Words{rest, secondlast, last}), (Words{"my données", "ROW", "3"}));
}

TEST(Tokenizers, KeepAQuotedPathWhole) {
    // The path holds an apostrophe, brackets, a comma, = and a semicolon, so any loss of the quote
    // marks would cut it. It is also longer than the 255 characters at which a plain word is cut.
    const std::string path = "/O'NEIL/A (1), B=C;" + std::string(300, 'X') + "/NET";
    const std::string quoted = '"' + path + '"';
    const std::string line = quoted + " col 2";
    parser p(line);
    EXPECT_EQ(p.nthtoken(1), quoted);
    EXPECT_EQ(p.nexttoken(), path);
    // Puts the token just read back into the buffer. It must go back quoted, or the next reading
    // would split it.
    p.replacetoken();
    EXPECT_EQ(tokens_of(p.getbuffer()), (Words{path, "COL", "2"}));
    EXPECT_EQ(NthToken(line, 1), path);
    EXPECT_EQ(SplitFields(line).front(), quoted);
    EXPECT_EQ(SplitDelimitedChars(line, DefaultDelimiters).front(), path);
    EXPECT_EQ(SplitLastTwoTokens(line).rest, quoted);
}

TEST(Parser, ReadsWordsPastCommas) {
    // The last comma has no word after it and adds nothing to the count.
    EXPECT_EQ(CountTokens("net, col ,2,"), 3);
    EXPECT_EQ(CountTokens("  "), 0);
    // nthtoken keeps brackets and letter case, unlike nexttoken.
    EXPECT_EQ(parser("a,b(c)\td").nthtoken(2), "b(c)");
}

TEST(Parser, FollowsItsCharacterClasses) {
    parser p("1-2 -3\n" + std::string(300, 'x'));
    p.delimiters = " ";
    p.standalone = "-";
    p.uppercase = false;
    EXPECT_EQ(p.nextinteger(), 1);
    EXPECT_EQ(p.nexttoken(), "-");
    EXPECT_TRUE(p.standalonefound());
    EXPECT_EQ(p.nextinteger(), 2);
    // The minus sign is a token of its own for nexttoken, yet parsevalue joins it to the digits
    // that follow.
    EXPECT_EQ(p.parsevalue<int>(), -3);
    EXPECT_EQ(p.nexttoken(), "");
    // nexttoken returns at most 255 characters of this plain word, and lasttoken still holds all
    // 300.
    EXPECT_EQ(p.nexttoken(), std::string(255, 'x'));
    EXPECT_EQ(p.lasttoken().size(), 300u);
}

// A parser over a line held elsewhere reads it in place, a long word too, and gives what a parser of its copy gives.
TEST(Parser, ReadsTextInPlaceAsItsCopy) {
    const std::string long_word(300, 'w');
    for (const std::string& line : {"row(2)a|b x=1/"s, R"("my, data' it's 'open)"s,
                                    "a " + long_word + " \"" + long_word + "\" -4 " + long_word}) {
        SCOPED_TRACE(line);
        parser copy(line), in_place = parser::over(line);
        while (!copy.bufferisempty()) {
            // An assertion, not an expectation: if the parser in place ends early, the loop stops
            // instead of reading on.
            ASSERT_FALSE(in_place.bufferisempty());
            EXPECT_EQ(in_place.nexttoken(), copy.nexttoken());
            EXPECT_EQ(in_place.lasttoken(), copy.lasttoken());
            EXPECT_EQ(in_place.quotedfound(), copy.quotedfound());
        }
        EXPECT_TRUE(in_place.bufferisempty());
    }
    parser copy(long_word), in_place = parser::over(long_word);
    for (parser* p : {&copy, &in_place}) {
        p->nexttoken();
        p->replacetoken();
    }
    EXPECT_EQ(in_place.getbuffer(), copy.getbuffer());
    // The word put back is read again, now in upper case and cut to 255 characters.
    EXPECT_EQ(in_place.nexttoken(), std::string(255, 'W'));
}

// A token's view is the whole token that a parser of the copy gives, with doubled quotes undone, in upper case too.
TEST(Parser, ViewsEachTokenWholeAsACopyReadsIt) {
    const std::string line = R"(dl "a ""b"" c",'x' "plain" ")" + std::string(300, 'q') + " \"\"\"\" n=1 \"open";
    for (const bool uppercase : {false, true}) {
        for (const bool doubled : {false, true}) {
            SCOPED_TRACE(fmt::format("upper case {}, doubled quotes {}", uppercase, doubled));
            parser copy(line), in_place = parser::over(line);
            for (parser* p : {&copy, &in_place}) {
                p->uppercase = uppercase;
                // Both quote settings change together, so each parser runs with neither or with
                // both.
                p->matching_quotes = p->doubled_quotes = doubled;
            }
            while (!copy.bufferisempty()) {
                ASSERT_FALSE(in_place.bufferisempty());
                // The copy must advance first, since lasttoken tells of the token read before. It
                // is used because nexttoken may cut the word.
                copy.nexttoken();
                EXPECT_EQ(in_place.nextview(), copy.lasttoken());
                EXPECT_EQ(in_place.quotedfound(), copy.quotedfound());
            }
        }
    }
}

TEST(Tokenizers, TakeCommaWordsFromTextInPlaceAsFromTheirCopy) {
    const std::string line = R"( a, "b ""c"",d" 7 ,, )" + std::string(300, 'e') + " NA x";
    Tquickparser copy(line), in_place = Tquickparser::over(line);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(in_place.nextword(), copy.nextword());
    // Three words have been taken, so this compares the number that remains.
    EXPECT_EQ(in_place.count(), copy.count());
    in_place.recode("na", "?");
    copy.recode("na", "?");
    EXPECT_EQ(in_place.getbuffer(), copy.getbuffer());
    while (!copy.bufferisempty()) EXPECT_EQ(in_place.nextword(), copy.nextword());
    EXPECT_TRUE(in_place.bufferisempty());
    EXPECT_EQ(in_place.nextword(), "");
}

TEST(Tokenizers, ReadFilesByLinesThatAreNotBlank) {
    TextReader file = TextReader::of_text("\n ;n=5, \n \n12 NA x\n \n");
    parser p;
    // The blank first line is skipped, and the separators around n=5 are stripped.
    p.readbufferfromfile(file);
    EXPECT_EQ(p.getbuffer(), "n=5");

    Tquickparser words;
    ASSERT_TRUE(words.readbuffer(file));
    words.recode("na", "?");
    EXPECT_EQ(words.getnextint(), 12);
    // "?" came from recoding NA and is not a number, which getnextint reports as -1. The word can
    // still be put back.
    EXPECT_EQ(words.getnextint(), -1);
    words.putbacklastword();
    EXPECT_EQ(words.getbuffer(), "?,x");
    // What is left of the file is a blank line, which does not count as a line to read.
    EXPECT_FALSE(words.readbuffer(file));
}

}  // namespace
}  // namespace kovalt::test
