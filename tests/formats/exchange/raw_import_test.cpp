/*
 * Checks how a plain text of numbers is surveyed and imported. The survey yields the count of
 * numbers on the first line and a storage type that fits them all, the import form proposes a size
 * and a type to match, and the last test makes sure that refused imports leave the earlier dataset
 * alone.
 */
#include "driver/command_test.h"
#include "formats/exchange/raw_reader.h"
#include "platform/file.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(RawSurvey, SizeComesFromTheFirstLineAndTypeFromEveryNumber) {
    using enum datatype;
    const std::tuple<std::string, int, datatype> cases[] = {
        {"1 0\t255\r\n0 0 0\r\n", 3, bytedt},
        {"1 0\n256 32767", 2, smallintdt},
        {"1 0\n0 32768", 2, singledt},
        {"1 0\n0 -1", 2, singledt},
        {"1 0\n0 0.5", 2, singledt},
        {"1 0\n0 NA", 2, singledt},
        {"\n1 2", 0, bytedt},
        {"", 0, bytedt},
    };
    // 255 still fits a byte and 32767 a smallint; one more needs the next type. A negative number,
    // a fraction or NA goes straight to single. An empty first line counts as zero numbers even if
    // others follow.
    for (const auto& [text, count, type] : cases) {
        EXPECT_EQ(survey_raw_text(text).numbers_on_first_line, count) << text;
        EXPECT_EQ(survey_raw_text(text).type, type) << text;
    }
}

using RawImport = CommandTest;

TEST_F(RawImport, ProposesASquareAndSavesInTheChosenType) {
    write_file("ties.txt",
               "\xEF\xBB\xBF"
               "0 1\r\n300 0\r\n");
    const Transcript t = play("command Raw1Click\nset InputFn = ties.txt\nget nrf\nget OutputType\nok");

    // Two numbers on the first line propose two rows, so the byte-order mark has not spoiled the
    // first; 300 exceeds 255 and asks for smallint.
    EXPECT_THAT(t.values, ElementsAre("2", "smallint"));
    EXPECT_THAT(t.log(), HasSubstr("Output datatype:                        integer\n"));
    EXPECT_TRUE(has_cells(read_dataset("ties"), {{0, 1}, {300, 0}}));
    EXPECT_EQ(stored_type("ties"), datatype::smallintdt);
    EXPECT_EQ(read_dataset("ties").title, "Imported from ties.txt");
    EXPECT_THAT(read_dataset("ties").mdvn, ElementsAre("ties"));
}

TEST_F(RawImport, ReadsRowByRowAndKeepsTheOldDatasetWhenItCannot) {
    write_file("list.txt", "1\n2.5\nx\n4\n5\n6\n");
    const auto import = [&](const std::string& options) {
        return play("command Raw1Click\nset InputFn = list.txt\nset ncf = 3\n" + options + "\nok");
    };
    import("set nrf = 2");

    EXPECT_THAT(import("set nrf = 2000000000").log(), HasSubstr("ERROR: The file holds 6 numbers"));
    EXPECT_THAT(import("set nrf = 0").log(), HasSubstr("ERROR: The numbers of rows and columns"));
    EXPECT_EQ(import("set nrf = two").text, "[message] Not a valid integer: two\n");
    EXPECT_THAT(import("set InputFn = list.dat\nset nrf = 1").messages,
                ElementsAre("ERROR: Unable to open file list.dat for INPUT."));
    // Six lines of one number fill two rows of three, so line breaks do not matter; the four
    // refused runs have left this result in place.
    EXPECT_TRUE(has_cells(read_dataset("list"), {{1, 2.5, NA}, {4, 5, 6}}));
}

}  // namespace
}  // namespace kovalt::test
