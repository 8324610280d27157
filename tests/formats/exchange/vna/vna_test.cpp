/*
 * Covers the path from VNA text to datasets. ReadStarFileSections cuts the text at its star lines
 * into string tables for nodes and ties, import_vna turns those tables into an attribute matrix
 * and a matrix for each relation, and the VNA1Click command saves them under the file's name with
 * -Attr and -Net added. The tests enter this path at each of these points, and the command tests
 * read the saved datasets back.
 */
#include "driver/command_test.h"
#include "formats/exchange/vna/star_sections.h"
#include "formats/exchange/vna/vna_import.h"
#include "storage/dataset_names.h"
#include "support/address_space_cap.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// getvalue takes the column before the row. Row 0 holds the heading, so data begin at row 1.
Texts row_of_grid(const tstringdb& grid, int r) {
    Texts cells;
    for (int c = 0; c < grid.colcount(); ++c) cells.push_back(grid.getvalue(c, r));
    return cells;
}

TEST(StarSections, StarLinesAreClassifiedByTheirFirstMatchingPattern) {
    using enum tstarcommand;
    // Order decides here: *Ego ties ends like *ties but counts as node data. Case does not matter,
    // while a second blank between node and data does. Empty text is reported as the end of the
    // file.
    const std::vector<std::pair<std::string, tstarcommand>> cases{
        {"*NODE DATA", stnodedata}, {"*nodes", stnodedata},     {"*Ego ties", stnodedata},
        {"*ties", sttiedata},       {"*Alter ties", sttiedata}, {"*tie data", sttiedata},
        {"*node  data", stnone},    {"*node", stnone},          {"*node properties", stnodeproperties},
        {"*title x", stnodevars},   {"plain", stnone},          {"", steof}};
    for (const auto& [line, kind] : cases) EXPECT_EQ(classify_star_line(line), kind) << line;
}

TEST(StarSections, SectionsFillTheirTables) {
    // The second *node data section replaces the first instead of adding to it, so C is in row 1.
    // The empty tie section still counts as read, and its table has one row.
    const StarSections read = ReadStarFileSections(
        "// made up\n\n*node data\nid name  age\n\"Ann Lee\" O'Brien,, 30 extra\nBo  x\n*tie data\n*node data\n"
        "id\n" +
            std::string("C\n"),
        "f.vna", {tstarcommand::stnodedata, tstarcommand::sttiedata});
    EXPECT_THAT(read.progress, ElementsAre("Reading file f.vna", "Processing *node data", "Processing *tie data",
                                           "Processing *node data"));
    EXPECT_TRUE(read.read.contains(tstarcommand::sttiedata));
    EXPECT_EQ(read.tie_data.rowcount(), 1);
    EXPECT_EQ(row_of_grid(read.node_data, 1), (Texts{"C"}));

    // A run of commas and blanks is one separator here. The heading sets the width at three: the
    // word extra is dropped, and the short line of Bo is filled up with an empty cell.
    const StarSections first = ReadStarFileSections("*node data\nid name  age\n\"Ann Lee\" O'Brien,, 30 extra\nBo  x\n",
                                                    "f", {tstarcommand::stnodedata});
    EXPECT_EQ(first.node_data.rowcount(), 3);
    EXPECT_EQ(row_of_grid(first.node_data, 1), (Texts{"Ann Lee", "O'Brien", "30"}));
    EXPECT_EQ(row_of_grid(first.node_data, 2), (Texts{"Bo", "x", ""}));
}

class VnaCommand : public CommandTest {};

TEST_F(VnaCommand, NodesAttributesAndRelations) {
    // Node 12 appears in the ties alone and still gets a row, with zeros for its attributes. Ids
    // are sorted as text, which puts 10 and 12 before 2.
    write_file("club.vna",
               "*node data\nID gender age\n1 f 30\n10 m ?\n2 f 41\n*tie data\nfrom to friend advice\n1 10 1 2\n"
               "10 12 ? 1\n2 1 3 0\n2 1 4 0\n");
    const Transcript seen = play("command VNA1Click\nset InputFn = club.vna\nset CodeAsMissing = on\nok");
    EXPECT_THAT(seen.messages, ElementsAre());
    const tsmat attributes = read_dataset("club-Attr");
    EXPECT_EQ(texts_of(attributes.rdvn), (Texts{"1", "10", "12", "2"}));
    EXPECT_EQ(texts_of(attributes.cdvn), (Texts{"gender", "age"}));
    EXPECT_TRUE(has_cells(attributes, {{1, 30}, {2, NA}, {0, 0}, {1, 41}}));
    EXPECT_THAT(seen.log(), HasSubstr("Legend for Attribute 1 (gender)"));
    const std::vector<Rows> network = read_stack("club-Net");
    ASSERT_EQ(network.size(), 2u);
    // The tie from 2 to 1 is given twice, as 3 and as 4; the cell holds 4, not the sum. The ? is
    // NA, and so are the pairs that no line names, as CodeAsMissing asks.
    EXPECT_EQ(network[0], (Rows{{NA, 1, NA, NA}, {NA, NA, NA, NA}, {NA, NA, NA, NA}, {4, NA, NA, NA}}));
    EXPECT_EQ(texts_of(read_dataset("club-Net").mdvn), (Texts{"friend", "advice"}));
}

