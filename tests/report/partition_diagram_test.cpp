/*
 * Checks how nodes are put in order by their clusters on several levels, and how that order is
 * drawn as a text diagram, across or down the page. Sorting puts nodes that share clusters next to
 * each other, and the drawing then joins neighbours of one cluster. DisplayOldMatrixOrdered and
 * DisplayClusterDiagram are handed the order, while PrintTextDendrogram works it out from
 * partitions that have the nodes as rows.
 */
#include "report/partition_diagram.h"

#include <random>

#include "base/strings.h"
#include "core/sorting.h"
#include "support/logs.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

// Levels are the rows and nodes the columns: on the first level nodes 1 and 3 share cluster 3, on
// the second the pairs are 1 with 3 and 2 with 4.
timat two_levels() {
    auto partitions = matrix_of<timat>({{3, 1, 3, 2}, {1, 2, 1, 2}});
    partitions.rdvn = {"0.5", "12"};
    partitions.cdvn = {"Zoë", "B", "Cy", "D"};
    return partitions;
}

TEST(PartitionDiagram, NodesSortLevelByLevel) {
    // The first level has clusters 3 1 3 2, so node 2 comes first, then 4, then the tied 1 and 3.
    // Starting from the last level, 1 and 3 lead with cluster 1, and the first level puts 2 before
    // 4.
    EXPECT_EQ(SortNodesByPartitions(two_levels()), (tivec{2, 4, 1, 3}));
    EXPECT_EQ(SortNodesByPartitions(two_levels(), Levels::last_to_first), (tivec{1, 3, 2, 4}));
}

TEST(PartitionDiagram, NodesSortAsTheirColumnsCompareTiesIncluded) {
    // The definition: each node's clusters, level by level, compared as a whole by the one Shell sort.
    const auto by_columns = [](const timat& partitions, Levels levels) {
        tvec<std::vector<double>> columns(partitions.nc());
        for (int k = 1; k <= partitions.nr(); ++k) {
            const int level = levels == Levels::first_to_last ? k : partitions.nr() + 1 - k;
            for (int node = 1; node <= partitions.nc(); ++node) columns[node].push_back(partitions(level, node));
        }
        return sort_order(columns);
    };
    // The fixed seed makes every run try the same partitions, so the trial number in a failure is
    // enough to find the case again.
    std::mt19937 random(3);
    for (int trial = 0; trial < 300; ++trial) {
        // Few clusters or many, so that nodes agree on some levels or all, nested or not.
        timat partitions(trial % 7, 1 + trial % 40);
        const unsigned clusters = 1 + random() % 12;
        for (int& cell : partitions.cells()) cell = static_cast<int>(random() % clusters) - 1;
        for (const Levels levels : {Levels::first_to_last, Levels::last_to_first})
            ASSERT_EQ(SortNodesByPartitions(partitions, levels), by_columns(partitions, levels)) << trial;
    }
}

TEST(PartitionDiagram, Horizontal) {
    EXPECT_EQ(printed([](TextSink& out) {
                  // On level 0.5 the nodes 2 4 1 3 have clusters 1 2 3 3: two dots, then an X for
                  // each of the last two and one in the gap between them. Labels are written
                  // downwards and end on the same line.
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
    // Reads partitions by reference, so the second call prints with the labels set in between.
    // Those have 15 letters and are cut after the eleventh, k.
    const auto text = [&] {
        return printed([&](TextSink& out) { DisplayOldMatrixOrdered(out, partitions, {10, 9}, {.heading = "K"}); });
    };
    EXPECT_EQ(text(), "    1  \nK   0 9\n-   - -\n1   XXX\n\n\n");
    partitions.cdvn = tstrvec(10, "abcdefghijklmno");
    EXPECT_THAT(text(), testing::HasSubstr("    j j\n    k k\n\n"));
}

TEST(PartitionDiagram, NodesByPartitionsTable) {
    // Nodes down, partitions across; the nodes sort on the last partition first.
    auto partitions = matrix_of<timat>({{2, 1}, {1, 1}, {2, 1}, {3, 2}});
    partitions.cdvn = {"A", "B"};
    partitions.title = "Splits";
    // The last partition sets node 4 apart and the first puts node 2 before 1 and 3, which gives 2
    // 1 3 4.
    EXPECT_EQ(printed([&](TextSink& out) { PrintTextDendrogram(out, partitions); }),
              "SPLITS\n\n"
              "\n"
              "Level   2 1 3 4\n"
              "-----   - - - -\n"
              "    A   . XXX .\n"
              "    B   XXXXX .\n"
              "\n");

    timat apart(12, 1);
    for (int node = 1; node <= 12; ++node) apart(node, 1) = node;
    EXPECT_EQ(printed([&](TextSink& out) { PrintTextDendrogram(out, apart); }),
              "\n" + std::string(25, ' ') + " 1 1 1\n" +
                  "Level   1 2 3 4 5 6 7 8 9 0 1 2\n"
                  "-----   - - - - - - - - - - - -\n"
                  "    1   . . . . . . . . . . . .\n\n");

    // Five-digit node numbers show their first four digits.
    timat many(12345, 1);
    // Node 12345 stands last, as all nodes tie. Its column shows 1, 2, 3 and 4 on the four lines
    // of digits, the last of which also holds the heading.
    const std::string wide = printed([&](TextSink& out) { PrintTextDendrogram(out, many); });
    const std::vector<std::string> lines = split(wide, '\n');
    ASSERT_GE(lines.size(), 6U);
    EXPECT_EQ(lines[4].substr(0, 7), "Level  ");
    EXPECT_EQ(lines[5].substr(0, 5), "-----");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 2), " 1");
    EXPECT_EQ(lines[4].substr(lines[4].size() - 2), " 4");
}

TEST(PartitionDiagram, Vertical) {
    EXPECT_EQ(
        printed([](TextSink& out) {
            // Levels run across, the last one first, with their names written downwards: 12, then
            // 0.5. A colon marks a node alone in its cluster, and an X between two rows joins
            // them, so B and D are joined on level 12 only.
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
