/*
 * Checks how text becomes numbers, how numbers become text, and the arithmetic that carries
 * missing values, which are stored as 1e38. The parse functions return nothing for text they can't
 * read whole, while the Checked functions show a message and fall back to a default. The tests of
 * text share a sandbox that records messages and holds the settings.
 */
#include <random>

#include "base/arithmetic.h"
#include "base/number_text.h"
#include "base/settings.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using NumberText = Sandbox;

TEST_F(NumberText, IsReadWholeOrNotAtAll) {
    // Blanks around a number and a leading plus are allowed, and a value too small for a double
    // becomes 0. One too large, such as 1e999 below, is refused.
    const std::pair<const char*, double> numbers[] = {{" +1.5e2 ", 150}, {"-.5", -0.5}, {"7.", 7}, {"1e-999", 0}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(parse_real(text), value) << text;
    for (const char* text : {"", "-", ".", "+-1", "1,5", "1 2", "1e", "1e999", "nan", "-inf", "0x10"}) {
        EXPECT_EQ(parse_real(text), std::nullopt) << text;
    }
    EXPECT_EQ(parse_integer("-2147483648"), std::numeric_limits<int>::min());
    // The first is one above the largest int; the other two are whole in value but not written as
    // integers.
    for (const char* text : {"2147483648", "1.0", "1e3"}) EXPECT_EQ(parse_integer(text), std::nullopt) << text;
    // These count as missing, though parse_real refuses the empty text and the lone point.
    for (const char* text : {"", "?x", "na", "Missing", "."}) EXPECT_EQ(StrToSingleChecked(text), 1e38f) << text;
}

TEST_F(NumberText, ThatTheUserMistypedIsShown) {
    EXPECT_EQ(StrToBoolChecked("Not Valid"), false);
    // Accepted although it lies above 32767, the largest signed 16-bit value.
    EXPECT_EQ(StrToSmallintChecked("50000"), 50000);
    // Each call must return 0 or false, or the chain would stop there and the later messages would
    // be absent. The order of the messages follows the order of the calls; the last two calls
    // leave one message between them.
    EXPECT_FALSE(StrToBoolChecked("yep") || StrToIntChecked("1.5") || StrToSmallintChecked("") ||
                 StrToByteChecked("300") || StrToFloatChecked(".x") || StrToSingleChecked("1e39") ||
                 StrToNumberChecked<int>("NA") || StrToNumberChecked<double>(""));
    EXPECT_THAT(seen.messages,
                testing::ElementsAre("Warning: yep is not a boolean. Default selected.", "Not a valid integer: 1.5",
                                     "Not a valid small integer: ", "Not a valid byte value (0 <= x <= 255): 300",
                                     "Not a valid floating point value: 0.x", "Not a valid floating point value: 1e39",
                                     "Warning: 1E38 is not a valid number. Default selected."));
}

TEST_F(NumberText, IsWritten) {
    settings.missing_text = "?";
    // With -3 decimals a whole number gets none and another gets three, so 2 and 2.5 differ. The
    // width is a minimum: -1234.5 overruns 2. Negative zero loses its sign, and the missing text
    // is not padded.
    const std::pair<std::string, std::string> cases[] = {{FloatToStrPad(2, 6, -3), "     2"},
                                                         {FloatToStrPad(2.5, 6, -3), " 2.500"},
                                                         {FloatToStrPad(1e38f, 8, 2), "?"},
                                                         {FloatToStrPad(-1234.5, 2, 1), "-1234.5"},
                                                         {FloatToStrPad(-0.0, 0, 1), "0.0"},
                                                         {FloatToStrPad(NAN, 4, -3), " NAN"},
                                                         {FloatToStr(0.1f), "0.100000001490116"},
                                                         {FloatToStr(0.1f, 7), "0.1"},
                                                         {FloatToStr(1e38), "1E38"},
                                                         {FloatToStr(-2.5e-7), "-2.5E-7"},
                                                         {FloatToStr(100000), "100000"},
                                                         {IntToStrPadNA(missing_integer, 5), "NA"}};
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    // The widths leave room for one more character than the text: -12.50 takes 6, so 7. Rounding
    // counts too, as 9.9996 becomes 10.000. The last width stays at 20 though 1e30 has 31 digits.
    EXPECT_EQ(NumberFieldWidth(-12.5, 2), 7);
    EXPECT_EQ(NumberFieldWidth(9.9996, 3), 7);
    EXPECT_EQ(RangeFieldWidth(0.5, 1e30, 0), 20);
}

TEST_F(NumberText, InFixedPointRoundsAsPrintfDoes) {
    std::mt19937 random(1);
    for (int trial = 0; trial < 50'000; ++trial) {
        const int decimals = trial % 12;
        // A whole number and a half, moved by the number of decimals, lies at or next to the
        // midpoint between two printable values, where rounding is hardest. The shift by 0 to 31
        // bits varies the size.
        const double half = (static_cast<double>(random() >> random() % 32) + 0.5) / std::pow(10, decimals);
        // Besides the midpoint itself come its nearest neighbours below, negated, and above, and a
        // much larger value.
        for (const double x : {half, -std::nextafter(half, 0), std::nextafter(half, 1e30), half * 1234567.891}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%9.*f", decimals, x);
            ASSERT_EQ(FloatToStrPad(x, 9, decimals), expected);
        }
    }
}

TEST(Arithmetic, KeepsSignsAndMissingValues) {
    EXPECT_EQ(RealPower(-2, 3), -8);
    // Unlike std::pow, which gives NaN here and 1 for 0 to the power 0.
    EXPECT_EQ(RealPower(-4, 0.5), 2);
    EXPECT_EQ(RealPower(0, 0), 0);
    // Squaring 3e200 directly would overflow a double, so the result must be reached without it.
    EXPECT_DOUBLE_EQ(Pythag(3e200, -4e200), 5e200);
    for (const auto operation :
         {EqualOrMissing, Difference, AbsDifference, SquaredDifference, SumOfTwo, ProductOfTwo, MeanOfTwo}) {
        EXPECT_EQ(operation(1e38f, 0), missing);
        EXPECT_EQ(operation(0, 1e38f), missing);
    }
    // In doubles 0.1 + 0.2 is not exactly 0.3, so equality needs a tolerance.
    EXPECT_EQ(EqualOrMissing(0.1 + 0.2, 0.3), 1);
    EXPECT_EQ(RoundToDatatype(2.5, datatype::bytedt), 2);
    // Values out of range wrap round: 300 - 256 = 44, and below 40000 - 65536 = -25536.
    EXPECT_EQ(RoundToDatatype(300, datatype::bytedt), 44);
    EXPECT_EQ(RoundToDatatype(40000, datatype::smallintdt), -25536);
    EXPECT_EQ(RoundToDatatype(missing, datatype::integerdt), 0);
}

}  // namespace
}  // namespace kovalt::test
