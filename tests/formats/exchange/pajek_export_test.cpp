/*
 * Drives the Pajek export form with scripted commands and compares the files it leaves behind with
 * expected text, down to the bytes where encoding matters. The fixture writes a small network and
 * an attribute dataset, and export_network turns a test's options into a script and returns the
 * transcript. The last two tests also feed the exported file to the import command, so they hold
 * both directions to one another.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

class PajekExport : public CommandTest {
protected:
    PajekExport() {
        // The positive cells are 2.5, 4 and 0.1; NA and -1 are there to be left out. The 4 sits on
        // the diagonal, so no positive cell ties Jon to anyone but himself.
        write_dataset("net", {{0, NA, 2.5}, {0, 4, 0}, {0.1, -1, 0}}, {{"Ida", "Jon", "Łukasz"}});
        write_dataset("attr", {{1, 0.25}, {2, 0.5}, {2.6, -3}}, {.columns = {"../team", "Age"}});
    }

    // The options follow the defaults, so a test can set InputNetFn or pLaunch again and win.
    Transcript export_network(const std::string& options, const std::string& afterwards = "") {
        return play(fmt::format("command Network2Click\nset InputNetFn = net\nset pLaunch = No\n{}\nok\n{}", options,
                                afterwards));
    }
};

TEST_F(PajekExport, WritesVerticesAndPositiveCells) {
    // A single column gives x, rescaled so that 0 to 10 fills 0.15 to 0.85: 5 becomes 0.15 + 0.7 *
    // 5 / 10 = 0.5. The missing y is 0.5 throughout.
    write_dataset("xy", Rows{{0}, {5}, {10}});
    EXPECT_THAT(export_network("set InputCoordFn = xy").messages, ElementsAre());
    EXPECT_EQ(read_log("net.net"), R"(*Vertices      3
     1 "Ida"    0.1500    0.5000
     2 "Jon"    0.5000    0.5000
     3 "Łukasz"    0.8500    0.5000
*Arcs
      1      3    2.5000
      2      2    4.0000
      3      1    0.1000
)");
    // In UTF-8, for the label that the code page cannot hold, but without a byte-order mark: other programs read the
    // first line as the keyword that it must be.
    EXPECT_THAT(read_bytes("net.net"), testing::StartsWith("*Vertices      3\r\n     1 \"Ida\""));
    EXPECT_THAT(read_bytes("net.net"), HasSubstr("\"\xC5\x81ukasz\""));
}

TEST_F(PajekExport, IsolatesAreFoundAfterTheCutoffAndLeftOutOfPartitions) {
    // The 0.1 cell does not exceed the cutoff and goes. A loop does not save Jon from being an
    // isolate, so Łukasz moves up to vertex 2, and the remaining tie is written as 1.
    export_network(
        "set dichvalfrm = 0.1\nset DelIsolatesFrm = Yes\nset InputAttribFnFrm = attr\nset OutputAttribFrm = "
        "groups.txt");
    EXPECT_THAT(read_log("net.net"), HasSubstr("     2 \"Łukasz\" "));
    EXPECT_THAT(read_log("net.net"), EndsWith("*Arcs\n      1      2    1.0000\n"));
    // Jon's 2 is missing here as well, so the lines still match the vertices of the network file;
    // 2.6 is rounded to 3.
    EXPECT_EQ(read_log("groups-1.clu"), "*vertices 2\n         1\n         3\n");
    EXPECT_TRUE(file_exists("groups-2.clu"));
}

TEST_F(PajekExport, TheLauncherProposesTheFile) {
    settings.Pajek = "viewer";
    EXPECT_THAT(export_network("set pLaunch = Yes", "ok").launches, ElementsAre("viewer net.net"));
}

TEST_F(PajekExport, DataOfTheWrongShapeGetAMessage) {
    write_dataset("two", {{1, 1}, {2, 2}});
    EXPECT_THAT(export_network("set InputNetFn = attr").messages, ElementsAre(HasSubstr("Your data are 2-mode.")));
    EXPECT_THAT(export_network("set InputCoordFn = two").messages, ElementsAre(HasSubstr("coordinates have 2 rows")));
    EXPECT_FALSE(file_exists("attr.net") || file_exists("net.net"));
    EXPECT_THAT(export_network("set InputCoordFn = none\nset InputAttribFnFrm = two").messages,
                ElementsAre(HasSubstr("attribute has 2 rows, but the network has 3")));
}

TEST_F(PajekExport, AttributeFilesAreNamedAfterTheirLabelsWithinTheOutputFolder) {
    ASSERT_TRUE(create_folders("out"));
    settings.OutputDir = "out";
    EXPECT_THAT(play("command QuantitativeAttribute1Click\nset InputNetFn = attr\nok").log(),
                HasSubstr("\n\n\nPajek vector file out/Age.vec created.\n"));
    EXPECT_EQ(read_log("out/Age.vec"), "*vertices 3\n   0.25000\n   0.50000\n  -3.00000\n");

    // Without labels, the file is named after the dataset and a number. The get stands before the
    // set to catch what the form proposes: the dataset of the command before.
    write_dataset("bare", {{1, 2}, {3, 4}, {5, 6}});
    EXPECT_THAT(play("command Clustering1Click\nget InputNetFn\nset InputNetFn = bare row 3\nok").values,
                ElementsAre("attr"));
    EXPECT_EQ(read_log("out/bare1.clu"), "*vertices 2\n         5\n         6\n");
    // The slash of ../team has become an underscore; kept, it would have led out of the folder.
    EXPECT_THAT(files_in("out"), ElementsAre(".._team.vec", "Age.vec", "bare1.clu"));
}

TEST_F(PajekExport, WhatIsExportedImportsAgain) {
    // Values that four decimals would change, or turn into no tie at all.
    write_dataset("pair", {{0, 1.5, 0, 0.123456}, {2, 0, 0.00002, 0}, {0, 0.25, 1, 0}, {1 / 3.0, 0, 0, 0.7}},
                  {{"René Žnidaršič", "O'Neil, Jr.", "Андреј Петровић", "焹焓 燝牕"}});
    for (const std::string& name : {std::string("net"), std::string("pair")}) {
        export_network("set InputNetFn = " + name + "\nset OutputFn = back.net");
        play("command Pajek2Click\nset pifn = back.net\nset Outputfn = back\nok");
        const tsmat original = read_dataset(name), back = read_dataset("back");
        EXPECT_EQ(texts_of(back.rdvn), texts_of(original.rdvn)) << name;
        EXPECT_EQ(texts_of(back.cdvn), texts_of(original.rdvn)) << name;
        Rows ties = rows_of(original);
        // The file carries positive cells alone, so NA and -1 in net have to come back as 0.
        for (auto& row : ties) {
            for (double& x : row) x = is_tie(x) ? x : 0;
        }
        EXPECT_TRUE(has_cells(back, ties)) << name;
    }
}

TEST_F(PajekExport, ADoubleQuoteInALabelCannotShiftTheVertexLine) {
    // A double quote delimits labels in the file, so one inside a label is exported as an
    // apostrophe.
    write_dataset("quoted", {{0, 2}, {3, 0}}, {{"B\"o", "Al"}});
    export_network("set InputNetFn = quoted\nset OutputFn = back.net");
    play("command Pajek2Click\nset pifn = back.net\nset Outputfn = back\nok");
    const tsmat back = read_dataset("back");
    EXPECT_THAT(texts_of(back.rdvn), ElementsAre("B'o", "Al"));
    EXPECT_TRUE(has_cells(back, {{0, 2}, {3, 0}}));
}

}  // namespace
}  // namespace kovalt::test
