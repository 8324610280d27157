/*
 * Evaluates the functions that transform, combine, copy, rearrange and extract datasets, and
 * compares what they save with results worked out by hand. Many tests are tables of a call with
 * its expected cells, or of a faulty call with a part of its complaint, run by one loop. A call
 * evaluated through value_of leaves its result in dataset y, which some tests read again for
 * labels or further matrices. NA in an expected row means that the result itself must be missing.
 */
#include <numbers>

#include <sys/resource.h>

#include "algebra/algebra_test.h"
#include "platform/open_files.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Functions = AlgebraTest;

TEST_F(Functions, TransformEachCell) {
    using namespace std::numbers;
    write_dataset("x", {{-1, 0, 1, NA}});
    // Three of these lie midway between whole numbers, and round takes them to the even neighbour:
    // 0.5 to 0, 1.5 to 2, -2.5 to -2. In contrast, trunc drops the fraction toward zero, so -2.7
    // gives -2.
    write_dataset("halves", {{0.5, 1.5, -2.5, -2.7}});
    write_dataset("other", {{7, 7, 7, 8}});
    // For abs, ln, log, recip and square the number after the dataset is added to the cell first:
    // abs(x -5) turns -1 into |-1 - 5| = 6, and log(x 9) turns it into log10(8) = 0.903. A result
    // that does not exist, such as ln(0), 1/0 or the root of -1, is saved as missing.
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"abs(x -5)", {6, 5, 4, NA}},
        {"arctan(x)", {-pi / 4, 0, pi / 4, NA}},
        {"cos(x)", {0.540302, 1, 0.540302, NA}},
        {"sin(x)", {-0.841471, 0, 0.841471, NA}},
        {"exp(x)", {1 / e, 1, e, NA}},
        {"ln(x, 1)", {NA, 0, ln2, NA}},
        {"log(x 9)", {0.903090, 0.954243, 1, NA}},
        {"neg(x)", {1, 0, -1, NA}},
        {"recip(x 1)", {NA, 1, 0.5, NA}},
        {"square(x 2)", {1, 4, 9, NA}},
        {"sqrt(x)", {NA, 0, 1, NA}},
        {"round(halves)", {0, 2, -2, -3}},
        {"trunc(halves)", {0, 1, -2, -2}},
        {"lin(x 2 3)", {1, 3, 5, NA}},
        {"lin(x word 1e38)", {-1, 0, 1, NA}},
        {"divc(x 100)", {-0.01, 0, 0.01, NA}},
        {"divc(x 0)", {NA, NA, NA, NA}},
        {"repna(x other)", {-1, 0, 1, 8}},
    };
    for (const auto& [call, row] : cases) EXPECT_TRUE(has_cells(value_of(call), {row})) << call;
}

TEST_F(Functions, CombineDatasetsFromTheLeft) {
    write_dataset("a", {{5, 2, 1, NA, 1}});
    write_dataset("b", {{2, 2, 1e-10, 1, NA}});
    write_dataset("c", {{2, 8, 2, 0, 0}});
    // Three datasets are taken in turn, so sub(a b c) starts with 5 - 2 - 2 = 1. A cell missing in
    // one dataset is missing in the result, even in an average or in a product with 0. In div, the
    // divisor 1e-10 counts as zero: the third cell is missing, not 1e10.
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"add(a b c)", {9, 12, 3, NA, NA}}, {"sub(a b c)", {1, -8, -1, NA, NA}}, {"mul(a c)", {10, 16, 2, NA, 0}},
        {"div(a b)", {2.5, 1, NA, NA, NA}}, {"mavg(a b c)", {3, 4, 1, NA, NA}},  {"average(a b c)", {3, 4, 1, NA, NA}},
        {"max(a b c)", {5, 8, 2, NA, NA}},  {"min(a c)", {2, 2, 1, NA, 0}},      {"sqrdif(a b)", {9, 0, 1, NA, NA}},
        {"eq(a b)", {0, 1, 0, NA, NA}},     {"ge(b a)", {0, 1, 0, NA, NA}},      {"gt(a b)", {1, 0, 1, NA, NA}},
        {"le(a b)", {0, 1, 0, NA, NA}},     {"lt(b a)", {1, 0, 1, NA, NA}},
    };
    for (const auto& [call, row] : cases) EXPECT_TRUE(has_cells(value_of(call), {row})) << call;
}