TEST(VnaImport, IdsNeedNotLeadAndTiesWithoutValuesAreOnes) {
    // The heading says which column is which: 2 a b is a tie of weight 2 from b to a, which falls
    // in row 2, column 1 once the ids are sorted.
    const StarSections read = ReadStarFileSections("*node data\nage ID\n30 b\n40 a\n*tie data\nweight to from\n2 a b\n",
                                                   "f", {tstarcommand::stnodedata, tstarcommand::sttiedata});
    const VnaImport vna = import_vna(read);
    ASSERT_TRUE(vna.attributes);
    EXPECT_TRUE(has_cells(*vna.attributes, {{40}, {30}}));
    ASSERT_EQ(vna.relations.size(), 1u);
    EXPECT_TRUE(has_cells(vna.relations[0], {{0, 0}, {2, 0}}));

    const VnaImport bare = import_vna(ReadStarFileSections("*ties\nfrom to\nx y\n", "f", {tstarcommand::sttiedata}));
    // With no value column there is one relation under a stock name, and a listed tie counts as 1.
    EXPECT_EQ(bare.relations.at(0).mdvn[1], "Relation");
    EXPECT_TRUE(has_cells(bare.relations[0], {{0, 1}, {0, 0}}));
}

TEST(StarSections, TabsAloneCutCellsAsASpreadsheetSavesThem) {
    // The tab at the end of the heading adds no fourth column, whereas the one that opens the next
    // line makes an empty first cell. Blanks around a cell are trimmed, and a tab within quotes
    // belongs to the cell.
    const StarSections read = ReadStarFileSections(
        "*node data\nid\tname\tage\t\n\tx\n \"Ann \"\"A\"\" Lee\" \t\t 30 \t\t\n\"a\tb\"\t\"\"\t1,5; 2\n", "f",
        {tstarcommand::stnodedata}, StarCells::tabs);
    ASSERT_EQ(read.node_data.colcount(), 3);
    EXPECT_EQ(row_of_grid(read.node_data, 1), (Texts{"", "x", ""}));
    EXPECT_EQ(row_of_grid(read.node_data, 2), (Texts{"Ann \"A\" Lee", "", "30"}));
    EXPECT_EQ(row_of_grid(read.node_data, 3), (Texts{"a\tb", "", "1,5; 2"}));
}

// Each empty cell of a line would move its later values one column left if runs of tabs were one separator.
TEST_F(VnaCommand, TabsAloneKeepEmptyCellsInTheirColumns) {
    write_file("tabs.vna",
               "*node data\nID\tgender\tage\nAnn Lee\t\t30\nBo\tm\t\"\"\nCy\tf\t41\n*tie data\n"
               "from\tto\tfriend\tadvice\nAnn Lee\tBo\t\t2\nBo\tCy\t1\t\n");
    for (const auto& [absent, blank] : {std::pair{"CodeAsZero", 0.0}, {"CodeAsMissing", NA}}) {
        const Transcript seen = play(
            fmt::format("command VNA1Click\nset InputFn = tabs.vna\nset TabDelimiter = on\nset {} = on\nok", absent));
        EXPECT_THAT(seen.messages, ElementsAre());
        const tsmat attributes = read_dataset("tabs-Attr");
        EXPECT_EQ(texts_of(attributes.rdvn), (Texts{"Ann Lee", "Bo", "Cy"}));
        // Codes follow the order in which the words are met, so m is 1 and f is 2. The quoted
        // empty age is blank, not text, so that column stays numeric and has no legend.
        EXPECT_TRUE(has_cells(attributes, {{blank, 30}, {1, blank}, {2, 41}})) << absent;
        EXPECT_THAT(seen.log(), Not(HasSubstr("Legend for Attribute 2")));
        EXPECT_EQ(read_stack("tabs-Net"),
                  (std::vector<Rows>{{{blank, blank, blank}, {blank, blank, 1}, {blank, blank, blank}},
                                     {{blank, 2, blank}, {blank, blank, blank}, {blank, blank, blank}}}))
            << absent;
    }
}

