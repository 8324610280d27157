/*
 * Compares row_overlaps with a plain triple loop on zero-one and fractional data, then checks two
 * normalizations on small matrices with known results. The last test runs the whole command on a
 * stored dataset and looks at its messages, its log and the dataset it saves.
 */
#include "numeric/similarity/affiliations.h"

#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Overlaps by their definition, one pair at a time.
Rows brute_overlaps(const Rows& x, bool minimums) {
    Rows result(x.size(), std::vector<double>(x.size(), 0));
    for (std::size_t i = 0; i < x.size(); ++i) {
        for (std::size_t j = 0; j < x.size(); ++j) {
            float sum = 0;
            for (std::size_t p = 0; p < x[i].size(); ++p)
                sum += minimums ? std::min<float>(x[i][p], x[j][p]) : float(x[i][p]) * float(x[j][p]);
            result[i][j] = sum;
        }
    }
    return result;
}

TEST(Affiliations, BitRowsAndValuedSumsAgreeWithTheDefinition) {
    // 70 events, so that the bit rows take two words.
    Rows binary(5, std::vector<double>(70, 0)), valued = binary;
    for (int i = 0; i < 5; ++i) {
        for (int p = 0; p < 70; ++p) {
            // Row 0 repeats 1, 0, 1, 0, 0 and row 1 repeats 0, 1, 0, 1, 0, so they share no event.
            // The valued cells are 0, 0.5, 1 or 1.5, whose products and sums are exact in float,
            // so the comparison needs no tolerance.
            binary[i][p] = (i * 7 + p * 3) % 5 < 2;
            valued[i][p] = (i + p) % 4 * 0.5;
        }
    }
    for (const bool minimums : {false, true}) {
        const OverlapMethod method = minimums ? OverlapMethod::minimums : OverlapMethod::cross_products;
        EXPECT_EQ(rows_of(row_overlaps(matrix_of(binary), method)), brute_overlaps(binary, minimums));
        EXPECT_EQ(rows_of(row_overlaps(matrix_of(valued), method)), brute_overlaps(valued, minimums));
    }
}

TEST(Affiliations, Normalizations) {
    // a = 1, b = 1, c = 1, d = 1: a d = b c gives 0.5, as it does against node 3, which is in no event.
    tsmat overlaps = row_overlaps(matrix_of({{1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}}), OverlapMethod::cross_products);
    // Normalizing works in place, so a copy keeps {{2, 1, 0}, {1, 2, 0}, {0, 0, 0}} for the second
    // method.
    tsmat bonacich = overlaps;
    bonacich_normalize(bonacich, 4);
    EXPECT_EQ(rows_of(bonacich), (Rows{{1, 0.5, 0.5}, {0.5, 1, 0.5}, {0.5, 0.5, 1}}));
    // Valued data can make d negative.
    tsmat valued = row_overlaps(matrix_of({{3, 2}, {1, 2}}), OverlapMethod::minimums);
    // The rows sum to 5 and 3 and overlap by 3, so a = 3, b = 2, c = 0 and d = 2 - 5 = -3.
    bonacich_normalize(valued, 2);
    EXPECT_EQ(rows_of(valued), (Rows{{1, NA}, {NA, 1}}));
    // 1 / min(2, 2) gives 0.5; node 3 has size 0, yet its pairs must be 0 and its diagonal 1.
    minimum_size_normalize(overlaps);
    EXPECT_EQ(rows_of(overlaps), (Rows{{1, 0.5, 0}, {0.5, 1, 0}, {0, 0, 1}}));
}

class AffiliationsOld : public CommandTest {};

TEST_F(AffiliationsOld, ColumnsModeRecodesMissingCellsAfterAWarning) {
    // With NA as zero, e1 meets itself once, e1 meets e2 once and e2 meets itself three times.
    write_dataset("events", Rows{{1, 1}, {0, 1}, {NA, 1}}, {.rows = {"a", "b", "c"}, .columns = {"e1", "e2"}});
    const Transcript t = play("command Affiliations2Click\nset InputFn = events\nset Mode = Column\nok");
    EXPECT_THAT(t.messages, ElementsAre("File contains 1 missing values, which have been recoded to zero."));
    EXPECT_THAT(t.log(), HasSubstr("1-mode matrix saved as dataset          events-ColAff"));
    const tsmat m = read_dataset("events-ColAff");
    EXPECT_TRUE(has_cells(m, {{1, 1}, {1, 3}}));
    EXPECT_EQ(texts_of(m.rdvn), (Texts{"e1", "e2"}));

    // Exactly one message is allowed, so the refusal must come without the notice about missing
    // values.
    EXPECT_THAT(play("command Affiliations2Click\nset InputFn = events\nset pmethod = Maximums\nok").messages,
                ElementsAre(HasSubstr("not Maximums")));
}

}  // namespace
}  // namespace kovalt::test