TEST_F(Functions, AverageAsksWhenItsFirstArgumentCouldBeADimension) {
    write_dataset("ratings", {{1, 2}});
    write_dataset("b", {{3, 6}});
    play("algebra y = avg(ratings b)\nset AverageType = #1");
    // The mean is taken across the datasets, cell by cell: (1 + 3) / 2 = 2 and (2 + 6) / 2 = 4.
    EXPECT_TRUE(has_cells(read_dataset("y"), {{2, 4}}));
    EXPECT_THAT(play("algebra y = avg(ratings b)\nget AverageType\nok").values,
                ElementsAre("MAVG - Average values across separate datasets"));
    // Closed without a choice, it computes nothing.
    EXPECT_THAT(play("algebra z = avg(ratings b)\ncancel").log(), HasSubstr("Nothing was computed"));
    EXPECT_FALSE(exists("z"));
}

TEST_F(Functions, CombiningMoreDatasetsThanTheProgramMayOpenFilesSaysSo) {
    write_dataset("one", {{1, 2}});
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    struct rlimit lower = before;
    // Leaves room for 40 more files than are open now: too few for 60 inputs, enough for three.
    lower.rlim_cur = rlim_t(open_files().open) + 40;
    std::string many;
    for (int k = 0; k < 60; ++k) many += " one";
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lower), 0);
    // Both lines run under the lowered limit, but their output is compared after the old limit is
    // back. The limit belongs to the whole process, so later tests would inherit it.
    const std::string shown = shown_by("y = add(" + many + ")");
    const std::string fewer = shown_by("z = add(one one one)");
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_THAT(shown, HasSubstr(fmt::format("Unable to combine 60 datasets in one line: each keeps a file open while "
                                             "they are combined, and this program may have no more than {} files open",
                                             lower.rlim_cur)));
    EXPECT_FALSE(exists("y"));
    EXPECT_EQ(fewer, "");
    EXPECT_TRUE(has_cells(read_dataset("z"), {{3, 6}}));
}

TEST_F(Functions, KeepEveryMatrixAndLabelEvenOverTheirInput) {
    const Labelled labels{{"Ann"}, {"Age", "Pay"}, {"Then", "Now"}, "Staff"};
    // Each of these lines doubles x, the third by dividing by 0.5, so one expected result serves
    // them all. As they overwrite their own input, x is written afresh in every round.
    for (const char* line : {"x = lin(x 2)", "x = add(x x)", "x = divc(x .5)", "x = abs(add(x x))"}) {
        write_stack("x", {{{1, 2}}, {{3, NA}}}, labels);
        type(line);
        EXPECT_EQ(read_stack("x"), (std::vector<Rows>{{{2, 4}}, {{6, NA}}})) << line;
        const tsmat x = read_dataset("x");
        EXPECT_EQ(std::tuple(texts_of(x.rdvn), texts_of(x.cdvn), texts_of(x.mdvn), x.title),
                  std::tuple(labels.rows, labels.columns, labels.matrices, labels.title));
    }
}

TEST_F(Functions, SriDividesByTheUnion) {
    write_dataset("overlap", {{4, 1, NA}, {1, 2, 0}, {0, 0, 0}});
    // A cell of the first dataset is divided by two diagonal cells of the second less its own cell
    // there: 1 / (4 + 2 - 1) = 0.2. The last diagonal cell would be 0 / 0 and is missing.
    EXPECT_TRUE(has_cells(value_of("sri(overlap overlap)"), {{1, 0.2, NA}, {0.2, 1, 0}, {0, 0, NA}}));

    write_stack("x", {{{6}}, {{12}}});
    write_stack("each", {{{2}}, {{3}}});
    write_dataset("one", {{2}});
    // A second dataset with as many matrices is matched one to one, giving 6 / 2 and 12 / 3. A
    // single matrix serves for every matrix of the first, so below 12 is divided by 2 as well.
    type("y = sri(x each)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{3}}, {{4}}}));
    type("y = sri(x one)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{3}}, {{6}}}));
}

TEST_F(Functions, CopyByteForByteAndOntoItself) {
    save_dataset("x", network(3, {{1, 2}}), datatype::bytedt);
    // Header and data are compared as raw bytes, so a copy that altered the cell type, here bytes,
    // would differ even if its values were equal.
    const auto bytes_of = [](const std::string& name) { return read_bytes(name + ".##h") + read_bytes(name + ".##d"); };
    const std::string before = bytes_of("x");
    // The last two lines write x onto itself, the second under another spelling of its path, which
    // a comparison of the typed names would not recognise.
    for (const char* line : {"y = x", "z = cop(x)", "x = x", "x = same(./x)"}) EXPECT_EQ(shown_by(line), "") << line;
    for (const char* name : {"x", "Y", "Z"}) EXPECT_EQ(bytes_of(name), before) << name;
}

TEST_F(Functions, RearrangeAndExtract) {
    // The third column is labelled "1" on purpose. A number is taken as a position before it is
    // taken as a label, so the 1 in the extractc call picks the first column, age.
    write_stack("x", {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, 12}}},
                {{"Bob", "Ann"}, {"age", "pay rise", "1"}, {"Then", "Now"}});
    const std::pair<const char*, Rows> cases[] = {
        {"tra(x)", {{1, 4}, {2, 5}, {3, 6}}},
        {"tra(x m r)", {{1, 2, 3}, {7, 8, 9}}},
        {"tra(x rows levels cols)", {{1, 4}, {7, 10}}},
        {"row(x ann)", {{4, 5, 6}}},
        {"lev(x now 1)", {{7, 8, 9}, {10, 11, 12}}},
        {"sortr(lev(x 1) age d)", {{4, 5, 6}, {1, 2, 3}}},
        {"sortr(row(lev(x 1) 2 1) 3)", {{1, 2, 3}, {4, 5, 6}}},
        {"sortr(lev(x 1) labels)", {{4, 5, 6}, {1, 2, 3}}},
        {"extractc(x 3 'pay rise' 1 3)", {{3, 2, 1, 3}, {6, 5, 4, 6}}},
    };
    for (const auto& [call, cells] : cases) EXPECT_TRUE(has_cells(value_of(call), cells)) << call;
    // The loop leaves y as its last case made it, so these labels belong to the extractc call. The
    // repeated column keeps its label both times.
    EXPECT_THAT(texts_of(read_dataset("y").cdvn), ElementsAre("1", "pay rise", "age", "1"));
    EXPECT_THAT(texts_of(read_dataset("y").mdvn), ElementsAre("Then", "Now"));
}