TEST_F(VnaCommand, PairsOfQuotesAreEmptyCellsBetweenBlanksToo) {
    write_file("q.vna", "*node data\nid age\na 30\nb \"\"\n");
    play("command VNA1Click\nset InputFn = q.vna\nok");
    EXPECT_TRUE(has_cells(read_dataset("q-Attr"), {{30}, {0}}));
}

TEST_F(VnaCommand, AFileWithoutASectionIsRefused) {
    // The third text contains a zero byte, so its length is given; without it the string would end
    // after one character.
    for (const std::string& text :
         {std::string("hello world\n"), std::string(), std::string("\x7f\x00\x01\xfe*x", 6)}) {
        write_file("none.vna", text);
        const Transcript seen = play("command VNA1Click\nset InputFn = none.vna\nok");
        EXPECT_THAT(seen.log(), HasSubstr("ERROR: none.vna holds no VNA section")) << text;
        EXPECT_FALSE(DatasetExists("none-Net") || DatasetExists("none-Attr"));
    }
}

TEST_F(VnaCommand, LongIdsAreMatchedWholeAndTheLogNamesThoseCut) {
    // Two ids one longer than a dataset keeps of a label, that differ only in their last character.
    const std::string stem(16383, 'x');
    // Matched after the cut, both ids would be a single node, and the network 1 by 1 instead of 2
    // by 2.
    write_file("long.vna", fmt::format("*tie data\nfrom to\n{0}a {0}b\n{0}b {0}a\n", stem));
    const Transcript seen = play("command VNA1Click\nset InputFn = long.vna\nok");
    EXPECT_EQ(read_stack("long-Net"), (std::vector<Rows>{{{0, 1}, {1, 0}}}));
    EXPECT_THAT(seen.log(), HasSubstr("WARNING: The dataset holds labels of at most 16383 characters, so it keeps "
                                      "these cut:\n    Row label " +
                                      stem.substr(0, 40) + "... (16384 characters)\n    Row label"));
    const std::string cut = "label " + stem.substr(0, 40) + "... (16384 characters)";
    int listed = 0;
    // The search resumes one character past the last hit; from the hit itself it would find the
    // same one for ever.
    for (std::size_t at = seen.log().find(cut); at != std::string::npos; at = seen.log().find(cut, at + 1)) ++listed;
    EXPECT_EQ(listed, 4) << "each node as a row and as a column";
}

TEST_F(VnaCommand, SavesManyRelationsInTheMemoryOfAFew) {
    // 150 relations on 600 nodes would take 216 MB as matrices held together.
    constexpr int n = 600, relations = 150;
    std::string text = "*node data\nid\n";
    // Three digits make the order as text equal the order by number, so n300 is column 300 and
    // n600 is row 600.
    for (int v = 1; v <= n; ++v) text += fmt::format("n{:03}\n", v);
    text += "*tie data\nfrom to";
    for (int k = 1; k <= relations; ++k) text += fmt::format(" r{}", k);
    // Relation 77, for example, has 77 from n001 to n002 and 923 from n600 to n300, so a mixed-up
    // relation shows in either cell.
    text += "\nn001 n002";
    for (int k = 1; k <= relations; ++k) text += fmt::format(" {}", k);
    text += "\nn600 n300";
    for (int k = 1; k <= relations; ++k) text += fmt::format(" {}", 1000 - k);
    write_file("many.vna", text + "\n");
    // Once on a small file, so that the form and what it shows are made before the cap.
    write_file("few.vna", "*tie data\nfrom to a b\nx y 1 2\n");
    play("command VNA1Click\nset InputFn = few.vna\nok");
    // Kept outside the block: the cap ends there, before the checks build large matrices of their
    // own.
    Transcript seen;
    {
        const AddressSpaceCap cap(std::size_t{48} << 20);
        seen = play("command VNA1Click\nset InputFn = many.vna\nok");
    }
    EXPECT_THAT(seen.messages, IsEmpty());
    EXPECT_THAT(seen.log(), Not(HasSubstr("n001"))) << "600 nodes are too many to print";
    // The node section has no column besides id, so there are no attributes to save.
    EXPECT_FALSE(DatasetExists("many-Attr"));
    for (const int k : {1, 77, relations}) {
        const tsmat ties = read_dataset("many-Net", k);
        Rows expected(n, std::vector<double>(n, 0));
        expected[0][1] = k;
        expected[599][299] = 1000 - k;
        EXPECT_TRUE(has_cells(ties, expected)) << k;
        EXPECT_EQ(ties.mdvn.n(), relations);
        EXPECT_EQ(ties.mdvn.labelget(k), fmt::format("r{}", k));
        EXPECT_EQ(ties.rdvn.labelget(n), "n600");
        EXPECT_EQ(ties.cdvn.labelget(300), "n300");
    }
}

}  // namespace
}  // namespace kovalt::test
