/*
 * Runs tables of inputs and expected results through the text helpers, the keyword matcher and the
 * readers of option values. Lengths count characters, not bytes, unless a measure says otherwise.
 * Keyword patterns are the shared language here: the option readers apply the same alternatives to
 * the part after the separator.
 */
#include "base/strings.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/comparison.h"
#include "base/keywords.h"
#include "base/option_values.h"

namespace kovalt::test {
namespace {

TEST(Strings, CountCharactersAndMindTheirEnds) {
    // "Zoë" has three characters in four bytes, so a width of 5 adds two blanks, and a negative
    // width adds none. Upper case leaves ë as it is. A replacement is not searched again, or "ax"
    // to "axax" would never end.
    const std::pair<std::string, std::string> cases[] = {
        {PadLeft("Zoë", 5), "  Zoë"},
        {PadRight("Жук", 4, '.'), "Жук."},
        {PadLeft("long", -2), "long"},
        {left_chars("é€😀x", 3), "é€😀"},
        {mid_chars("é€😀", 1, 1), "€"},
        {ReverseStr("aé€"), "€éa"},
        {UpperCaseStr("zoë"), "ZOë"},
        {Trim("\t é \r\n"), "é"},
        {TrimSet(",, ", ", "), ""},
        {StripQuotes("\"\""), "\"\""},
        {QuoteStr("\"a\""), "\"a\""},
        {CsvQuote("a\"b"), "\"a\"\"b\""},
        {ReplaceAllNoCase("aXa-Axa", "ax", "axax"), "axaxa-axaxa"},
        {TextBeforeSubstr("abc", "x"), ""},
        {StripSwitch("rows/2"), "rows"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Strings, ACutToAWidthEndsAfterAWholeCharacter) {
    using enum TextMeasure;
    // é takes two bytes, € three and 😀 four, which are two units of UTF-16.
    const std::tuple<std::string_view, std::int64_t, TextMeasure, std::string_view> cases[] = {
        {"é€😀x", 3, bytes, "é"},       {"é€😀x", 5, bytes, "é€"},       {"é€😀x", 8, bytes, "é€"},
        {"é€😀x", 9, bytes, "é€😀"},     {"😀😀", 3, utf16_units, "😀"},    {"a😀b", 2, utf16_units, "a"},
        {"a😀b", 3, utf16_units, "a😀"}, {"é€😀x", 3, characters, "é€😀"}, {"é€😀x", 0, bytes, ""},
        {"abc", -1, utf16_units, ""},  {"é€😀x", 10, bytes, "é€😀x"},
    };
    // A character that would cross the limit is left out whole: with 8 bytes, é and € use 5 and 😀
    // would need 9, so "é€" remains. A negative limit keeps nothing, and a limit past the end
    // keeps the whole text.
    for (const auto& [text, most, measure, kept] : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", text, most, static_cast<int>(measure)));
        EXPECT_EQ(whole_characters_within(text, most, measure), kept);
    }
}

TEST(Strings, EachLineBreakGoesOnOneLineAsOneBlank) {
    // A reader ends a line at CR, at LF and at CR LF, so LF CR is two line ends.
    const std::tuple<std::string, std::string, int> cases[] = {
        {"Ann Smith", "Ann Smith", 0},
        {"Ann\nSmith", "Ann Smith", 1},
        {"Ann\rSmith", "Ann Smith", 1},
        {"Ann\r\nSmith", "Ann Smith", 1},
        {"Ann\n\rSmith", "Ann  Smith", 2},
        {"\r\r\nAnn\n", "  Ann ", 3},
        {"Žan\r", "Žan ", 1},
    };
    // Bound by value, because put_on_one_line changes its argument in place and the table is
    // const.
    for (auto [text, expected, breaks] : cases) {
        EXPECT_EQ(put_on_one_line(text), breaks) << expected;
        EXPECT_EQ(text, expected);
    }
}

TEST(Keywords, MatchByPrefixOrAsAWhole) {
    // A bar separates alternatives, @ asks for the whole word, and a pattern without it need only
    // begin the word. A question mark in the pattern stands for exactly one character, é included.
    // Blanks and commas around the word are dropped, but not a tab. A blank before a bar belongs
    // to the pattern, so "@a | @b" takes "b" and not "a". Empty alternatives match nothing, while
    // a bare @ matches an empty word.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"Firstly", "first", true}, {"fir", "first", false}, {"firstly", "@all|@first", false},
        {" ROW, ", "@row", true},   {"aéc", "@a?c", true},   {"lpt12", "@lpt?", false},
        {"?", "@a", false},         {"b", "@a | @b", true},  {"a", "@a | @b", false},
        {"x", "@no|| ,|", false},   {"", "", false},         {" ,", "@", true},
        {"@", "@@", true},          {"\trow", "row", false}};
    for (const auto& [token, patterns, matches] : cases) {
        EXPECT_EQ(MatchKeywords(token, patterns), matches) << token << " against " << patterns;
    }
    EXPECT_FALSE(MatchKeywords("all", "@ALL", Case::significant));
    // A word as long as a file, such as a file without line breaks, matches by its start and never as a whole.
    const std::string long_word(2000, 'a');
    EXPECT_TRUE(MatchKeywords(long_word + ",", "b|AAA"));
    // Comparing just the first 254 letters of the long word would make this match; the next check
    // shows that a word of exactly that length does.
    EXPECT_FALSE(MatchKeywords(long_word, "@" + std::string(254, 'a')));
    EXPECT_TRUE(MatchKeywords(long_word.substr(0, 254), "@" + std::string(254, 'a')));
    // Positions count from 1 and the first match wins: "me" begins "median" and stands before the
    // exact word. No match gives 0.
    EXPECT_EQ(FindKeywordIndex("median", {"min", "me", "median"}), 2);
    EXPECT_EQ(FindKeywordIndex("sum", std::vector<std::string>{"min"}), 0);
}

TEST(Keywords, NameComparisons) {
    using enum Comparison;
    // The longer signs must be tried before "<" and ">", or ">=" would read as greater. Text after
    // the sign is ignored, which is why "gte" means greater.
    const std::pair<const char*, std::optional<Comparison>> cases[] = {
        {">=", greater_or_equal}, {">5", greater}, {"gte", greater}, {"<>", not_equal},
        {"<=", less_or_equal},    {"<", less},     {"EQ", equal},    {"between", std::nullopt}};
    for (const auto& [word, comparison] : cases) EXPECT_EQ(ComparisonCode(word), comparison) << word;
}

TEST(Options, GiveTheValueAfterTheSeparator) {
    EXPECT_EQ(OptionValueMatches("diag = Yes", "v|y"), true);
    EXPECT_EQ(OptionValueMatches("diag:no", "v|y"), false);
    // An empty value is neither a match nor a mismatch, so callers can tell it from false.
    EXPECT_EQ(OptionValueMatches("diag=", "v|y"), std::nullopt);
    EXPECT_EQ(OptionValueReal("fill=NA"), 1e38f);
    // The value ends at the next separator, so the 9 is not read.
    EXPECT_EQ(OptionValueReal("crit:.5:9"), 0.5f);
    EXPECT_EQ(OptionValueReal("crit=x"), std::nullopt);
    EXPECT_EQ(OptionValueInteger("max = 30 "), 30);
    // The part after the separator decides, not the "yes" before it, and a leading "diag" does not
    // hide the word. Without a separator, as in the next line, the whole text is the value.
    EXPECT_EQ(OptionValueTriState("yes:DiagNo"), TriState::no);
    EXPECT_EQ(OptionValueTriState("diagokay"), TriState::yes);
    EXPECT_EQ(OptionValueTriState("method=default"), TriState::automatic);
    EXPECT_EQ(OptionValueTriState("x=maybe"), std::nullopt);
}

}  // namespace
}  // namespace kovalt::test
