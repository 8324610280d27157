/*
 * Compares the listings of matrices and stacks with their exact text, under various options and
 * settings, and checks the limit above which a note replaces a table. Most listings go to a
 * TextSink whose text printed gives back; one goes to a file. The listing tests share a small
 * matrix and a stack with long labels and missing cells, which a test changes before printing. The
 * limit tests need only dimensions, so their matrices have no cells.
 */
#include "report/matrix_listing.h"

#include <limits>

#include "base/settings.h"
#include "support/logs.h"
#include "support/matrices.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::EndsWith;

// Holds a 2 by 2 matrix and a stack of two levels filled with 100, under the same labels.
class MatrixListing : public Sandbox {
protected:
    MatrixListing() {
        m.title = stack.title = "T";
        m.rdvn = stack.rdvn = {"Zoë", "Al"};
        m.cdvn = stack.cdvn = {"Outdegree", "In"};
        // The level comes first, then row and column. Only the second level gets a fraction and a
        // missing cell, so the two levels need different widths and decimals.
        stack(2, 1, 1) = 0.5;
        stack(2, 2, 2) = NA;
        // The empty second name makes the listing fall back on the number, as "Matrix: 2".
        stack.mdvn = {"work", ""};
    }

    tsmat m = matrix_of({{1.5, NA}, {2, 0}});
    tsmat3 stack{2, 2, 2, 100};
};

TEST_F(MatrixListing, LongLabelsRunOnAndWholeCellsLoseTheirDecimals) {
    // The widest cell, 1.500, makes the columns five wide, so "Outdegree" goes on in a second line
    // as "gree". The whole values 2 and 0 print without decimals beside it, and the missing cell
    // is blank.
    EXPECT_EQ(printed([&](TextSink& out) { displayasmatrix(out, m); }),
              "T\n\n"
              "              1     2 \n"
              "          Outde    In \n"
              "           gree       \n"
              "          ----- ----- \n"
              "    1 Zoë 1.500       \n"
              "    2  Al     2     0 \n"
              "\n2 rows, 2 columns, 1 levels.\n\n");
}

TEST_F(MatrixListing, EmptyColumnLabelsGiveNoLineOfLabels) {
    // With every column label empty the line of labels is left out altogether. Without the
    // dimensions the table ends in two empty lines.
    m.cdvn = {"", ""};
    EXPECT_EQ(printed([&](TextSink& out) { displayasmatrix(out, m, {.writedimensions = false}); }),
              "T\n\n"
              "              1     2 \n"
              "          ----- ----- \n"
              "    1 Zoë 1.500       \n"
              "    2  Al     2     0 \n\n\n");
}

TEST_F(MatrixListing, AbsurdDecimalsAndColumnWidthsPrintAsTheDefault) {
    // Prints both the matrix and the stack, so that each bad setting is tried on both paths.
    const auto listing = [&] {
        return printed([&](TextSink& out) {
            displayasmatrix(out, m);
            displayasmatrix(out, stack);
        });
    };
    const std::string by_default = listing();
    // The smallest int has no positive counterpart, so code that negates it or takes its absolute
    // value would overflow.
    for (const int absurd : {std::numeric_limits<int>::min(), 2'000'000'000}) {
        settings.Decimals = absurd;
        EXPECT_EQ(listing(), by_default) << absurd;
    }
    // Decimals goes back to its default before the widths are tried, so that a difference can come
    // only from ColumnWidth.
    settings.Decimals = Settings{}.Decimals;
    for (const int absurd : {std::numeric_limits<int>::min(), -2'000'000'000, 2'000'000'000}) {
        settings.ColumnWidth = absurd;
        EXPECT_EQ(listing(), by_default) << absurd;
    }
}

TEST_F(MatrixListing, NumbersAndDimensionsCanBeLeftOut) {
    // Nine places hold "Outdegree" whole. Decimals that are asked for apply to every cell, so 2
    // prints as 2.0 here and not as 2.
    displayasmatrix("table.txt", m,
                    {.w = 9, .d = 1, .writerownumbers = false, .writecolnumbers = false, .writedimensions = false});
    EXPECT_EQ(read_log("table.txt"),
              "T\n\n"
              "          Outdegree        In \n"
              "          --------- --------- \n"
              "      Zoë       1.5           \n"
              "       Al       2.0       0.0 \n\n\n");
    EXPECT_EQ(printed([](TextSink& out) {
                  displayasmatrix(out, tsmat(1, 2, 7), {.ending = TableEnding::blanks_before_dimensions});
              }),
              "\n\n        1 2 \n        - - \n      1 7 7 \n\n\n1 rows, 2 columns, 1 levels.\n");
}

TEST_F(MatrixListing, EachMatrixOfAStackGetsItsOwnWidthAndBlocks) {
    // The labels take 11 places. In the first level each column takes 4, so both fit: 11 + 8 = 19.
    // In the second, 100.000 and its blank take 8, and 11 + 16 = 27 is over 26, so the columns go
    // into two blocks.
    settings.PageWidth = 26;
    stack.cdvn = {"Degree", "In"};
    EXPECT_EQ(printed([&](TextSink& out) { print_unless_large(out, stack, "Too large."); }),
              "T\n\nMatrix: work\n\n"
              "             1   2 \n"
              "           Deg  In \n"
              "           ree     \n"
              "           --- --- \n"
              "    1 Zoë  100 100 \n"
              "    2  Al  100 100 \n\n"
              "Matrix: 2\n\n"
              "                 1 \n"
              "            Degree \n"
              "           ------- \n"
              "    1 Zoë    0.500 \n"
              "    2  Al  100.000 \n\n"
              "                 2 \n"
              "                In \n"
              "           ------- \n"
              "    1 Zoë  100.000 \n"
              "    2  Al          \n\n"
              "\n2 rows, 2 columns, 2 levels.\n");
    // A single column of 251 rows already counts as large, and the note is then all that is
    // printed.
    EXPECT_EQ(printed([](TextSink& out) { print_unless_large(out, tsmat(251, 1), "Too large."); }), "Too large.\n");
}

TEST_F(MatrixListing, PlainForms) {
    // The plain form gives whole values their decimals too, as in 2.000, unlike displayasmatrix. A
    // missing cell leaves just a blank, so the columns after one would not line up.
    EXPECT_EQ(printed([&](TextSink& out) { display_plain(out, m); }),
              "T\n\n    1        Zoë 1.500  \n    2         Al 2.000 0.000 \n\n");
    EXPECT_THAT(printed([&](TextSink& out) { display_plain(out, stack); }),
                EndsWith(" 100 \n    2         Al 100     \n\n"));
    tsparsemat sparse(1, 2);
    // One cell is stored; the other is absent from the sparse matrix and prints as 0.00.
    sparse.newcell(1, 2, 0.5);
    EXPECT_EQ(printed([&](TextSink& out) { display_plain(out, sparse); }), "\n\n         1 0.00 0.50 \n\n");
    EXPECT_THAT(printed([&](TextSink& out) { displaytomemo(out, m); }), EndsWith("\n2 Al  2.000\t 0.000\t\n\n"));
    EXPECT_EQ(printed([](TextSink& out) { display(out, tsvec{0.25, 2}, "V"); }), "V\n\n    1 0.250\n    2 2.000\n\n");
}

TEST_F(MatrixListing, CsvQuotesEverything) {
    // Fills the missing cell, so the test says nothing about how one is written. The quotes in the
    // label below come out doubled, and a blank follows only the first comma of a row.
    m(1, 2) = 3;
    m.rdvn[2] = "Al \"K\"";
    EXPECT_EQ(printed([&](TextSink& out) { writecsv(out, m); }),
              R"("ID","Outdegree","In"
"Zoë", "1.5","3"
"Al ""K""", "2","0"
)");
}

}  // namespace
}  // namespace kovalt::test

