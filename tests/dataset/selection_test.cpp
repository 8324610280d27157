/*
 * Checks the text forms by which a user names numbers, positions or values: number lists in an
 * older and a newer grammar, and references to a row, column or diagonal of a dataset. The helpers
 * run one parser over a table of texts. The two grammars read some texts differently, so their
 * expectations are kept apart. The reference tests share one small dataset that the fixture writes
 * before each of them.
 */
#include "dataset/selection_texts.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAreArray;
using Cases = std::vector<std::pair<std::string, std::vector<int>>>;

template <class Parse>
void expect_lists(Parse parse, const Cases& cases) {
    // Order and repeats count in the comparison, and a failure prints the text that caused it.
    for (const auto& [text, expected] : cases) EXPECT_THAT(parse(text), ElementsAreArray(expected)) << text;
}

template <class Parse>
void expect_errors(Parse parse, const Texts& texts) {
    for (const std::string& text : texts) EXPECT_THROW(parse(text), Error) << text;
}

TEST(NumberList, OlderGrammar) {
    const auto parse = [](const std::string& text) { return ParseNumberList(text, 1, 6); };
    // Numbers written out may lie beyond the limit of 6, and repeats stay. NOT or NONE anywhere
    // turns the whole list into its complement within 1 to 6, so "1 2 not 9" gives 3 to 6. A step
    // of 0 yields nothing, and a bad count after FIRST ends the reading.
    expect_lists(parse, {
                            {"4,2;2,", {4, 2, 2}},
                            {"5 to 3 1-2 8 - 9", {5, 4, 3, 1, 2, 8, 9}},
                            {"-1 TO 1 -3--2", {-1, 0, 1, -3, -2}},
                            {"1-8 by 3 2 TO 3 BY 5 1 TO 4 BY 0", {1, 4, 7, 2}},
                            {"first 2 by 3 Last 2", {1, 4, 5, 6}},
                            {"2 FIRST x 3", {2}},
                            {"xyz", {1, 2, 3, 4, 5, 6}},
                            {"1 2 not 9", {3, 4, 5, 6}},
                            {"none 3", {1, 2, 4, 5, 6}},
                            {"1 2 NOT | 5", {1, 2}},
                        });
    EXPECT_FALSE(parse("None").hasval());
    EXPECT_EQ(ParseNumberList<double>("0 TO 1 BY .5 NA", 1, 1), (tdvec{0, 0.5, 1, missing}));
    // ALL may exceed a million numbers, although a written range of 1,000,001 is refused below.
    EXPECT_EQ(ParseNumberList("ALL", 1, 1'500'000).n(), 1'500'000);
    expect_errors(parse, {"1 TO x", "1 TO 5 BY x", "1 TO 5 BY -1", "1 TO", "1 TO NA", "1 TO 1000001", "LAST 1E9"});
}

TEST(NumberList, NewerGrammar) {
    const auto parse = [](const std::string& text) { return ParseNumberListTivec(text, 1, 4); };
    // Here FIRST and LAST stand for the limits themselves: "first 3" is 1 and 3, and "LAST-2" runs
    // from 4 down to 2. A range without a start begins at 1, and NOT has no effect.
    expect_lists(parse, {
                            {"first 3", {1, 3}},
                            {"LAST-2, 7 to 7", {4, 3, 2, 7}},
                            {"-2", {1, 2}},
                            {"2 not 3 TO x all", {2, 3, 1, 2, 3, 4}},
                        });
    EXPECT_TRUE(tdsl(parse("NONE")).positions(4).isempty());
    expect_errors(parse, {"1-2000000000"});
}

class Reference : public Sandbox {
protected:
    Reference() { write_dataset("my data", {{0, 3, 1}, {2, 1, 1}, {NA, -2, 1}}); }
};

TEST_F(Reference, SelectsByMaskOrByPosition) {
    const auto older = [](const std::string& text) { return ParseSelectionList(text, 3); };
    const auto newer = [](const std::string& text) { return ParseSelectionListTdsl(text, 3); };
    // Row 2 holds 2, 1, 1 and is taken as positions. Column 3 holds three ones and the diagonal 0,
    // 1, 1, and these act as masks that select the places of their ones.
    const Cases both{{"'my data' col 1", {2}},
                     {"\"my data\" r 2", {2, 1, 1}},
                     {"'my data' C 3", {1, 2, 3}},
                     {"'my data' diag 1", {2, 3}},
                     {"3-2 1", {3, 2, 1}}};
    expect_lists(older, both);
    expect_lists(newer, both);
    // A bare number means a row to the older parser: row 1 is 0, 3, 1, nonzero at 2 and 3. The
    // newer one reads column 1, and takes 0 for 1.
    expect_lists(older, {{"'my data' 1", {2, 3}}});
    expect_lists(newer, {{"'my data' 1", {2}}, {"'my data' 0", {2}}});

    const Texts faulty{"'my data'", "'my data' col", "'my data' col 4", "'my data' x 1", "other col 1", "N 1 2", ""};
    expect_errors(older, faulty);
    expect_errors(newer, faulty);

    // Once a dataset has this name, it wins over the range. The same text gave 3, 2, 1 above, so
    // the file must be written only after those checks.
    write_dataset("3-2", {{0, 1}});
    expect_lists(older, {{"3-2 1", {2}}});
}

TEST_F(Reference, APathNeedsNoQuotes) {
    ASSERT_TRUE(create_folders("2024"));
    write_dataset("2024/roles", {{0}, {7}});
    EXPECT_EQ(ParseDatasetTivec("./2024/roles"), (tivec{0, 7}));
    EXPECT_EQ(ParseIntegerVector("2024/roles col 1"), (tivec{0, 7}));
    EXPECT_EQ(SplitDatasetReference("/data/roles row 2").name, "/DATA/ROLES");
    expect_lists([](const std::string& text) { return ParseSelectionList(text, 2); },
                 {{"2024/roles col 1", {2}}, {"2/", {2, 1, 2}}});
}

TEST_F(Reference, ValuesAreTakenAsStored) {
    EXPECT_EQ(ParseDatasetVector<float>("'my data'"), (tsvec{0, 2, missing}));
    EXPECT_THROW((void)ParseDatasetVector<float>("'my data' 1"), Error);
    EXPECT_EQ(ParseValueList<int>("'my data' 1", 3), (tivec{0, 3, 1}));
    EXPECT_EQ(ParseValueList<double>("identity", 2), (tdvec{1, 2}));
    // The -2 in this column becomes 0 here, whereas ParseIntegerVector below keeps it.
    EXPECT_EQ(ParseDatasetTivec("'my data' col 2"), (tivec{3, 1, 0}));
    EXPECT_EQ(ParseIntegerVector("'my data' 2"), (tivec{3, 1, -2}));
    EXPECT_EQ(ParseIntegerVector("1, x, -2,"), (tivec{1, 0, -2}));
    // Column 0 again means column 1, whose missing last cell becomes 0.
    EXPECT_EQ(ParseIntegerVector("'my data' 0"), (tivec{0, 2, 0}));
    expect_errors(ParseIntegerVector, {"'my data' row 0", "'my data' -1"});

    const auto [name, letter, k] = SplitDatasetReference("\"/a b/net\" row 2");
    EXPECT_EQ(std::tuple(name, letter, k), std::tuple("/A B/NET", 'R', 2));
    // Without a row or column word the letter is a lowercase c, unlike the capital that a written
    // word gives above.
    EXPECT_EQ(SplitDatasetReference("net").letter, 'c');
}

}  // namespace
}  // namespace kovalt::test
