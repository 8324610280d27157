#include "dataset/long_labels.h"

#include <set>

#include <gtest/gtest.h>

#include "base/text_file.h"

namespace kovalt::test {
namespace {

/// As many characters as a dataset holds of a label.
const std::string held_part(16383, 'P');

TEST(LabelsCutWhenRead, TellLabelsApartByAllOfThemAndHoldOnlyWhatIsKept) {
    LabelsCutWhenRead cut;
    const std::string one = held_part + "1", two = held_part + "2", longer = held_part + "12";
    const std::string held_one(cut.keep(one)), held_two(cut.keep(two)), held_longer(cut.keep(longer));
    EXPECT_EQ(std::set({held_one, held_two, held_longer}).size(), 3u);
    for (const std::string& held : {held_one, held_two, held_longer}) {
        EXPECT_EQ(kept_of(held), held_part);
        // Well short of a second copy of the label's kept part.
        EXPECT_LT(held.size(), held_part.size() + 64);
        EXPECT_EQ(cut.keep(held), held);
    }
    EXPECT_EQ(cut.keep(one), held_one);
    // A label that is not cut is held as it is, and is no other label.
    EXPECT_EQ(cut.keep(held_part), held_part);
    EXPECT_EQ(kept_of(held_part), held_part);

    // Settled, labels cut to the same text keep their own lengths by their places, and one as long as a dataset
    // keeps is no cut label however many begin with it.
    std::vector<std::string> labels{held_longer, held_part, held_one, "P"};
    for (int position = 1; std::string & label : labels) cut.settle(Dimension::rows, position++, label);
    EXPECT_EQ(labels, (std::vector<std::string>{held_part, held_part, held_part, "P"}));
    std::vector<std::optional<std::int64_t>> lengths;
    for (int position = 1; position <= 5; ++position) lengths.push_back(cut.characters(Dimension::rows, position));
    EXPECT_EQ(lengths,
              (std::vector<std::optional<std::int64_t>>{16385, std::nullopt, 16384, std::nullopt, std::nullopt}));
    EXPECT_EQ(cut.characters(Dimension::columns, 1), std::nullopt);

    // A label that another reading held settles as well once it is added; of its settled labels, only the matrices'
    // are added, after those of this one.
    LabelsCutWhenRead later;
    std::string other = held_two;
    later.settle(Dimension::columns, 1, other);
    EXPECT_EQ(later.characters(Dimension::columns, 1), std::nullopt);
    later.add(cut);
    other = held_two;
    later.settle(Dimension::matrices, 2, other);
    EXPECT_EQ(later.characters(Dimension::matrices, 2), 16384);
    cut.add_matrices(later, 3);
    EXPECT_EQ(cut.characters(Dimension::matrices, 5), 16384);
    EXPECT_EQ(cut.characters(Dimension::rows, 1), 16385);
}

TEST(LabelsCutWhenRead, ALabelCutAsItIsReadIsHeldAsTheSameLabelWhole) {
    const std::string label = held_part + "\"x\"";
    TextReader text = TextReader::of_text("\"" + held_part + "\"\"x\"\"\" next");
    const TextToken token = ReadTextToken(text, 16383);
    LabelsCutWhenRead cut;
    const std::string noted(cut.note(token.kept, token.characters, token.whole));
    EXPECT_EQ(noted, cut.keep(label));
    EXPECT_NE(noted, cut.keep(held_part + "\"y\""));
    std::string settled = noted;
    cut.settle(Dimension::matrices, 1, settled);
    EXPECT_EQ(settled, held_part);
    EXPECT_EQ(cut.characters(Dimension::matrices, 1), 16386);
}

}  // namespace
}  // namespace kovalt::test
