/*
 * Checks the decimals and labels with which a vector is printed as a column.
 */
#include "report/vector_printer.h"

#include <gmock/gmock.h>

#include "support/logs.h"

namespace kovalt::test {
namespace {

TEST(VectorPrinter, WholeNumbersWithoutDecimalsAndRealsWithThree) {
    const tstrvec labels{"Ann", "Bob"};
    // Integers print without decimals, reals with three unless a number is given, even the whole
    // 0. Without labels, a null pointer, only the numbers mark the rows.
    const std::string whole = printed([&](TextSink& out) { DisplayVectorInLog(out, tivec{3, 12}, &labels, "Counts"); });
    const std::string real = printed([&](TextSink& out) { DisplayVectorInLog(out, tdvec{2.5, 0}, nullptr, "Scores"); });
    const std::string fixed = printed([&](TextSink& out) { DisplayVectorInLog(out, tdvec{2.5, 0}, nullptr, "S", 1); });
    EXPECT_THAT(whole, testing::HasSubstr("Counts\n\n          1\n         --\n  1 Ann   3\n  2 Bob  12\n"));
    EXPECT_THAT(real, testing::HasSubstr("    1  2.500\n    2  0.000\n"));
    EXPECT_THAT(fixed, testing::HasSubstr("    1  2.5\n    2  0.0\n"));
}

}  // namespace
}  // namespace kovalt::test
