/*
 * Plays the two commands that take a dataset apart: one writes chosen matrices of a stack as
 * datasets named by their labels, the other splits rows, columns, both or matrices into numbered
 * datasets by a partition vector. Each test reads back the datasets that should exist and checks
 * that those which should not are absent. The cell values are chosen so that each piece shows
 * where it came from.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Unpack : public CommandTest {};

TEST_F(Unpack, RelationsAreNamedByTheirLabelsSafelyAndOnce) {
    write_stack("rel", {{{1}}, {{2}}, {{3}}, {{4}}}, {.matrices = {"friend", "a/b", "friend", "trust"}});
    // Relation 2 is asked for twice and must be written once without a complaint; relation 4 is
    // not asked for.
    const Transcript t = play("command Unpack1Click\nset InputFn = rel\nset Relations = 2 1 3 2\nok");
    EXPECT_THAT(t.messages, ElementsAre());
    // A slash would lead into another folder, so "a/b" becomes a_b in the file name.
    EXPECT_EQ(read_stack("a_b"), (std::vector<Rows>{{{2}}}));
    EXPECT_EQ(read_stack("friend"), (std::vector<Rows>{{{1}}}));
    // The name friend is taken by relation 1, so relation 3 adds its number. The label stored
    // inside stays "friend".
    EXPECT_EQ(read_stack("friend-3"), (std::vector<Rows>{{{3}}}));
    EXPECT_EQ(texts_of(read_dataset("friend-3").mdvn), (Texts{"friend"}));
    EXPECT_FALSE(HeaderFileExists("trust"));

    write_stack("plain", {{{1}}, {{2}}});
    play("command Unpack1Click\nset InputFn = plain\nset Relations = All\nok");
    // Without labels, the file is named by the dataset and the relation number, and that number
    // becomes the label.
    EXPECT_EQ(texts_of(read_dataset("plain-2").mdvn), (Texts{"2"}));
}

TEST_F(Unpack, SettlesEveryNameBeforeWritingAny) {
    // The part after the dot must survive: if it were dropped as an extension, both waves would be
    // written to one name. A label of one dot cannot name a file and becomes an underscore.
    write_stack("rel", {{{1}}, {{2}}, {{3}}}, {.matrices = {"wave.1", "wave.2", "."}});
    play("command Unpack1Click\nset InputFn = rel\nset Relations = All\nok");
    EXPECT_EQ(read_stack("wave.1"), (std::vector<Rows>{{{1}}}));
    EXPECT_EQ(read_stack("wave.2"), (std::vector<Rows>{{{2}}}));
    EXPECT_EQ(read_stack("_"), (std::vector<Rows>{{{3}}}));

    write_stack("blank", {{{1}}, {{2}}}, {.matrices = {"first", ""}});
    // The second label is empty. The first is usable, yet nothing is written for it, because the
    // names are settled before the first write. The cancel closes the form that the refusal
    // brought back.
    const Transcript t = play("command Unpack1Click\nset InputFn = blank\nset Relations = All\nok\ncancel");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("without a name")));
    EXPECT_FALSE(HeaderFileExists("first"));
}

class Split : public CommandTest {
protected:
    Split() {
        write_stack("data",
                    {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}},
                     {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}},
                    {.rows = {"a", "b", "c", "d"}, .matrices = {"M1", "M2"}});
        // Value 3 appears first and becomes part1 with rows 1 and 3, value 1 becomes part2 with
        // row 2, and value 2 becomes part3 with row 4. The values themselves do not number the
        // parts.
        write_dataset("groups", Rows{{3}, {1}, {3}, {2}});
    }

    Transcript split(const std::string& dimension, const std::string& partition = "groups col 1") {
        return play(
            fmt::format("command SplitClick\nset InputFn = data\nset Dimension = {}\nset Partition = {}\n"
                        "set OutputFn = part\nok",
                        dimension, partition));
    }
};

TEST_F(Split, GroupsAreNumberedByFirstAppearance) {
    split("Rows");
    EXPECT_EQ(read_stack("part1"), (std::vector<Rows>{{{1, 2, 3, 4}, {9, 10, 11, 12}}, {{0, 0, 0, 0}, {2, 2, 2, 2}}}));
    EXPECT_EQ(texts_of(read_dataset("part1").rdvn), (Texts{"a", "c"}));
    EXPECT_EQ(read_stack("part3"), (std::vector<Rows>{{{13, 14, 15, 16}}, {{3, 3, 3, 3}}}));

    const Transcript t = split("Both");
    EXPECT_THAT(t.log(), HasSubstr("Dataset part2 saved."));
    // Both keeps the cells where a member row meets a member column: rows 1 and 3 by columns 1 and
    // 3.
    EXPECT_EQ(read_stack("part1"), (std::vector<Rows>{{{1, 3}, {9, 11}}, {{0, 0}, {2, 2}}}));
    EXPECT_EQ(texts_of(read_dataset("part1").cdvn), (Texts{"a", "c"}));

    // One partition value for each matrix; as both are 7, the two matrices stay together in part1.
    write_dataset("pair", Rows{{7, 7}});
    split("Matrices", "pair row 1");
    EXPECT_EQ(read_stack("part1").size(), 2u);
}

TEST_F(Split, ColumnsWithoutMembersWriteNothingAndBothNeedsSquareData) {
    write_dataset("wide", Rows{{1, 2, 3}});
    // Four values for three columns. The group of value 9 falls on a fourth column that the data
    // do not have, so there is no w2.
    write_dataset("cols", Rows{{5, 5, 5, 9}});
    play(
        "command SplitClick\nset InputFn = wide\nset Dimension = Cols\nset Partition = cols row 1\n"
        "set OutputFn = w\nok");
    EXPECT_EQ(read_stack("w1"), (std::vector<Rows>{{{1, 2, 3}}}));
    EXPECT_FALSE(HeaderFileExists("w2"));
    EXPECT_THAT(
        play("command SplitClick\nset InputFn = wide\nset Dimension = Both\nset Partition = cols row 1\nok").messages,
        ElementsAre("ERROR: The \"BOTH\" option requires square data."));
}

}  // namespace
}  // namespace kovalt::test
