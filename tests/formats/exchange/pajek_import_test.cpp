/*
 * Checks the Pajek reader in two layers. ReadPajekNet is given literal text, and its result is
 * compared part by part: the matrices of the relations, coordinates, block counts and ties it
 * could not place. The PajekImport tests then run the import command on club.net and look at the
 * log, the messages and the datasets club and clubCrd. Successive imports in one test write to the
 * same names, so the order of the runs matters there.
 */
#include <random>

#include "driver/command_test.h"
#include "formats/exchange/pajek_reader.h"
#include "platform/file.h"
#include "support/address_space_cap.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(PajekReader, SectionsOfOneMode) {
    // In the first case the cell named twice holds 7, neither the first value nor the sum; a
    // missing or unreadable value counts as 1, and vertices outside 1 to 3 are dropped. The second
    // shows that an edge fills both cells, the fourth that 9 is skipped in a list while x ends it,
    // so the 3 after it gives no tie.
    const std::pair<std::string, Rows> cases[] = {
        {"*Arcs\n1 2 5\n\n2 3\n1 2 7\n3 3 .\n4 1\n0 1\nx 1", {{0, 7, 0}, {0, 0, 1}, {0, 0, 1}}},
        {"*EDGES :1 \"likes\"\n1,2,2.5\n*Partition\n1 3", {{0, 2.5, 0}, {2.5, 0, 0}, {0, 0, 0}}},
        {"*Arcs\n2 1\n*Vector age\n*Vertices 3\n30\n2\n41", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"*Arcslist\n1 9 2 x 3\n3 1 2", {{0, 1, 0}, {0, 0, 0}, {1, 1, 0}}},
        {"*Edgeslist\n1 2\n*Arcs\n3 1 -4", {{0, 1, 0}, {1, 0, 0}, {-4, 0, 0}}},
    };
    for (const auto& [sections, expected] : cases)
        EXPECT_TRUE(has_cells(ReadPajekNet("*Network test\n*Vertices 3\n" + sections).relations.at(0), expected))
            << sections;
}

TEST(PajekReader, CountsTheTiesThatNameNoVertex) {
    // Lines of other sections, comments and empty lines are passed over without being counted.
    const std::tuple<std::string, std::int64_t, std::int64_t> cases[] = {
        {"*Arcs\n1 2\n% note\n\n2 3", 0, 0},
        {"*Arcs\n1 2\n1 1000000000\n*Edges\n-5 1\n4 4", 3, 4},
        {"*Arcslist\n1 2 9 0\n7 1 2", 4, 3},
        {"*Matrix\n9 9\n*Edgeslist\nx 1\n*Partition\n9 9\n*Arcs\n9 9", 1, 5},
    };
    for (const auto& [sections, count, line] : cases) {
        const PajekNetwork read = ReadPajekNet("*Vertices 3\n" + sections);
        EXPECT_EQ(read.unplaced_ties, count) << sections;
        EXPECT_EQ(read.first_unplaced_line, line) << sections;
    }
}

TEST(PajekReader, VerticesHaveLabelsAndCoordinates) {
    // Lines may come in any order, since the leading number places them; 7 exceeds the 4 vertices
    // and is passed over. The word box in third place gives NA, whereas an absent coordinate gives
    // 0, and the fourth number of Ida Lee is ignored.
    const PajekNetwork read = ReadPajekNet(R"(*Vertices 4
        2 "Jon O'Hara" 0.1 0.2 box

        1 ""Ida Lee"" 1 2 3 4
        7 "Nobody"
        3 "" 0.5 0.5
        4 Kim)");
    EXPECT_THAT(read.relations.at(0).cdvn, ElementsAre("Ida Lee", "Jon O'Hara", "", "Kim"));
    EXPECT_TRUE(has_cells(read.coordinates, {{1, 2, 3}, {0.1, 0.2, NA}, {0.5, 0.5, 0}, {0, 0, 0}}));
}