TEST_F(Functions, IntersectKeepsTheSharedNodesInTheFirstOrder) {
    write_dataset("a", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{"Ann", "Bob", "Cy"}});
    write_dataset("b", {{11, 12, 13}, {14, 15, 16}, {17, 18, 19}}, {{"Cy", "BOB", "Ann"}});
    const tsmat y = value_of("intersect(a b)");
    // Bob and BOB do not match, so Ann and Cy remain. The second matrix takes b in the order of a:
    // b's Ann is its third node and Cy its first, hence 19, 17, 13, 11.
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{1, 3}, {7, 9}}, {{19, 17}, {13, 11}}}));
    EXPECT_THAT(texts_of(y.cdvn), ElementsAre("Ann", "Cy"));
    EXPECT_THAT(texts_of(y.mdvn), ElementsAre("A", "B"));
}

TEST_F(Functions, RefuseWhatTheyCannotDo) {
    write_dataset("a", {{1, 2}, {3, 4}}, {{"Ann", "Bob"}});
    write_dataset("tall", {{1, 2}, {3, 4}, {5, 6}});
    write_stack("two", {{{1}}, {{2}}}, {{"Cy"}});
    // The datasets break different rules: tall has 3 rows against 2 and is not square, and two
    // holds two matrices and a label that a lacks. Positions run from 1 to the size, so 0 and 3
    // are both refused for a.
    const std::pair<const char*, const char*> cases[] = {
        {"ln(a one)", "Not a valid floating point value: ONE"},
        {"divc(a abc)", "ERROR: ABC was supposed to be a number."},
        {"repna()", "Syntax: y:= replacena(A B)\n  where A contains missing values"},
        {"repna(a absent)", "Missing matrix"},
        {"repna(a tall)", "ERROR: Matrices not conformable."},
        {"add(a)", "ERROR: At least 2 datasets are required for this procedure."},
        {"sri(tall a)", "ERROR: Matrices not conformable."},
        {"cop(absent)", "ABSENT"},
        {"tra()", "try something like -->MyOutput = Transpose(MyData)"},
        {"tra(a rows)", "try something like -->MyOutput = transpose(MyData rows levels)"},
        {"col(a ann nobody)", "No such column as NOBODY in A"},
        {"row(a 1 3)", "No such row as 3 in A"},
        {"lev(a 0)", "No such level as 0 in A"},
        {"row(a)", "ERROR: No rows specified."},
        {"sortr(a)", "Need to specify a column to serve as criterion for sorting."},
        {"sortr(a 3)", "No such column as 3 in A"},
        {"sortr(two 1)", "Sorting by rows only makes sense for datasets with one matrix."},
        {"intersec(a two)", "Can't find common labels."},
        {"intersec(a tall)", "ERROR: Matrix is not square."},
    };
    for (const auto& [call, complaint] : cases) expect_failure(std::string("y = ") + call, complaint);
}

}  // namespace
}  // namespace kovalt::test
