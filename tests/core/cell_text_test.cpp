/*
 * Checks the text made from cells and numbers.
 */
#include "core/cell_text.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(CellText, EachContainerHasItsOwnFormat) {
    const tsmat singles = matrix_of({{2, 0.25, NA}});
    // The same 2 gives "2" from a matrix of singles and "2.000" from a timat. A missing cell is
    // empty text, and formatted leaves text that is no number unpadded.
    const std::pair<std::string, const char*> cases[] = {
        {sget(singles, 1, 1), "2"},   {sget(singles, 1, 2), "0.250"},
        {sget(singles, 1, 3), ""},    {sget(timat(1, 1, 2), 1, 1), "2.000"},
        {sget(tsvec{2}, 1), "2.000"}, {sget(tdvec{0.25}, 1), "0.25"},
        {formatted("12"), "     12"}, {formatted("1.5"), "     1.500"},
        {formatted("Ann"), "Ann"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace kovalt::test
