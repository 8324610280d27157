/*
 * Checks that unpacking a stack saves a dataset for each chosen matrix, named by the prefix and
 * the matrix's label or number. The tests cover labels that repeat, hold slashes or full stops, or
 * are absent. Files that must not appear are checked too, since a wrongly shortened name would
 * otherwise go unnoticed.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

class Unpack : public CommandTest {};

TEST_F(Unpack, WritesEachChosenMatrixUnderThePrefixAndItsLabel) {
    // The second friend is the third matrix, so its dataset ends in 3, its place in the stack, not
    // 2.
    write_stack("office", {{{0, 1}, {1, 0}}, {{0, 2}, {0, 0}}, {{3, 0}, {0, 0}}},
                {.rows = {"a", "b"}, .matrices = {"friend", "advice", "friend"}, .title = "Office"});
    play(R"(
        command Unpack2Click
        set InputFn = office
        ok)");
    EXPECT_TRUE(has_cells(read_dataset("office-friend"), {{0, 1}, {1, 0}}));
    EXPECT_EQ(texts_of(read_dataset("office-advice").mdvn), (Texts{"advice"}));
    EXPECT_EQ(read_dataset("office-advice").title, "Office");
    EXPECT_EQ(read_dataset("office-advice").nm(), 1);
    // A label written before in this run gets the matrix number.
    EXPECT_TRUE(has_cells(read_dataset("office-friend-3"), {{3, 0}, {0, 0}}));

    write_stack("paths", {{{1}}, {{2}}}, {.matrices = {"in/out", "up\\down"}});
    // The matrix is chosen by its label as written, while the saved name has an underscore for the
    // backslash.
    play(R"(
        command Unpack2Click
        set InputFn = paths
        set Matrices = up\down
        ok)");
    EXPECT_FALSE(HeaderFileExists("paths-in_out"));
    EXPECT_TRUE(has_cells(read_dataset("paths-up_down"), {{2}}));
}

TEST_F(Unpack, KeepsEveryFullStopOfALabel) {
    write_stack("waves", {{{1}}, {{2}}, {{3}}}, {.matrices = {"wave.1", "wave.2", ".."}});
    // With an empty prefix the name is the label alone, without a leading dash.
    const Transcript t = play(R"(
        command Unpack2Click
        set InputFn = waves
        set Prefix =
        ok)");
    EXPECT_EQ(read_stack("wave.1"), (std::vector<Rows>{{{1}}}));
    EXPECT_EQ(read_stack("wave.2"), (std::vector<Rows>{{{2}}}));
    EXPECT_EQ(read_stack("__"), (std::vector<Rows>{{{3}}}));
    // Were .1 and .2 cut off like file extensions, both matrices would land on this one name.
    EXPECT_FALSE(HeaderFileExists("wave"));
    EXPECT_THAT(t.log(), testing::HasSubstr("wave.1"));
}

TEST_F(Unpack, NamesMatricesWithoutLabelsByTheirNumbers) {
    write_stack("office", {{{1}}, {{2}}});
    play(R"(
        command Unpack2Click
        set InputFn = office
        click None
        set Matrices = 2
        ok)");
    EXPECT_FALSE(HeaderFileExists("office-1"));
    // Without labels, the matrix number serves for choosing, for the file name and as the new
    // label.
    EXPECT_EQ(texts_of(read_dataset("office-2").mdvn), (Texts{"2"}));
}

}  // namespace
}  // namespace kovalt::test
