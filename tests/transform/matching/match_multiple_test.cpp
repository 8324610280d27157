/*
 * Tests label matching at two levels: matched_labels and sort_labels are called directly on short
 * lists, then MatchMultipleDatasets1Click is run on saved datasets. The direct tests settle which
 * labels the common list holds, and the command test shows every dataset being rearranged to
 * follow such a list, with zeros for rows it does not have.
 */
#include "driver/command_test.h"
#include "support/datasets.h"
#include "transform/matching/matched_labels.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

tstrvec labels(std::initializer_list<const char*> texts) {
    tstrvec list;
    for (const char* text : texts) list.append(text);
    return list;
}

TEST(MatchedLabels, MethodsAndCase) {
    const std::vector<tstrvec> all = {labels({"b", "a", "b"}), labels({"A", "c", "b"})};
    // The first list sets the order and keeps its own duplicates, so b appears twice in each
    // result. With case significant, a finds no partner in A and drops out of the intersection;
    // ignoring case brings it back, in the first list's spelling.
    EXPECT_EQ(matched_labels(all, LabelListMethod::primary, LetterCase::significant), labels({"b", "a", "b"}));
    EXPECT_EQ(matched_labels(all, LabelListMethod::intersection, LetterCase::significant), labels({"b", "b"}));
    EXPECT_EQ(matched_labels(all, LabelListMethod::intersection, LetterCase::ignored), labels({"b", "a", "b"}));
    // A union adds only what the list does not yet hold: A and c here, but just c once case is
    // ignored.
    EXPECT_EQ(matched_labels(all, LabelListMethod::unite, LetterCase::significant), labels({"b", "a", "b", "A", "c"}));
    EXPECT_EQ(matched_labels(all, LabelListMethod::unite, LetterCase::ignored), labels({"b", "a", "b", "c"}));
}

TEST(MatchedLabels, NumericalOrderPadsTheTexts) {
    tstrvec list = labels({"9", "100", "10"});
    sort_labels(list, LabelOrder::numerical, LetterCase::significant);
    // Plain text order would give 10, 100, 9.
    EXPECT_EQ(list, labels({"9", "10", "100"}));
}

class MatchMultiple : public CommandTest {};

TEST_F(MatchMultiple, EveryDatasetFollowsOneListAndLookUpsFollowTheCase) {
    write_dataset("primary", Rows{{1}, {2}}, {.rows = {"ann", "Bob"}});
    write_dataset("second", Rows{{10, 11, 12}, {20, 21, 22}}, {.rows = {"bob", "cy"}});
    write_dataset("plain", Rows{{7}, {8}, {9}});
    const Transcript t = play(R"(
        command MatchMultipleDatasets1Click
        set PrimaryFn = primary
        set Memo1 = second||absent|plain
        set Method = Union - all datasets will contain all rows/cols found in any dataset
        set CaseSensitive = off
        ok)");
    EXPECT_THAT(t.log(), HasSubstr("WARNING: absent is left out"));
    // bob adds nothing because Bob is already listed, and the unlabelled dataset contributes its
    // row numbers as labels.
    EXPECT_EQ(texts_of(read_dataset("primary-Matched").rdvn), (Texts{"ann", "Bob", "cy", "1", "2", "3"}));
    // The row labelled bob is found under Bob. Labels 1 and 2 do not find this dataset's rows by
    // position, because its rows have labels of their own.
    EXPECT_EQ(read_stack("second-Matched")[0],
              (Rows{{0, 0, 0}, {10, 11, 12}, {20, 21, 22}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    // Unlabelled rows are found by their numbers.
    EXPECT_EQ(read_stack("plain-Matched")[0], (Rows{{0}, {0}, {0}, {7}, {8}, {9}}));
}

}  // namespace
}  // namespace kovalt::test
