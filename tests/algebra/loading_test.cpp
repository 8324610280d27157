#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using Loading = AlgebraTest;

TEST_F(Loading, ADlFileOfAnyLayout) {
    write_bytes("friends.dl", "dl n=3\nlabels:\nAnn,Bob,Cy\ndata:\n0 1 0\n1 0 1\n0 0 0\n");
    const tsmat y = value_of("loadd(friends.dl)");
    EXPECT_TRUE(has_cells(y, {{0, 1, 0}, {1, 0, 1}, {0, 0, 0}}));
    EXPECT_THAT(texts_of(y.rdvn), ElementsAre("Ann", "Bob", "Cy"));

    write_bytes("header.dl", "dl n=2 nm=2\ndata:\n");
    write_bytes("cells.txt", "1 2\n3 4\n5 6\n7 8\n");
    write_bytes("split.dl", "dl n=2 nm=2\nformat=fullmatrix\ndatafile=cells.txt\ndata:\n");
    type("y = loadd(split.dl)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}));

    expect_failure("y = loadd(nosuch.dl)", "Unable to open file NOSUCH.DL");
    write_bytes("bad.dl", "not a header\n");
    expect_failure("y = loadd(bad.dl)", "Unable to import header of file BAD.DL");
    expect_failure("y = loadd()", "Syntax is <outfile> = loaddl(<textfile>");
}

}  // namespace
}  // namespace kovalt::test
