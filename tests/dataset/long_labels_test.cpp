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

    // The first one met tells the length of those cut to the same text.
    EXPECT_EQ(cut.characters(held_part), 16384);
    EXPECT_EQ(cut.characters("P"), std::nullopt);
    LabelsCutWhenRead later;
    later.keep(held_part + "123");
    later.add(cut);
    EXPECT_EQ(later.characters(held_part), 16386);
}

TEST(LabelsCutWhenRead, ALabelCutAsItIsReadIsHeldAsTheSameLabelWhole) {
    const std::string label = held_part + "\"x\"";
    TextReader text = TextReader::of_text("\"" + held_part + "\"\"x\"\"\" next");
    const TextToken token = ReadTextToken(text, 16383);
    LabelsCutWhenRead cut;
    const std::string noted(cut.note(token.kept, token.characters, token.whole));
    EXPECT_EQ(noted, cut.keep(label));
    EXPECT_NE(noted, cut.keep(held_part + "\"y\""));
    EXPECT_EQ(cut.characters(held_part), 16386);
}

}  // namespace
}  // namespace kovalt::test
