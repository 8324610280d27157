#include <random>

#include "driver/command_test.h"
#include "formats/exchange/pajek_reader.h"
#include "platform/file.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(PajekReader, SectionsOfOneMode) {
    const std::pair<std::string, Rows> cases[] = {
        {"*Arcs\n1 2 5\n\n2 3\n1 2 7\n3 3 .\n4 1\n0 1\nx 1", {{0, 7, 0}, {0, 0, 1}, {0, 0, 1}}},
        {"*EDGES :1 \"likes\"\n1,2,2.5\n*Partition\n1 3", {{0, 2.5, 0}, {2.5, 0, 0}, {0, 0, 0}}},
        {"*Arcs\n2 1\n*Vector age\n*Vertices 3\n30\n2\n41", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"*Arcslist\n1 9 2 x 3\n3 1 2", {{0, 1, 0}, {0, 0, 0}, {1, 1, 0}}},
        {"*Edgeslist\n1 2\n*Arcs\n3 1 -4", {{0, 1, 0}, {1, 0, 0}, {-4, 0, 0}}},
    };
    for (const auto& [sections, expected] : cases)
        EXPECT_TRUE(has_cells(ReadPajekNet("*Network test\n*Vertices 3\n" + sections).ties, expected)) << sections;
}

TEST(PajekReader, CountsTheTiesThatNameNoVertex) {
    // Lines of other sections, comments and empty lines are passed over without being counted.
    const std::tuple<std::string, std::int64_t, std::int64_t> cases[] = {
        {"*Arcs\n1 2\n% note\n\n2 3", 0, 0},
        {"*Arcs\n1 2\n1 1000000000\n*Edges\n-5 1\n4 4", 3, 4},
        {"*Arcslist\n1 2 9 0\n7 1 2", 4, 3},
        {"*Partition\n9 9\n*Matrix\n9 9\n*Edgeslist\nx 1", 1, 7},
    };
    for (const auto& [sections, count, line] : cases) {
        const PajekNetwork read = ReadPajekNet("*Vertices 3\n" + sections);
        EXPECT_EQ(read.unplaced_ties, count) << sections;
        EXPECT_EQ(read.first_unplaced_line, line) << sections;
    }
}

TEST(PajekReader, VerticesHaveLabelsAndCoordinates) {
    const PajekNetwork read = ReadPajekNet(R"(*Vertices 4
        2 "Jon O'Hara" 0.1 0.2 box

        1 ""Ida Lee"" 1 2 3 4
        7 "Nobody"
        3 "" 0.5 0.5
        4 Kim)");
    EXPECT_THAT(read.ties.cdvn, ElementsAre("Ida Lee", "Jon O'Hara", "", "Kim"));
    EXPECT_TRUE(has_cells(read.coordinates, {{1, 2, 3}, {0.1, 0.2, NA}, {0.5, 0.5, 0}, {0, 0, 0}}));
}

TEST(PajekReader, TheFirstModeIsTheRowsInEverySection) {
    const std::string vertices = "*Vertices 4 2\n1 Ida\n2 Jon\n3 Gym\n4 Bar\n";
    for (const std::string ties : {"*Edges\n1 4\n1 2\n3 4", "*Arcs\n4 1", "*Edgeslist\n1 4 2", "*Arcslist\n4 1 3"})
        EXPECT_TRUE(has_cells(ReadPajekNet(vertices + ties).ties, {{0, 1}, {0, 0}})) << ties;

    const tsmat uneven = ReadPajekNet("*Vertices 3 1\n1 Ida\n2 Gym\n3 Bar").ties;
    EXPECT_THAT(uneven.rdvn, ElementsAre("Ida"));
    EXPECT_THAT(uneven.cdvn, ElementsAre("Gym", "Bar"));
}

TEST(PajekReader, ScrambledTextIsReadOrRefused) {
    const Texts pieces{"\n*Vertices ", "\n*Arcs\n", "\n*Edgeslist\n", "\n",          " ",     ",", "\"", "1 ",
                       "2 ",           "5 ",        "2147483647",     "-2147483648", "1e308", "x"};
    std::mt19937 random(1);
    for (int run = 0; run < 3000; ++run) {
        std::string text = run % 2 ? "*Vertices 5 2\n" : "";
        for (int i = 0; i < 25; ++i) text += pieces[random() % pieces.size()];
        try {
            const PajekNetwork read = ReadPajekNet(text, 10000);
            EXPECT_EQ(read.ties.cdvn.n(), read.ties.nc()) << text;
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
    const std::string log =
        import("*Vertices 2\r\n1 \"Ren\xE9\" 0.25 0.5\r\n2 Jon\r\n*Arcs\r\n1 2 3\r\n*Matrix\r\n1 1\r\n").log();
    EXPECT_THAT(log, HasSubstr("WARNING: *Matrix"));
    EXPECT_THAT(log, HasSubstr("Adjacency matrix from PAJEK file club.net"));
    EXPECT_THAT(log, Not(HasSubstr("no vertex")));

    EXPECT_THAT(import("*Arcs\n1 2").text, HasSubstr("[message] ERROR: This is not a Pajek network file"));
    for (const std::string counts : {"many", "0", "3 4"})
        EXPECT_THAT(import("*Vertices " + counts).messages, ElementsAre(HasSubstr("valid number of vertices")));
    EXPECT_THAT(import("*Vertices 2000000000").messages, ElementsAre(HasSubstr("too large")));

    EXPECT_TRUE(has_cells(read_dataset("club"), {{0, 3}, {0, 0}}));
    EXPECT_TRUE(has_cells(read_dataset("clubCrd"), {{0.25, 0.5, 0}, {0, 0, 0}}));
    EXPECT_THAT(read_dataset("clubCrd").rdvn, ElementsAre("René", "Jon"));

    // A partly unreadable file says what it left out, and still saves the rest.
    EXPECT_THAT(import("*Vertices 3\n*Arcs\n1 2\n3 1000000000\n*Edges\n-5 1\n").log(),
                HasSubstr("WARNING: 2 ties name no vertex of the file and were left out; the first is on line 4.\n"));
    EXPECT_TRUE(has_cells(read_dataset("club"), {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}));
}

}  // namespace
}  // namespace kovalt::test