namespace kovalt::test {
namespace {

/// A matrix of that shape, without cells.
tsmat shaped(int nr, int nc) {
    tsmat m;
    m.setdim(nr, nc, 1);
    return m;
}

// By default both rows and columns must be within the limit, and the limit itself still prints;
// AtLimit::is_large turns that last case round. Measuring one side ignores the other, as with
// limit - 1 rows and limit + 9 columns. The cases of cells rely on an even limit: twice the limit
// times half of it is then exactly its square.
TEST(DisplayLimit, EachCommandsTestMeasuresItsOwnSize) {
    constexpr int limit = tmat::display_limit;
    const auto fits = [](int nr, int nc, DisplayTest test) { return small_enough_to_print(shaped(nr, nc), test); };
    struct Case {
        int nr, nc;
        DisplayTest test;
        bool prints;
    };
    const Case cases[] = {
        {limit, limit, {}, true},
        {limit + 1, 1, {}, false},
        {1, limit + 1, {}, false},
        {limit, 3, {Measured::rows, AtLimit::is_large}, false},
        {limit - 1, limit + 9, {Measured::rows, AtLimit::is_large}, true},
        {limit + 9, limit, {Measured::columns}, true},
        {limit + 1, 2, {Measured::nodes}, true},
        {2, limit, {Measured::rows_or_columns, AtLimit::is_large}, false},
        {limit * 2, limit / 2, {Measured::cells}, true},
        {limit * 2, limit / 2, {Measured::cells, AtLimit::is_large}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fits(c.nr, c.nc, c.test), c.prints) << c.nr << " x " << c.nc;
    }
}

TEST(DisplayLimit, ACountOfCellsIsHeldAgainstTheLimitSquared) {
    // A 64-bit limit makes the squares below 64-bit products, as a count of cells may be far
    // larger than a count of rows.
    constexpr std::int64_t limit = tmat::display_limit;
    EXPECT_TRUE(cells_small_enough_to_print(limit * limit));
    EXPECT_FALSE(cells_small_enough_to_print(limit * limit, AtLimit::is_large));
    EXPECT_FALSE(cells_small_enough_to_print(limit * limit + 1));
    EXPECT_TRUE(cells_small_enough_to_print(limit * limit - 1, AtLimit::is_large));
}

TEST(DisplayLimit, ALargeTableGivesItsNoteInstead) {
    const tsmat large = shaped(tmat::display_limit, 1);
    EXPECT_EQ(printed([&](TextSink& out) {
                  // With limit rows and AtLimit::is_large the table is large, so the note is
                  // written and the function is not called. The second call takes a plain size of
                  // 2 and runs its function.
                  print_unless_large(out, large, {Measured::rows, AtLimit::is_large}, "Too large.",
                                     [&] { out.put("table"); });
                  print_unless_large(out, 2, AtLimit::is_large, "", [&] { out.put("small"); });
              }),
              "Too large.\nsmall\n");
}

}  // namespace
}  // namespace kovalt::test
