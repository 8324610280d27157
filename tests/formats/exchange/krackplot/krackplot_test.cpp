/*
 * Checks the KrackPlot exchange from the text format up to the commands. The first tests hand
 * strings and matrices straight to the writer, the reader and the scaling that places nodes, so a
 * failure there points at one function. The Krackplot fixture then plays form scripts against
 * datasets and files written by the test itself, and looks at messages, logs and saved data. What
 * one step of a script saves is input to the next, so the order within those tests matters.
 */
#include <cmath>

#include "driver/command_test.h"
#include "formats/exchange/krackplot/geodesic_scaling.h"
#include "formats/exchange/krackplot/krackplot_file.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The empty defaults stand for a network without coordinates or attributes, which is what makes
// the writer put !nc on line two.
std::string krackplot_of(const tsmat& network, const tsmat& coordinates = {}, const tsmat& attributes = {}) {
    TextSink out;
    write_krackplot(out, network, coordinates, attributes);
    return out.text();
}

TEST(KrackplotWriter, LinesFollowWhatTheNetworkCarries) {
    tsmat cells = matrix_of({{12, -3}, {NA, 2.5}});
    // A cell is written as a single digit. 12 is held at 9, -3 and the missing cell become 0, and
    // a half goes to the even neighbour: 2.5 gives 2 here, and 3.5 gives 4 further down.
    EXPECT_EQ(krackplot_of(cells), "2\n!nc !nl \n90\n02\n");

    cells.rdvn = {"Ann", "Bo Lee"};
    EXPECT_EQ(krackplot_of(cells), "2\n!nc          Ann\n      Bo Lee\n90\n02\n");

    tsmat points = matrix_of({{0.5, -1}, {123456, 2}});
    // Coordinates take the place of !nc and stand before the label. 123456 is wider than its
    // column and pushes the rest of the line right instead of being cut.
    EXPECT_EQ(krackplot_of(cells, points),
              "2\n   0.50000   -1.00000         Ann\n123456.00000    2.00000      Bo Lee\n90\n02\n");

    tsmat attributes = matrix_of({{1, 3.5}, {2, -0.25}});
    attributes.cdvn = {"age", "rank"};
    // The network has no labels, yet attributes need something to follow on the node line, so the
    // node numbers 1 and 2 stand in for them. The names come last, in the order of the columns.
    EXPECT_EQ(krackplot_of(matrix_of({{0, 1}, {3.5, 0}}), {}, attributes),
              "2\n!nc            1 1.00 3.50\n           2 2.00 -0.25\n01\n40\nfields =  age rank\n");
}

TEST(KrackplotReader, ReadsNodesByTheSwitchesOfLineTwo) {
    // In the first text the row with 12 is read as numbers parted by blanks, beside a row of bare
    // digits. In the second, three nodes take the first three characters of a line: "0 1" gives 0,
    // 0, 1 with the blank as 0, and "1;1" gives 1, 0, 1. Rows that have no line stay 0.
    const std::pair<std::string, Rows> rows[] = {
        {"4\n!nc !nl\n0110\n 1 0 12 3\n1;1\n", {{0, 1, 1, 0}, {1, 0, 12, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"3\n!NC\nann\n'bo lee'\ncy\n0 1 1\n1;1\n", {{0, 0, 1}, {1, 0, 1}, {0, 0, 0}}},
    };
    for (const auto& [text, cells] : rows) EXPECT_TRUE(has_cells(ReadKrackplot(text, "f.kp").network, cells)) << text;

    // Words after the node count are passed over, and the first label may share the line of the
    // switches. Labels come back in capitals.
    const KrackplotFile labelled = ReadKrackplot("2 nodes\n!nc ann\nbo\n01\n10", "f.kp");
    EXPECT_THAT(labelled.network.rdvn, ElementsAre("ANN", "BO"));
    EXPECT_EQ(labelled.coordinates.nr(), 0);

    // Without switches a node line is x, y and label, and a question mark is a missing coordinate.
    // 300 does not fit one digit, so this matrix is of the wide kind.
    const KrackplotFile placed = ReadKrackplot("2\n.5 -1 ann\n? 3 bo\n 1 300\n", "f.kp");
    EXPECT_TRUE(has_cells(placed.coordinates, {{0.5, -1}, {NA, 3}}));
    EXPECT_THAT(placed.coordinates.rdvn, ElementsAre("ANN", "BO"));
    EXPECT_TRUE(placed.wide_cells);
    EXPECT_TRUE(has_cells(placed.network, {{1, 300}, {0, 0}}));

    // With !nl alone the first pair of coordinates follows the switch on its own line, and the
    // network gets no labels at all.
    const KrackplotFile unnamed = ReadKrackplot("2\n!nl 1 2\n3 4\n11\n", "f.kp");
    EXPECT_TRUE(has_cells(unnamed.coordinates, {{1, 2}, {3, 4}}));
    EXPECT_EQ(unnamed.network.rdvn.n(), 0);
}

TEST(KrackplotReader, RefusesNamingTheFileAndLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"x\n", "File f.kp not a valid Krackplot file. Line 1: not a valid number: X"},
        {"2\n1 2 a\n1 b c\n", "Line 3: not a valid number: B"},
        {"0\n", "names no actors"},
        {"40000\n", "at most 32767"},
    };
    // The reader quotes the offending word in capitals, so the expected text has X and B although
    // the input has x and b.
    for (const auto& [text, message] : cases) {
        try {
            (void)ReadKrackplot(text, "f.kp");
            // Reached only if the reader accepts the text, which would otherwise pass unnoticed.
            ADD_FAILURE() << text;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(message));
        }
    }
}

