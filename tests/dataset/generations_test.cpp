/*
 * Checks two rules on cell storage: containers of the older and newer kinds convert into each
 * other by their counts, whatever room was allocated, and a matrix's cell type changes only when
 * its cells do not fit the type it has.
 */
#include "core/older_vectors.h"
#include "core/vector_edits.h"
#include "dataset/kept_cells.h"
#include "dataset/older_matrix.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

// The generations share their storage, so a conversion is an assignment: the count goes across, never the capacity.
TEST(Generations, ConvertTheirValuesAndNotTheirSpareRoom) {
    // Two values in room for five: a conversion that took the capacity for the count would give
    // five elements and fail the match.
    svector scores{1.4f, 2.5f};
    scores.allocate(5);
    lvector names{"a", "b", "c"};
    names.allocate(5);
    ASSERT_EQ(scores.getallocn(), 5);

    EXPECT_THAT(to_vector<int>(scores), ElementsAre(1, 2));
    const tstrvec labels = names;
    EXPECT_THAT(labels, ElementsAre("a", "b", "c"));
    tevec extended{7, missing};
    extended.allocate(4);
    const evector older = extended;
    EXPECT_THAT(older, ElementsAre(7, missing));

    // The target starts larger and full of 9s, so a shape or cell left over from before the
    // assignment shows.
    smatrix small(4, 6, 1.0f);
    small.rdvn = {"r1", "r2", "r3", "r4"};
    small.title = "Older";
    tsmat roomy(10, 10, 9.0f);
    roomy = small;
    EXPECT_EQ(std::pair(roomy.nr(), roomy.nc()), std::pair(4, 6));
    EXPECT_EQ(roomy.rdvn, small.rdvn);
    EXPECT_EQ(roomy.title, "Older");
    EXPECT_TRUE(has_cells(roomy, Rows(4, std::vector<double>(6, 1))));
}

TEST(CellTypeChoice, KeepsATypeThatHoldsEveryCellElseTakesTheNarrowestThatDoes) {
    using enum datatype;
    struct Case {
        datatype kept;
        std::vector<double> cells;
        datatype chosen;
    };
    // Singles hold whole numbers exactly up to 16777216, then with gaps: near 84621094 they lie 8
    // apart, so that cell beside 0.5 needs doubles, while 16777216 beside 0.5 fits singles.
    for (const auto& [kept, cells, chosen] : std::vector<Case>{
             {integerdt, {84621094, -7, 2147483647}, integerdt},
             {integerdt, {1, 2, 255}, integerdt},  // kept, though bytes would hold them
             {integerdt, {84621094, 0.5}, doubledt},
             {integerdt, {16777216, 0.5}, singledt},
             {integerdt, {2147483648.0}, singledt},  // a power of two that a single holds
             {integerdt, {7, missing}, singledt},
             {smallintdt, {-32768, 32767}, smallintdt},
             {smallintdt, {32768}, integerdt},
             {bytedt, {256}, smallintdt},
             {bytedt, {-1}, smallintdt},
             {booleandt, {0, 1}, bytedt},
             {singledt, {0.1, 1e-45, 3.4e38}, singledt},  // typed decimals and singles alike
             {singledt, {0.1F}, singledt},
             {singledt, {84621094, 0.1F}, doubledt},
             {singledt, {84621094}, integerdt},
             {singledt, {1e39}, singledt},  // missing, as any cell from 1E37 up
             {doubledt, {1, 2}, doubledt},
             {extendeddt, {0.1}, extendeddt},
             {labeldt, {1, 2}, bytedt},
         }) {
        // A choice gathers what it sees, so each case starts a new one.
        CellTypeChoice choice;
        for (const double x : cells) choice.see(x);
        // The message reads the first cell, so no case may have an empty list.
        EXPECT_EQ(choice.chosen(kept), chosen) << int(kept) << " " << cells.front();
    }
}

}  // namespace
}  // namespace kovalt::test