TEST(PajekReader, TheFirstModeIsTheRowsInEverySection) {
    // The second number makes vertices 1 and 2 the rows, so vertex 4 is column 4 - 2 = 2. Ties
    // within a mode (1 2 and 3 4) are dropped, and 4 1 fills the same cell as 1 4.
    const std::string vertices = "*Vertices 4 2\n1 Ida\n2 Jon\n3 Gym\n4 Bar\n";
    for (const std::string ties : {"*Edges\n1 4\n1 2\n3 4", "*Arcs\n4 1", "*Edgeslist\n1 4 2", "*Arcslist\n4 1 3"})
        EXPECT_TRUE(has_cells(ReadPajekNet(vertices + ties).relations.at(0), {{0, 1}, {0, 0}})) << ties;

    const tsmat uneven = ReadPajekNet("*Vertices 3 1\n1 Ida\n2 Gym\n3 Bar").relations.at(0);
    EXPECT_THAT(uneven.rdvn, ElementsAre("Ida"));
    EXPECT_THAT(uneven.cdvn, ElementsAre("Gym", "Bar"));
}

TEST(PajekReader, EachRelationIsAMatrixOfItsOwnInTheOrderOfTheirNumbers) {
    // Relation 2 comes first in the text but second in the result. The *Edges : 1 section adds to
    // the arcs of relation 1 rather than starting a matrix, which puts its 2 into cells (1,3) and
    // (3,1).
    const PajekNetwork read = ReadPajekNet(R"(*Vertices 3
        1 "Ann" 
        2 "Bo"
        3 "Cy"
        *Arcs :2 "mutual repulsion"
        1 2 4
        *Arcs :1 "mutual attraction"
        1 2 1
        2 3 0.5
        *Edges : 1
        3 1 2
        *Edgeslist :10
        1 3)");
    ASSERT_EQ(read.relations.size(), 3);
    EXPECT_TRUE(has_cells(read.relations[0], {{0, 1, 2}, {0, 0, 0.5}, {2, 0, 0}}));
    EXPECT_TRUE(has_cells(read.relations[1], {{0, 4, 0}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(has_cells(read.relations[2], {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}}));
    std::vector<std::string> names;
    for (const tsmat& ties : read.relations) {
        EXPECT_THAT(ties.rdvn, ElementsAre("Ann", "Bo", "Cy"));
        names.push_back(ties.mdvn.labelget(1));
    }
    EXPECT_THAT(names, ElementsAre("mutual attraction", "mutual repulsion", "Relation 10"));

    // A line may carry a relation of its own; ties without any mark keep a matrix of their own beside the relations.
    const PajekNetwork mixed = ReadPajekNet("*Vertices 2\n*Arcs\n1 2\n4: 2 1 5\n*Arcs :3\n2 1 7\n*Arcslist\n4: 1 2");
    // Relation 4 is gathered from two sections: 2 1 5 from the arcs and 1 2, with the value 1,
    // from the list. The unmarked tie comes first, then relations 3 and 4.
    ASSERT_EQ(mixed.relations.size(), 3);
    EXPECT_TRUE(has_cells(mixed.relations[0], {{0, 1}, {0, 0}}));
    EXPECT_TRUE(has_cells(mixed.relations[1], {{0, 0}, {7, 0}}));
    EXPECT_TRUE(has_cells(mixed.relations[2], {{0, 1}, {5, 0}}));
    EXPECT_THAT(mixed.relations[2].mdvn, ElementsAre("Relation 4"));
    EXPECT_EQ(mixed.unplaced_ties, 0);
}

TEST(PajekReader, OnlyTheFirstNetworkOfAProjectIsRead) {
    const std::string first = "*Vertices 2\n1 \"Ann\" 0.5 0.5\n2 \"Bo\"\n*Edges\n1 2 3\n";
    const std::string others =
        "*Network Business\n*Vertices 3\n1 X\n2 Y\n3 Z\n*Arcs\n3 1\n2 2\n"
        "*Partition Wealth\n*Vertices 2\n1\n2\n*Vector Age\n*Vertices 2\n0.25\n40\n"
        "*Cluster Some\n*Vertices 1\n2\n*Permutation\n*Vertices 2\n2\n1\n*Hierarchy\n1 2\n";
    // The counts begin with networks, then partitions. In the second case a repeated *Vertices
    // without a heading opens another network; in the third, the *Vertices of a partition must not
    // be taken for those of the network that follows.
    const std::tuple<std::string, std::array<int, pajek_block_kinds>, std::string> cases[] = {
        {"*Network \"Old marriages\"\n" + first + others, {2, 1, 1, 1, 1, 1}, "Old marriages"},
        {first + "*Vertices 3\n1 X\n*Arcs\n2 1\n3 3\n", {2, 0, 0, 0, 0, 0}, ""},
        {"*Partition p\n*Vertices 2\n1\n2\n*Network n\n" + first, {1, 1, 0, 0, 0, 0}, "n"},
        {first, {1, 0, 0, 0, 0, 0}, ""},
    };
    for (const auto& [text, blocks, name] : cases) {
        const PajekNetwork read = ReadPajekNet(text);
        ASSERT_EQ(read.relations.size(), 1) << text;
        EXPECT_TRUE(has_cells(read.relations[0], {{0, 3}, {3, 0}})) << text;
        EXPECT_THAT(read.relations[0].rdvn, ElementsAre("Ann", "Bo")) << text;
        EXPECT_TRUE(has_cells(read.coordinates, {{0.5, 0.5, 0}, {0, 0, 0}})) << text;
        // Later blocks hold ties such as 3 1, which would count as unplaced among two vertices if
        // they were read.
        EXPECT_EQ(read.unplaced_ties, 0) << text;
        EXPECT_EQ(read.blocks, blocks) << text;
        EXPECT_EQ(read.network_name, name) << text;
    }
}

TEST(PajekReader, ScrambledTextIsReadOrRefused) {
    const Texts pieces{"\n*Vertices ", "\n*Arcs\n", "\n*Edgeslist\n", "\n",          " ",     ",", "\"", "1 ",
                       "2 ",           "5 ",        "2147483647",     "-2147483648", "1e308", "x"};
    // The fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int run = 0; run < 3000; ++run) {
        std::string text = run % 2 ? "*Vertices 5 2\n" : "";
        for (int i = 0; i < 25; ++i) text += pieces[random() % pieces.size()];
        // Refusal by Error is a valid outcome; an exception of another kind or a crash fails the
        // test.
        try {
            const PajekNetwork read = ReadPajekNet(text, 10000);
            for (const tsmat& ties : read.relations) EXPECT_EQ(ties.cdvn.n(), ties.nc()) << text;
        } catch (const Error&) {
        }
    }
}

class PajekImport : public CommandTest {
protected:
    Transcript import(std::string_view text) {
        write_file("club.net", text);
        return play("command Pajek2Click\nset pifn = club.net\nok");
    }
};

TEST_F(PajekImport, SavesNetworkAndCoordinatesAndKeepsThemAfterABadFile) {
    // The byte E9 is not valid UTF-8 here, so the label has to be read in a single-byte code page
    // to come out as René.
    const std::string log =
        import("*Vertices 2\r\n1 \"Ren\xE9\" 0.25 0.5\r\n2 Jon\r\n*Arcs\r\n1 2 3\r\n*Matrix\r\n1 1\r\n").log();
    EXPECT_THAT(log, HasSubstr("WARNING: *Matrix"));
    EXPECT_THAT(log, HasSubstr("Adjacency matrix from PAJEK file club.net"));
    EXPECT_THAT(log, Not(HasSubstr("no vertex")));

    EXPECT_THAT(import("*Arcs\n1 2").text, HasSubstr("[message] ERROR: This is not a Pajek network file"));
    // 3 4 fails because the first mode would be larger than the whole.
    for (const std::string counts : {"many", "0", "3 4"})
        EXPECT_THAT(import("*Vertices " + counts).messages, ElementsAre(HasSubstr("valid number of vertices")));
    EXPECT_THAT(import("*Vertices 2000000000").messages, ElementsAre(HasSubstr("too large")));

    // Five imports have been refused since the first one, and its datasets must be unchanged.
    EXPECT_TRUE(has_cells(read_dataset("club"), {{0, 3}, {0, 0}}));
    EXPECT_TRUE(has_cells(read_dataset("clubCrd"), {{0.25, 0.5, 0}, {0, 0, 0}}));
    EXPECT_THAT(read_dataset("clubCrd").rdvn, ElementsAre("René", "Jon"));

    // A partly unreadable file says what it left out, and still saves the rest.
    EXPECT_THAT(import("*Vertices 3\n*Arcs\n1 2\n3 1000000000\n*Edges\n-5 1\n").log(),
                HasSubstr("WARNING: 2 ties name no vertex of the file and were left out; the first is on line 4.\n"));
    EXPECT_TRUE(has_cells(read_dataset("club"), {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(PajekImport, SavesAMatrixForEachRelationAndLogsWhatItLeftOut) {
    // The first two labels differ only past the length that a label keeps; the third is long only in bytes.
    const std::string long_label(300, 'a');
    // This label ends up with 251 characters in 501 bytes: 7 in 13 bytes, then 244 letters of two
    // bytes. A limit counted in bytes would cut it.
    std::string cyrillic = "Андреј ";
    while (cyrillic.size() < 500) cyrillic += "ж";
    const std::string log =
        import("*Network Kin\n*Vertices 3\n1 \"" + long_label + "1\"\n2 \"" + long_label + "2\"\n3 \"" + cyrillic +
               "\"\n*Arcs :2 \"dislikes\"\n1 2 4\n*Arcs :1 likes\n"
               "2 1 0.5\n*Network Work\n*Vertices 2\n*Arcs\n1 2\n*Partition P\n*Vertices 3\n"
               "1\n1\n2\n")
            .log();
    EXPECT_THAT(log, HasSubstr("WARNING: this file holds 2 networks and 1 partition; the first network, \"Kin\", was "
                               "read.\n"));
    EXPECT_THAT(log, HasSubstr("\nMatrix: dislikes\n"));
    EXPECT_THAT(log, HasSubstr("WARNING: 2 vertex labels were longer than 255 characters and were cut to that "
                               "length: vertices 1 and 2.\n"));
    // The matrices are stored by relation number, so likes is the first though dislikes leads in
    // the file.
    const tsmat likes = read_dataset("club", 1), dislikes = read_dataset("club", 2);
    EXPECT_TRUE(has_cells(likes, {{0, 0, 0}, {0.5, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(has_cells(dislikes, {{0, 4, 0}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_THAT(likes.mdvn, ElementsAre("likes", "dislikes"));
    EXPECT_THAT(likes.rdvn, ElementsAre(std::string(255, 'a'), std::string(255, 'a'), cyrillic));
}

TEST_F(PajekImport, SavesManyRelationsInTheMemoryOfAFew) {
    // 150 relations of one arc on 600 vertices would take 216 MB as matrices held together.
    constexpr int n = 600, relations = 150;
    std::string text = fmt::format("*Vertices {}\n", n);
    // Relation k holds the single arc from k to k + 1 with the value k, so a matrix saved in the
    // wrong place shows in both position and value.
    for (int k = 1; k <= relations; ++k) text += fmt::format("*Arcs :{}\n{} {} {}\n", k, k, k + 1, k);
    // Once on a small file, so that the form and what it shows are made before the cap.
    import("*Vertices 2\n*Arcs :1\n1 2\n*Arcs :2\n2 1");
    // Declared before the block so that the transcript outlives the cap, and the checks, which
    // build large matrices themselves, run outside it.
    Transcript seen;
    {
        // 48 MiB is less than a quarter of what the 150 matrices would take, while one takes 600 *
        // 600 * 4 bytes, or 1.44 MB.
        const AddressSpaceCap cap(std::size_t{48} << 20);
        seen = import(text);
    }
    EXPECT_THAT(seen.messages, IsEmpty());
    EXPECT_THAT(seen.log(), HasSubstr("\nMatrix: Relation 150\n"));
    for (const int k : {1, 77, relations}) {
        const tsmat ties = read_dataset("club", k);
        Rows expected(n, std::vector<double>(n, 0));
        expected[k - 1][k] = k;
        EXPECT_TRUE(has_cells(ties, expected)) << k;
        EXPECT_EQ(ties.mdvn.n(), relations);
        EXPECT_EQ(ties.mdvn.labelget(k), fmt::format("Relation {}", k));
        EXPECT_EQ(ties.title, "Adjacency matrix from PAJEK file club.net");
    }
}

}  // namespace
}  // namespace kovalt::test
