/*
 * Checks the Reshape1Click command, which gives the cells of a dataset a new number of rows,
 * columns and matrices. The cells are taken in stored order, row by row and then matrix by matrix,
 * and are copied without converting their type. The header decides how many cells there are: a
 * longer data file is cut to that number with a note, and a shorter one is refused. The helper
 * reshape() plays the form with all three sizes set.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Reshape : public CommandTest {
protected:
    Transcript reshape(const std::string& input, int rows, int columns, int matrices,
                       const std::string& output = "new") {
        return play(
            fmt::format("command Reshape1Click\nset InputFn = {}\nset Output = {}\nset Rows = {}\n"
                        "set Cols = {}\nset Mats = {}\nok",
                        input, output, rows, columns, matrices));
    }
};

TEST_F(Reshape, CellsKeepTheirFileOrderAndLoseTheirLabels) {
    write_stack("net", {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, 12}}}, {.rows = {"a", "b"}, .title = "T"});
    EXPECT_THAT(reshape("net", 1, 12, 1).log(), HasSubstr("Reshaped matrix saved as dataset new"));
    EXPECT_EQ(read_stack("new"), (std::vector<Rows>{{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}));
    reshape("net", 3, 2, 2);
    // The cells 1 to 6 fill the first matrix and 7 to 12 the second, so rows now end at different
    // places but the sequence is unchanged.
    EXPECT_EQ(read_stack("new"), (std::vector<Rows>{{{1, 2}, {3, 4}, {5, 6}}, {{7, 8}, {9, 10}, {11, 12}}}));
    const tsmat reshaped = read_dataset("new");
    EXPECT_TRUE(reshaped.rdvn.isempty());
    EXPECT_EQ(reshaped.title, "T");
}

TEST_F(Reshape, TheDataFileIsCopiedAsItIsInItsOwnType) {
    // Extended cells: 1 + 2^-60, which has no double of its own, then 2, 3, 4 and a fifth beyond the shape asked for,
    // which the copy leaves out.
    const auto extended = [](std::uint64_t significand, std::uint16_t exponent) {
        // A cell is ten bytes, the 64-bit significand followed by the 16-bit exponent.
        return stored({significand}) + stored({exponent});
    };
    // The exponent 0x3FFF stands for a factor of 1 and each step up doubles it. The third cell is
    // thus 1.5 x 2 = 3, and the fifth 1.25 x 4 = 5.
    const std::string data = extended(0x8000000000000010, 0x3FFF) + extended(0x8000000000000000, 0x4000) +
                             extended(0xC000000000000000, 0x4000) + extended(0x8000000000000000, 0x4001) +
                             extended(0xA000000000000000, 0x4001);
    write_raw_dataset("fine", datatype::extendeddt, 1, 5, 1, data);
    EXPECT_THAT(reshape("fine", 1, 4, 1).log(), HasSubstr("Reshaped matrix saved as dataset new"));
    EXPECT_EQ(stored_type("new"), datatype::extendeddt);
    // Comparing bytes catches a copy that passes through double, which would round away the lowest
    // set bit of the first cell.
    EXPECT_EQ(read_bytes("new.##d"), data.substr(0, 4 * 10));

    // The same input also goes to a .kov name, where the cells are compared as doubles and the
    // first reads as 1.
    EXPECT_THAT(reshape("fine", 1, 2, 2, "single.kov").messages, ElementsAre());
    EXPECT_EQ(read_stack("single.kov"), (std::vector<Rows>{{{1, 2}}, {{3, 4}}}));
}

TEST_F(Reshape, ShapesTheCellsCannotFillAreRefused) {
    write_dataset("net", Rows{{1, 2}, {3, 4}});
    // The network has 4 cells. The first shape asks for 6 and the second for none; the third
    // multiplies to 4, so checking the product alone would let negative sizes through.
    for (const auto& [rows, columns] : {std::pair{3, 2}, std::pair{0, 4}, std::pair{-1, -4}}) {
        EXPECT_THAT(reshape("net", rows, columns, 1).messages, ElementsAre(HasSubstr("cells are asked for")));
        EXPECT_FALSE(HeaderFileExists("new"));
    }
    // A number that does not convert is said, and is 0.
    const Transcript t = play("command Reshape1Click\nset InputFn = net\nset Output = new\nset Rows = two\nok");
    EXPECT_THAT(t.messages, ElementsAre("Not a valid integer: two", HasSubstr("0 x ")));
    EXPECT_FALSE(HeaderFileExists("new"));
}

TEST_F(Reshape, TakesOnlyTheAnnouncedCellsOfADataFileThatHoldsMoreAndSaysSo) {
    // Nine cells under a header of six, as a reshape to fewer cells used to leave them.
    write_reshaped_to_fewer("fewer", 2, 3, 1, 9);
    const Transcript t = reshape("fewer", 2, 2, 1);
    EXPECT_THAT(t.messages, ElementsAre());
    EXPECT_THAT(t.log(), HasSubstr("\nThe data file fewer.##d holds more than the 2 x 3 x 1 cells that fewer.##h "
                                   "announces; only those are read.\n"));
    EXPECT_EQ(read_bytes("new.##d"), stored<float>({1, 2, 3, 4}));
    // Nine cells are in the file and would fill 3 x 3, but only the six announced ones count.
    EXPECT_THAT(reshape("fewer", 3, 3, 1).messages, ElementsAre(HasSubstr("but the dataset holds 6")));

    // One that holds fewer than its header announces stays refused.
    write_reshaped_to_fewer("short", 3, 3, 1, 8);
    // The request needs just 4 of the 8 cells present, yet the dataset is refused because its
    // header announces 9.
    EXPECT_THAT(reshape("short", 2, 2, 1).messages, ElementsAre("Dataset short does not exist or cannot be read."));
}

}  // namespace
}  // namespace kovalt::test
