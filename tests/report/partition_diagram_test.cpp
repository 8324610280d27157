#include "report/partition_diagram.h"

#include "support/logs.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

timat two_levels() {
    auto partitions = matrix_of<timat>({{3, 1, 3, 2}, {1, 2, 1, 2}});
    partitions.rdvn = {"0.5", "12"};
    partitions.cdvn = {"Zoë", "B", "Cy", "D"};
    return partitions;
}

TEST(PartitionDiagram, NodesSortLevelByLevel) {
    EXPECT_EQ(SortNodesByPartitions(two_levels()), (tivec{2, 4, 1, 3}));
    EXPECT_EQ(SortNodesByPartitions(two_levels(), Levels::last_to_first), (tivec{1, 3, 2, 4}));
}

TEST(PartitionDiagram, Horizontal) {
    EXPECT_EQ(printed([](TextSink& out) {
                  DisplayOldMatrixOrdered(out, two_levels(), {2, 4, 1, 3}, {.title = "Bars"});
              }),
              "BARS\n\n"
              "            Z  \n"
              "            o C\n"
              "        B D ë y\n\n"
              "Level   2 4 1 3\n"
              "-----   - - - -\n"
              "  0.5   . . XXX\n"
              "   12   XXX XXX\n\n\n");
}

TEST(PartitionDiagram, HorizontalStacksDigitsAndCutsLongLabels) {
    timat partitions(1, 10);
    const auto text = [&] {
        return printed([&](TextSink& out) { DisplayOldMatrixOrdered(out, partitions, {10, 9}, {.heading = "K"}); });
    };
    EXPECT_EQ(text(), "    1  \nK   0 9\n-   - -\n1   XXX\n\n\n");
    partitions.cdvn = tstrvec(10, "abcdefghijklmno");
    EXPECT_THAT(text(), testing::HasSubstr("    j j\n    k k\n\n"));
}

TEST(PartitionDiagram, Vertical) {
    EXPECT_EQ(
        printed([](TextSink& out) {
            DisplayClusterDiagram(out, two_levels(), {2, 4, 1, 3}, {.heading = "K", .levels = Levels::last_to_first});
        }),
        "     0\n"
        "    1.\n"
        "    25\n"
        "    --\n"
        "  B X:\n"
        "    X \n"
        "  D X:\n"
        "      \n"
        "Zoë XX\n"
        "    XX\n"
        " Cy XX\n");
}

}  // namespace
}  // namespace kovalt::test