TEST(GeodesicScaling, PlacesFewNodesOnAnAxisAndKeepsAnExactFit) {
    // Two tied nodes are one step apart and lie evenly about the origin, at -0.5 and 0.5. A single
    // node has no distance to fit and stays at 0.
    EXPECT_TRUE(has_cells(MdsCoordinatesFromNetwork(network(2, {{1, 2}})), {{-0.5, 0}, {0.5, 0}}));
    EXPECT_TRUE(has_cells(MdsCoordinatesFromNetwork(tsmat(1, 1)), {{0, 0}}));

    // The start places a path on a line, whose city-block distances are its geodesics.
    const tsmat path = MdsCoordinatesFromNetwork(network(4, {{1, 2}, {2, 3}, {3, 4}}));
    for (int i = 1; i <= 4; ++i) {
        for (int j = i + 1; j <= 4; ++j) {
            // Distances are compared and not positions, so a shifted or mirrored path would pass
            // too. Nodes 1 and 4 must be 3 apart.
            EXPECT_NEAR(std::abs(path(i, 1) - path(j, 1)) + std::abs(path(i, 2) - path(j, 2)), j - i, 1e-3);
        }
    }
}

class Krackplot : public CommandTest {};

TEST_F(Krackplot, WhatIsExportedImportsAgain) {
    write_dataset("net", {{0, 1, 0}, {3, 0, 0}, {0, 1, 0}}, {{"ann", "bo", "cy"}});
    write_dataset("attr", {{1, 2}, {3, 4}, {5, 6}}, {.columns = {"age", "rank"}});
    // Of the two attribute columns just the second is asked for, so the fields line names rank
    // without age. All ties are below 10 and whole, which lets them pass through one-digit cells
    // unchanged.
    EXPECT_THAT(play("command Krackplot2Click\nset InputNetFn = net\nset InputCoordFn = MDS\n"
                     "set NodeAtt = attr cols 2\nok")
                    .messages,
                ElementsAre());
    EXPECT_THAT(read_log("net.kp"), HasSubstr("fields =  rank\n"));

    const std::string log = play("command Krackplot1Click\nset InputFn = net.kp\nok").log();
    EXPECT_THAT(log, HasSubstr("3 actors in KrackPlot file net.kp"));
    EXPECT_TRUE(has_cells(read_dataset("net"), {{0, 1, 0}, {3, 0, 0}, {0, 1, 0}}));
    // The node lines carried a rank behind the label, and the import must not take it into the
    // label.
    EXPECT_THAT(read_dataset("net_Coords").rdvn, ElementsAre("ANN", "BO", "CY"));
}

TEST_F(Krackplot, TheLogNamesTheNodesWhoseLabelsWereCut) {
    const std::string a(300, 'a'), b(300, 'b');
    // Node 3 has 301 characters and differs from node 1 in the last one alone. After the cut both
    // labels are the same, and the import still keeps the two nodes.
    write_file("long.kp", "3\n!nc " + a + "\n\"" + b + "\"\n" + a + "c\n010\n001\n100\n");
    const Transcript seen = play("command Krackplot1Click\nset InputFn = long.kp\nok");
    EXPECT_THAT(seen.log(),
                HasSubstr("\nWARNING: Labels are kept to 255 characters; those of these nodes were cut: 1, 3\n"));
    // A label in quotes is never cut.
    EXPECT_THAT(read_dataset("long").rdvn,
                ElementsAre(std::string(255, 'A'), std::string(300, 'B'), std::string(255, 'A')));
}

TEST_F(Krackplot, BadInputsAreNamedAndChangeNoFile) {
    write_dataset("two", {{0, 1}, {1, 0}});
    write_dataset("wide", {{0, 1, 1}, {1, 0, 1}});
    write_dataset("line", {{1}, {2}});
    write_dataset("three", {{1, 1}, {2, 2}, {3, 3}});
    // Each entry spoils one input. The matrix named line has the right two rows but one column,
    // while three has both columns and a row too many.
    const std::pair<std::string, std::string> cases[] = {
        {"set InputNetFn = wide", "ERROR: matrix wide is not square!"},
        {"set InputNetFn = two\nset InputCoordFn = three", "are not the same size."},
        {"set InputNetFn = two\nset InputCoordFn = line", "need an x and a y column"},
        {"set InputNetFn = two\nset NodeAtt = two rows 1", "can only work with column attributes."},
        {"set InputNetFn = missing", "missing"},
    };
    for (const auto& [lines, message] : cases) {
        // The lines of the case come after the defaults, so a field set in both takes the value
        // from the case.
        EXPECT_THAT(play("command Krackplot2Click\nset InputCoordFn = NONE\nset NodeAtt =\n" + lines +
                         "\nset OutputFn = out.kp\nok")
                        .messages,
                    ElementsAre(HasSubstr(message)))
            << lines;
    }
    EXPECT_FALSE(file_exists("out.kp"));

    write_file("bad.kp", "2\n1 2 a\n1 b c\n01\n10\n");
    EXPECT_THAT(play("command Krackplot1Click\nset InputFn = bad.kp\nset OutputNetFn = two\nok").messages,
                ElementsAre(HasSubstr("bad.kp not a valid Krackplot file. Line 3")));
    EXPECT_TRUE(has_cells(read_dataset("two"), {{0, 1}, {1, 0}}));
}

}  // namespace
}  // namespace kovalt::test
