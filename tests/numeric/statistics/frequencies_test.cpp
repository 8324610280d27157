/*
 * Checks the frequency tables for numbers, integers and text: how categories are ordered, coded,
 * weighted, printed and saved. Cases go in through addcase or a whole vector at a time, and the
 * results are read back as matrices, codes or printed text.
 */
#include "numeric/statistics/frequencies.h"

#include "dataset/dataset.h"
#include "support/logs.h"
#include "support/matrices.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(Frequencies, TableOrders) {
    tfrequencies<float> counts;
    counts.addcase(2);
    counts.addcase(NA, 3);
    counts.addcase(10, 1.5);
    counts.addcase(10, 2.5);
    // The default order is that of first appearance. NA is a category like the others and weights
    // add up, so 10 has 1.5 + 2.5 = 4 of a total of 8.
    EXPECT_THAT(counts.calc().rdvn, ElementsAre("2", "NA", "10"));
    EXPECT_THAT(counts.calc(tsortby::sValue).rdvn, ElementsAre("10", "2", "NA"));
    const tsmat table = counts.calc(tsortby::sFreq);
    EXPECT_THAT(table.rdvn, ElementsAre("10", "NA", "2"));
    EXPECT_TRUE(has_cells(table, {{4, 0.5}, {3, 0.375}, {1, 0.125}}));
    EXPECT_EQ(counts.getlargestcat(), 10);
}

TEST(Frequencies, HeterogeneityCountsEveryKnownCategory) {
    tifreq counts;
    EXPECT_EQ(counts.getheterogeneity().het, NA);
    counts.addcase(5);
    EXPECT_EQ(counts.getheterogeneity().iqv, 0);
    for (const int value : {6, 7, 8}) counts.addcase(value);
    // Clearing the counts keeps the categories 5 to 8. addcaseexisting then ignores 9, which is
    // not among them.
    counts.clearfreq();
    EXPECT_EQ(counts.getheterogeneity().iqv, NA);
    for (const int value : {5, 6, 9}) counts.addcaseexisting(value);
    EXPECT_EQ(counts.readn(), 4);
    EXPECT_DOUBLE_EQ(counts.getheterogeneity().het, 0.5);
    // The divisor is 1 - 1/4, from four known categories, although 7 and 8 have no cases; counting
    // just 5 and 6 would give 1.
    EXPECT_DOUBLE_EQ(counts.getheterogeneity().iqv, 0.5 / 0.75);
}

TEST(Frequencies, CountsGoOnWhereSinglePrecisionStops) {
    tifreq counts;
    // 2^24 + 1 has no single-precision value, so a float count would stay at 16,777,216.
    counts.addcase(1, 1 << 24);
    counts.addcase(1);
    EXPECT_EQ(counts.getfreq(1), (1 << 24) + 1);
}

TEST(Frequencies, CasesAreCoded) {
    const auto [numbers, by_value] = tabulate({10, -2, 10, 9});
    EXPECT_THAT(by_value, ElementsAre(3, 1, 3, 2));
    EXPECT_THAT(saveasmatrix(numbers).rdvn, ElementsAre("-2", "9", "10"));
    EXPECT_TRUE(has_cells(saveasmatrix(numbers), {{1, 0.25}, {1, 0.25}, {2, 0.5}}));

    const auto [texts, by_appearance] = codevector({"b", "", "B", "b"});
    // Text codes follow first appearance and respect case. The empty string gets code 0 and is
    // left out of the total, which is 3.
    EXPECT_THAT(by_appearance, ElementsAre(1, 0, 2, 1));
    EXPECT_EQ(texts.gettotal(), 3);
}

using FrequencyOutput = Sandbox;

TEST_F(FrequencyOutput, PrintedAndSavedInOrderOfCode) {
    tfreq counts;
    const auto text = [&] { return printed([&](TextSink& out) { display(out, counts, {.width = 6}); }); };
    EXPECT_EQ(text(), "");
    for (const char* value : {"x", "é", "é"}) counts.addcase(value);
    counts.sortbyfreq();
    // The é takes two bytes in UTF-8 but one column, so padding must go by characters for the
    // columns to line up.
    EXPECT_EQ(text(),
              "\nFrequencies\n\n Value  Freq  Prop\n ----- ----- -----\n     é     2 0.667\n     x     1 0.333\n\n");
    save(counts, "counts");
    EXPECT_TRUE(has_cells(load_dataset("counts"), {{2, 2. / 3}, {1, 1. / 3}}));
}

TEST(Frequencies, WordsAreCountedWithoutRegardToCase) {
    tstringcounter counter;
    for (const char* word : {"tie", "Été", "", "Node", "été", "arc"}) counter.addcase(word);
    const tfreq words = counter.sortbyfrequency();
    // Été keeps its first spelling and counts 2. The ties follow alphabetically without regard to
    // case; byte order would put Node before arc.
    EXPECT_THAT(words.values(), ElementsAre("Été", "arc", "Node", "tie"));
    EXPECT_EQ(words.getfreq(1), 2);
}

}  // namespace
}  // namespace kovalt::test
