/*
 * Checks the commands that read a diagonal out of a dataset and the one that writes a new diagonal
 * into it. Two separate commands extract it, with outputs that differ only in the case of their
 * suffix, -Diag and -diag. The tests write small square matrices, play the forms and compare the
 * saved cells, and a wide matrix shows how each extraction refuses.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Diagonals : public CommandTest {};

TEST_F(Diagonals, ExtractsEachMatrixsDiagonalAsAColumnOrADiagonalMatrix) {
    write_stack("net", {{{1, 2}, {3, NA}}, {{5, 6}, {7, 8}}}, {.rows = {"a", "b"}, .matrices = {"Work", "Play"}});
    play(R"(
        command MainDiagonal1Click
        set InputFn = net
        ok)");
    tsmat table = read_dataset("net-Diag");
    EXPECT_EQ(table.title, "Diagonals of net");
    EXPECT_EQ(texts_of(table.cdvn), (Texts{"Work", "Play"}));
    // The table has a row per node and a column per matrix, so the column headings are the matrix
    // labels. A missing diagonal cell is carried over as missing.
    EXPECT_TRUE(has_cells(table, {{1, 5}, {NA, 8}}));

    play(R"(
        command MainDiagonal1Click
        set SaveFormat = Diagonal matrix
        ok)");
    EXPECT_THAT(read_stack("net-Diag"), ElementsAre(Rows{{1, 0}, {0, NA}}, Rows{{5, 0}, {0, 8}}));
    EXPECT_EQ(texts_of(read_dataset("net-Diag").mdvn), (Texts{"Work", "Play"}));

    play(R"(
        command GetDiagonal1Click
        set InputFn = net
        ok)");
    EXPECT_TRUE(has_cells(read_dataset("net-diag"), {{1, 5}, {NA, 8}}));
}

TEST_F(Diagonals, RefuseANonSquareInputAndStayOpen) {
    write_dataset("wide", {{1, 2, 3}});
    const Transcript t = play(R"(
        command MainDiagonal1Click
        set InputFn = wide
        ok
        command GetDiagonal1Click
        set InputFn = wide
        ok)");
    // The two commands refuse differently: the first shows a message, the second writes to the
    // log.
    EXPECT_THAT(t.messages, ElementsAre("You can only extract diagonal values from a square matrix."));
    EXPECT_THAT(t.log(), HasSubstr("Input matrix is not square."));
    EXPECT_FALSE(HeaderFileExists("wide-Diag"));
    EXPECT_FALSE(HeaderFileExists("wide-diag"));
}

TEST_F(Diagonals, SetsTheDiagonalFromTheOtherCellsAndAddsTheConstant) {
    write_dataset("net", {{0, 1, 2}, {3, 0, 4}, {5, 6, NA}});
    // The old diagonal does not count towards a sum or maximum: the matrix sum is 1 + 2 + 3 + 4 +
    // 5 + 6 = 21, and the NA at (3, 3) does not spoil row 3. The constant is added afterwards, as
    // in 2 + 1 = 3 for the first row maximum. An empty constant adds nothing, and a missing
    // diagonal cell stays missing.
    const std::tuple<std::string, std::string, std::string, std::vector<double>> cases[] = {
        {"Sum of ...", "Rows", "0", {3, 7, 11}},
        {"Sum of ...", "Columns", "", {8, 7, 6}},
        {"Sum of ...", "Matrix", "0", {21, 21, 21}},
        {"Max of ...", "Rows", "1", {3, 5, 7}},
        {"Existing diagonal", "Rows", "5", {5, 5, missing_as<float>}},
        {"Zero", "Rows", "0", {0, 0, 0}},
    };
    for (const auto& [type, values, constant, diagonal] : cases) {
        play(fmt::format(R"(
            command SetDiagonal1Click
            set InputFn = net
            set SetType = {}
            {}
            set Constant = {}
            ok)",
                         type, type.starts_with("Existing") || type == "Zero" ? "" : "set Values = " + values,
                         constant));
        const tsmat m = read_dataset("net-newdiag");
        // The cells are widened from float to double, as missing_as<float> is in the table above,
        // so missing values still compare equal.
        EXPECT_THAT((std::vector<double>{m(1, 1), m(2, 2), m(3, 3)}),
                    ElementsAre(diagonal[0], diagonal[1], diagonal[2]))
            << type << " " << values;
    }
    const Transcript t = play(R"(
        command SetDiagonal1Click
        set Constant = one
        ok)");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("one")));
}

}  // namespace
}  // namespace kovalt::test
