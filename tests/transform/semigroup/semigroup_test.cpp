/*
 * Checks the semigroup formed by joining relations end to end, first through semigroup() itself
 * and then through the Semigroup1Click command. The distinct generators come first, and longer
 * words are kept only when they give a relation not seen before. The table holds, for each pair of
 * elements, the number of their product, counted from 1, with 0 where it was not formed. The
 * command saves the table as MULTABLE on each successful run, and the elements as SEMIGROUP only
 * on request.
 */
#include "transform/semigroup/semigroup.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

BitRelation tie(int n, int from, int to) {
    tsmat m(n, n);
    m(from, to) = 1;
    return BitRelation::of(m);
}

TEST(Semigroup, WordsAndTableOfTwoGenerators) {
    // The third relation repeats the first and is dropped, which leaves two generators.
    const Semigroup s = semigroup({tie(2, 1, 2), tie(2, 2, 1), tie(2, 1, 2)}, 9);
    EXPECT_EQ(s.generators, 2);
    std::vector<std::string> words;
    for (const auto& word : s.words) words.push_back(word_text(word));
    // Word 11 is the empty relation, 12 the tie 1-1 and 21 the tie 2-2. Word 22 is empty as well,
    // so it adds no element.
    EXPECT_THAT(words, ElementsAre("1", "2", "11", "12", "21"));
    // In the first row, 1 followed by 1 is empty (element 3), 1 followed by 2 is element 4, and 1
    // followed by the tie 2-2 is element 1 again.
    EXPECT_EQ(rows_of(s.table),
              (Rows{{3, 4, 3, 3, 1}, {5, 3, 3, 2, 3}, {3, 3, 3, 3, 3}, {1, 3, 3, 4, 3}, {3, 2, 3, 3, 5}}));
}

TEST(Semigroup, TheTableHoldsEveryProductWithTenOrMoreGenerators) {
    // Ten single ties among four nodes; a product of two is a tie or nothing.
    std::vector<BitRelation> generators;
    for (int a = 1; a <= 4; ++a) {
        for (int b = 1; b <= 4; ++b) {
            if (a != b && generators.size() < 10) generators.push_back(tie(4, a, b));
        }
    }
    const Semigroup s = semigroup(generators, 9);
    // This has to hold before the loops run: a 0 in the table would make the lookup below read
    // before the first element.
    ASSERT_FALSE(s.incomplete);
    const int n = static_cast<int>(s.elements.size());
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // The product is worked out afresh and compared by key, so the check does not depend
            // on the order in which elements were found.
            const std::string product = s.elements[i - 1].followed_by(s.elements[j - 1]).key();
            ASSERT_EQ(s.elements[s.table(i, j) - 1].key(), product) << i << " " << j;
        }
    }
}

class SemigroupCommand : public CommandTest {};

TEST_F(SemigroupCommand, SavesTheTableAndTheElementsOnlyWhenAsked) {
    write_stack("rel", {{{0, 1}, {0, 0}}, {{0, 0}, {1, 0}}});
    Transcript t = play("command Semigroup1Click\nset InputFn = rel\nset Save = No\nok");
    EXPECT_THAT(t.log(), HasSubstr("2 distinct generators.\n5 elements in semigroup."));
    EXPECT_THAT(t.log(), testing::Not(HasSubstr("Semigroup of relations saved")));
    EXPECT_EQ(texts_of(read_dataset("MULTABLE").rdvn), (Texts{"1", "2", "11", "12", "21"}));
    // This check belongs before the second run, which creates SEMIGROUP.
    EXPECT_FALSE(HeaderFileExists("SEMIGROUP"));

    t = play("command Semigroup1Click\nset InputFn = rel\nset Save = Yes\nok");
    EXPECT_THAT(t.log(), HasSubstr("Semigroup of relations saved as dataset SEMIGROUP"));
    // The fourth element is the word 12, the tie 1-2 followed by 2-1, which leaves only the cell
    // 1-1.
    EXPECT_EQ(read_stack("SEMIGROUP")[3], (Rows{{1, 0}, {0, 0}}));
}

TEST_F(SemigroupCommand, AMissingCellIsNoTie) {
    // Two relations of the chain 1 -> 2 -> 3 -> 4 and one of 2 -> 1 and 4 -> 4, whose cell (3, 2) is missing or 0.
    const Rows chain{{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
    const auto third = [](float cell) { return Rows{{0, 0, 0, 0}, {1, 0, 0, 0}, {0, cell, 0, 0}, {0, 0, 0, 1}}; };
    write_stack("zero", {chain, chain, third(0)});
    write_stack("gap", {chain, chain, third(1e38f)});
    const std::string zero = play("command Semigroup1Click\nset InputFn = zero\nset Save = No\nok").log();
    // The table is read now because the next run writes MULTABLE again.
    const Rows table = rows_of(read_dataset("MULTABLE"));
    const std::string gap = play("command Semigroup1Click\nset InputFn = gap\nset Save = Yes\nok").log();
    EXPECT_THAT(zero, HasSubstr("2 distinct generators.\n15 elements in semigroup."));
    EXPECT_THAT(gap, HasSubstr("2 distinct generators.\n15 elements in semigroup."));
    EXPECT_EQ(rows_of(read_dataset("MULTABLE")), table);
    // The two chains count as one generator, so the third relation is element 2. Its missing cell
    // is saved as 0.
    EXPECT_EQ(read_stack("SEMIGROUP")[1], third(0));
}

TEST_F(SemigroupCommand, AnswersThatDoNotConvertAreShownAndTheRunGoesOnWithTheDefaults) {
    // Two 3 x 3 relations; a save answer of "maybe" saves no elements, a length of "x" is 0 and forms no products.
    write_stack("rel", {{{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
    Transcript t = play("command Semigroup1Click\nset InputFn = rel\nset MaxLen = 3\nset Save = maybe\nok");
    EXPECT_THAT(t.messages, ElementsAre("Warning: maybe is not a boolean. Default selected."));
    EXPECT_THAT(t.log(), HasSubstr("2 distinct generators."));
    EXPECT_TRUE(HeaderFileExists("MULTABLE"));
    EXPECT_FALSE(HeaderFileExists("SEMIGROUP"));

    t = play("command Semigroup1Click\nset InputFn = rel\nset MaxLen = x\nset Save = No\nok");
    EXPECT_THAT(t.messages, ElementsAre("Not a valid byte value (0 <= x <= 255): x"));
    EXPECT_THAT(t.log(), HasSubstr("2 distinct generators.\n2 elements in semigroup."));
    // Only the two generators exist, and none of their four products was formed, so each entry is
    // 0.
    EXPECT_EQ(rows_of(read_dataset("MULTABLE")), (Rows{{0, 0}, {0, 0}}));
}

}  // namespace
}  // namespace kovalt::test
