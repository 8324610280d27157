/*
 * Drives the DL export dialog by script and checks the text it writes, the log it shows and, in
 * many tests, what the DL import makes of that text. A test writes the dataset net, exports it to
 * net.txt through export_dl, and may then import that file as the dataset back. The dialog keeps
 * settings from one export to the next within a test, so a later call can depend on what an
 * earlier one set.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "formats/dl/dl_dataset.h"
#include "formats/dl/dl_texts.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DLExport : public CommandTest {
protected:
    Transcript export_dl(const std::string& options, const std::string& command = "DL2Click") {
        // The options come after InputFn because choosing a dataset makes the dialog propose a new
        // least tie, which would overwrite a pcutoff set earlier. For the same reason the last of
        // two settings of one field is the one that counts.
        return play(fmt::format("command {}\nset InputFn = net\n{}\nok\n", command, options));
    }
};

TEST_F(DLExport, AFullMatrixWithTheFirstSettings) {
    write_dataset("net", {{0, 1, 0}, {1, 0, 1}, {0, 1, 1}});
    const Transcript seen = export_dl("");
    EXPECT_THAT(seen.messages, ElementsAre());
    // A square matrix without labels gives the short form N=3 and no label sections.
    EXPECT_EQ(read_log("net.txt"), "DL\nN=3\nFORMAT = FULLMATRIX DIAGONAL PRESENT\nDATA:\n 0 1 0\n 1 0 1\n 0 1 1\n");
}

TEST_F(DLExport, TheHeaderGivesShapeTitleAndLabels) {
    write_stack("net", {{{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}}, {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 1}}},
                {.rows = {"Ann", "Bo"}, .matrices = {"work", "play"}, .title = "Two teams"});
    export_dl("set EmbedRows = Yes\nset EmbedCols = Yes");
    // Two rows by five columns need NR and NC in place of N. The row labels are repeated for each
    // matrix, while the matrix labels stand only in the header, as embedding them was not asked
    // for.
    EXPECT_EQ(read_log("net.txt"),
              "DL\nNR=2, NC=5 NM=2\nTITLE = \"Two teams\"\nFORMAT = FULLMATRIX DIAGONAL PRESENT\n"
              "ROW LABELS:\n\"Ann\"\n\"Bo\"\nROW LABELS EMBEDDED\nLEVEL LABELS:\n\"work\"\n\"play\"\nDATA:\n"
              "\"Ann\" 1 2 3 4 5\n\"Bo\" 0 0 0 0 0\n\"Ann\" 1 1 1 1 1\n\"Bo\" 0 0 0 0 1\n");
    // The dataset has no column labels to embed, and the dialog remembers that.
    EXPECT_THAT(play("command DL2Click\nget EmbedCols\nget EmbedRows").values, ElementsAre("NO", "YES"));
}

TEST_F(DLExport, ListsKeepCellsAtTheLeastTieAndNoMissingCellInANodeList) {
    write_dataset("net", {{0, 0.5, NA}, {2, 0, 0.25}, {0, 1, 0}}, {{"a", "b", "c"}});
    // Above 1 the least tie would be 1, but it stays at the least positive cell, so that no tie is lost.
    EXPECT_THAT(play("command DL2Click\nget pcutoff\nset InputFn = net\nget pcutoff").values,
                ElementsAre("0.0001", "0.25"));
    export_dl("set MatrixFormat = NODELIST1\nset EmbedRows = Yes\nset DecPlaces = 2\nset pcutoff = 0.0001");
    // A node list names only who is tied to whom. Row a lists b alone, because its tie to c is
    // missing and the format has no mark for that. EmbedRows is the only embedding set here, yet
    // the column labels are announced as embedded too.
    EXPECT_EQ(read_log("net.txt"),
              "DL\nN=3\nFORMAT = NODELIST1 DIAGONAL PRESENT\nROW LABELS:\n\"a\"\n\"b\"\n\"c\"\nROW LABELS EMBEDDED\n"
              "COLUMN LABELS:\n\"a\"\n\"b\"\n\"c\"\nCOLUMN LABELS EMBEDDED\nDATA:\n"
              " \"a\"  \"b\"\n \"b\"  \"a\"  \"c\"\n \"c\"  \"b\"\n!\n");
    const Transcript seen = export_dl(
        "set MatrixFormat = EDGELIST2\nset pcutoff = 0.5\nset DecPlaces = 1\nset EmbedRows = No", "Raw2Click");
    // The tie of exactly 0.5 stays, as the minimum itself is still a tie, and 0.25 goes. An edge
    // list has room for a value, so the missing cell is written with a question mark. This command
    // writes the data without a header.
    EXPECT_EQ(read_log("net.txt"), "   1   2 0.5\n   1   3 ?\n   2   1 2.0\n   3   2 1.0\n!\n");
    EXPECT_THAT(seen.log(), HasSubstr("\n1 tie below the minimum 0.5 was left out.\n"));
}

TEST_F(DLExport, ACountOfTheTiesBelowATypedMinimumGoesToALog) {
    // Below 1 lie -2, 0.5 and 0.75 in the first matrix and 0.25 in the second, which makes 4.
    // Zeros and the missing cell are not counted, nor is the 1 that equals the minimum.
    write_stack("net", {{{0, 3, -2}, {0.5, 0, 1}, {NA, 0.75, 0}}, {{0.25, 0, 0}, {0, 0, 0}, {0, 0, 0}}});
    const auto left_out = [&](const std::string& options) {
        const Transcript seen = export_dl("set pcutoff = 1\n" + options);
        return seen.logs.empty() ? std::string("none") : seen.log();
    };
    // Every layout that lists ties, over every matrix; an undirected list only over the half it writes.
    EXPECT_THAT(left_out("set MatrixFormat = EDGELIST1"), HasSubstr("\n4 ties below the minimum 1 were left out.\n"));
    EXPECT_THAT(left_out("set MatrixFormat = NODELIST1B"), HasSubstr("\n4 ties below the minimum 1 were left out."));
    // The half written is the lower one, with 0.5 and 0.75. The -2 lies above the diagonal, and
    // the 0.25 of the second matrix lies on it, which Absent leaves out.
    EXPECT_THAT(left_out("set MatrixFormat = EDGELIST1\nset model = Undirected\nset Diagonal = Absent"),
                HasSubstr("\n2 ties below the minimum 1 were left out."));
    // A full matrix writes its cells whatever their size, so the minimum leaves nothing out.
    EXPECT_EQ(left_out("set MatrixFormat = FULLMATRIX"), "none");
    // The second pcutoff replaces the 1 set by the lambda. At -2, the least value in the data, no
    // tie is below the minimum.
    EXPECT_EQ(left_out("set MatrixFormat = EDGELIST2\nset pcutoff = -2"), "none");
}

TEST_F(DLExport, HalvesAndCountedListsEmbedNothing) {
    write_dataset("net", {{0, 1}, {1, 0}}, {{"a", "b"}});
    export_dl("set MatrixFormat = LOWERHALF\nset EmbedRows = Yes\nset EmbedCols = Yes\nset Diagonal = Absent");
    // Without its diagonal, the lower half of a 2 by 2 matrix is a single value. A label per line
    // would not fit that layout, so the labels go to the header although embedding was asked for.
    EXPECT_EQ(read_log("net.txt"),
              "DL\nN=2\nFORMAT = LOWERHALF DIAGONAL ABSENT\nROW LABELS:\n\"a\"\n\"b\"\nCOLUMN LABELS:\n\"a\"\n\"b\"\n"
              "DATA:\n 1\n");
}

TEST_F(DLExport, WhatIsExportedImportsAgain) {
    const Rows first = {{0, 1.5, 0}, {0.25, 0, 2}, {0, 3, 1}};
    write_stack("net", {first, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
                {.rows = {"Ann", "Bo Li", "Cy"}, .matrices = {"work", "play"}});
    for (const std::string format :
         {"FULLMATRIX", "NODELIST1", "NODELIST1B", "NODELIST2", "EDGELIST1", "EDGELIST2", "UPPERHALF"}) {
        for (const std::string embed : {"No", "Yes"}) {
            SCOPED_TRACE(format + " " + embed);
            export_dl(
                fmt::format("set MatrixFormat = {0}\nset EmbedRows = {1}\nset EmbedCols = {1}\nset EmbedMats = "
                            "{1}\nset pcutoff = 0.0001",
                            format, embed));
            tdldataset in;
            // The header has to be loaded first, since it tells loaddata the shape and format of
            // what follows.
            in.loadhdr("net.txt");
            const DLData data = in.loaddata();
            const std::vector<Rows> cells = cells_of(data);
            ASSERT_EQ(cells.size(), 2u);
            if (format == "UPPERHALF") {
                // Only the first row lies wholly in the upper half. Below the diagonal the import
                // mirrors the upper values, so the 0.25 in row 2 comes back as 1.5.
                EXPECT_EQ(cells[0][0], (std::vector<double>{0, 1.5, 0}));
            } else if (format.starts_with("NODE")) {
                // Node lists carry no values, so a tie of any size comes back as 1.
                EXPECT_EQ(cells[0], (Rows{{0, 1, 0}, {1, 0, 1}, {0, 1, 1}}));
            } else {
                EXPECT_EQ(cells[0], first);
            }
            EXPECT_EQ(texts_of(data.description.rdvn), (Texts{"Ann", "Bo Li", "Cy"}));
        }
    }
}

// Labels that a quote, a separator, a closing mark or a letter beyond Latin-1 could break or merge.
const Texts awkward = {
    " Ann  Lee ", "Smith, J.", "The \"Boss\"", "\"quoted\"", "O'Brien", "'single'", "\u201Ccurly\u201D", "a=b (c); d",
    "!bang",      "#hash",     ";semi",        "Žnidaršič",  "Divača",  "Андреј",   "焹焓燝牕犫獨",      "\"\""};

TEST_F(DLExport, AwkwardLabelsValuesBelowOneAndMissingCellsComeBackFromTheImport) {
    const int n = std::ssize(awkward);
    std::vector<Rows> stack(2, Rows(n, std::vector<double>(n, 0)));
    for (int i = 0; i < n; ++i) {
        // Each row and each column gets a tie, so a list has to write all 16 labels on both sides.
        // The values run from 0.25 to 15.25, and row 16 wraps round to column 1.
        stack[0][i][(i + 1) % n] = 0.25 + i;
        stack[1][i][(i + 3) % n] = i % 4 == 0 ? NA : 0.5;
    }
    // This value needs all four of the decimals set below, and as the least positive cell it
    // becomes the proposed minimum. Like the other values it is exact in binary, so the stacks can
    // be compared for equality.
    stack[0][2][2] = 0.0625;
    const Texts levels = {"wave \"one\", 2024", "Вал два"};
    write_stack("net", stack, {.rows = awkward, .columns = awkward, .matrices = levels});
    // Without blanks between fields the values of a full matrix touch, but labels and the values of a list do not.
    for (const auto& [format, space] : {std::pair("FULLMATRIX", "Yes"), {"EDGELIST1", "Yes"}, {"EDGELIST2", "No"}}) {
        {
            SCOPED_TRACE(fmt::format("{}, space {}", format, space));
            export_dl(
                fmt::format("set MatrixFormat = {}\nset Space = {}\nset EmbedRows = Yes\nset EmbedCols = Yes\n"
                            "set EmbedMats = Yes\nset DecPlaces = 4",
                            format, space));
            // The least tie that the dialog proposes keeps the ties below 1.
            const Transcript seen = play("command DL1Click\nset InputFn = net.txt\nset OutputFn = back\nok");
            EXPECT_THAT(seen.messages, ElementsAre());
            const tsmat back = read_dataset("back");
            EXPECT_EQ(texts_of(back.rdvn), awkward);
            EXPECT_EQ(texts_of(back.cdvn), awkward);
            EXPECT_EQ(texts_of(back.mdvn), levels);
            EXPECT_EQ(read_stack("back"), stack);
        }
    }
}

// A weighted network whose small ties the decimals of its larger ones would write as 0.
const Rows small_ties = {{0, 0.00002, 0.5, 0, 0.0004},
                         {1, 0, 0.00002, 2, 0},
                         {0.0004, 0.3, 0, 0.001, 0.00002},
                         {0, 0, 1.5, 0, 0.0004},
                         {0.25, 1e-30, 0, 0.0001, 0}};

TEST_F(DLExport, AtAutomaticDecimalsNoTieReadsBackAsZero) {
    write_dataset("net", small_ties, {{"a", "b", "c", "d", "e"}});
    // The expected cells are read from the stored dataset, not taken from small_ties: 0.00002 and
    // its like are rounded when stored, and would not equal the doubles above.
    const Rows kept = read_stack("net")[0];
    // A half reads back as a symmetric matrix.
    const auto half = [&](bool lower) {
        Rows cells = kept;
        for (int i = 0; i < 5; ++i) {
            // For the lower half, cell (0, 1) takes its value from (1, 0), which is 1; for the
            // upper half, (1, 0) takes the 0.00002 at (0, 1).
            for (int j = 0; j < 5; ++j)
                cells[i][j] = lower ? kept[std::max(i, j)][std::min(i, j)] : kept[std::min(i, j)][std::max(i, j)];
        }
        return cells;
    };
    for (const int program_decimals : {-3, 3}) {
        settings.Decimals = program_decimals;
        for (const std::string format : {"FULLMATRIX", "LOWERHALF", "UPPERHALF", "EDGELIST1", "EDGELIST2"}) {
            SCOPED_TRACE(fmt::format("{}, Decimals {}", format, program_decimals));
            // The dialog proposes the least positive cell as the least tie.
            const Transcript seen = export_dl("set MatrixFormat = " + format);
            // The proposed minimum is 1e-30, the least positive cell, so no tie is left out; a log
            // here would mean that one was dropped or written as 0.
            EXPECT_TRUE(seen.logs.empty()) << seen;
            play("command DL1Click\nset InputFn = net.txt\nset OutputFn = back\nok");
            EXPECT_EQ(read_stack("back")[0], format == "LOWERHALF"   ? half(true)
                                             : format == "UPPERHALF" ? half(false)
                                                                     : kept);
        }
    }
    // A cell that the decimals keep is written as before; one that they would not takes the decimals it needs.
    settings.Decimals = -3;
    export_dl("set MatrixFormat = EDGELIST2");
    // Three decimals give 0.500 for the second tie, but would turn 0.00002 and 0.0004 into 0.000.
    // Those two get five and four decimals instead.
    EXPECT_THAT(read_log("net.txt"), HasSubstr("\n 1 2 0.00002\n 1 3 0.500\n 1 5 0.0004\n"));
    write_dataset("net", {{0, -0.00002}, {0.5, 0}});
    export_dl("set MatrixFormat = UPPERHALF\nset Diagonal = Absent");
    // Small negative ties are kept in the same way. The 0.5 lies below the diagonal and is not
    // part of this half.
    EXPECT_THAT(read_log("net.txt"), HasSubstr("DATA:\n -0.00002\n"));
}

TEST_F(DLExport, TypedDecimalsMayWriteTiesAsZeroAndTheLogCountsThem) {
    write_dataset("net", small_ties);
    const auto exported = [&](const std::string& options) {
        const Transcript seen = export_dl("set DecPlaces = 3\n" + options);
        return seen.logs.empty() ? std::string("none") : seen.log();
    };
    // The eight are three cells of 0.00002, three of 0.0004, the 0.0001 and the 1e-30. The 0.001
    // just survives three decimals.
    EXPECT_THAT(exported("set MatrixFormat = EDGELIST1"),
                HasSubstr("\n8 ties were written as 0 with 3 decimal places.\n"));
    EXPECT_THAT(read_log("net.txt"), HasSubstr("\n     1     2 0.000\n"));
    EXPECT_THAT(exported("set MatrixFormat = FULLMATRIX"),
                HasSubstr("\n8 ties were written as 0 with 3 decimal places."));
    // Below the diagonal only 0.0004, 1e-30 and 0.0001 round to 0.
    EXPECT_THAT(exported("set MatrixFormat = LOWERHALF\nset Diagonal = Absent"),
                HasSubstr("\n3 ties were written as 0 with 3 decimal places."));
    // Both counts, when a typed minimum leaves ties out too.
    const std::string both = exported("set MatrixFormat = EDGELIST2\nset pcutoff = 0.0003");
    // A tie is counted once: the five below 0.0003 are left out and so cannot also be written as
    // 0, which leaves the three of 0.0004 for the second line.
    EXPECT_THAT(both, HasSubstr("\n5 ties below the minimum 0.0003 were left out.\n"
                                "3 ties were written as 0 with 3 decimal places.\n"));
    // A node list writes no values, so the decimals cannot turn a tie into 0.
    EXPECT_EQ(exported("set MatrixFormat = NODELIST1"), "none");
    // Five decimals are enough for 0.00002, and only the 1e-30 is still lost.
    EXPECT_THAT(exported("set MatrixFormat = EDGELIST1\nset DecPlaces = 5"),
                HasSubstr("\n1 tie was written as 0 with 5 decimal places.\n"));
}

TEST_F(DLExport, ANodeWhoseLabelCannotNameItInAListIsWrittenUnderItsNumber) {
    // No label, the label of an earlier node, and a label that is another node's number.
    const Texts labels = {"", "b", "", "b", "3"};
    Rows cells(5, std::vector<double>(5, 0));
    // Two rings of ties give each node ties in its row and its column, so no node can be missing
    // from a list.
    for (int i = 0; i < 5; ++i) cells[i][(i + 1) % 5] = cells[(i + 2) % 5][i] = 1;
    write_dataset("net", cells, {labels});
    for (const std::string format : {"NODELIST1", "EDGELIST1", "NODELIST2", "EDGELIST2"}) {
        SCOPED_TRACE(format);
        const Transcript seen =
            export_dl("set MatrixFormat = " + format + "\nset EmbedRows = Yes\nset EmbedCols = Yes");
        const std::string node = format.ends_with('1') ? "Node" : "Row";
        // Node 3 cannot simply become "3", because that is the label of node 5 and the import
        // would merge the two; the added mark keeps them apart. Node 2 keeps "b" as the first to
        // have it.
        EXPECT_THAT(seen.log(),
                    HasSubstr(fmt::format("\n{0} 1 has no label and was written as \"1\".\n"
                                          "{0} 3 has no label and was written as \"3'\".\n"
                                          "{0} 4 has the label \"b\" of an earlier one and was written as \"4\".\n",
                                          node)));
        // Formats ending in 1 have a single set of nodes and report a name once. Those ending in 2
        // name rows and columns apart, so the log speaks of columns as well.
        EXPECT_EQ(seen.log().find("Column") == std::string::npos, format.ends_with('1'));
        const Transcript back = play("command DL1Click\nset InputFn = net.txt\nset OutputFn = back\nok");
        EXPECT_THAT(back.messages, ElementsAre());
        EXPECT_EQ(read_stack("back")[0], cells);
        EXPECT_EQ(texts_of(read_dataset("back").rdvn), (Texts{"1", "b", "3'", "4", "3"}));
    }
    // Without embedded labels the ids are numbers, and nothing needs saying.
    EXPECT_TRUE(export_dl("set MatrixFormat = EDGELIST1\nset EmbedRows = No\nset EmbedCols = No").logs.empty());
}

TEST_F(DLExport, ALabelWithLineBreaksIsWrittenOnOneLineAndTheLogNamesIt) {
    // Heading cells of a spreadsheet with each kind of line break, and a label that the blanks make an earlier one's.
    const Texts labels = {"Ann\nSmith", "Bob\rJones", "Cy\r\nDee", "Ann Smith", "Eve\n\nAdams"};
    std::vector<Rows> stack(2, Rows(5, std::vector<double>(5, 0)));
    for (int i = 0; i < 5; ++i) {
        // Unequal values show whether a tie came back to its own cell, even if two labels were
        // mixed up.
        stack[0][i][(i + 1) % 5] = i + 1;
        stack[0][i][(i + 3) % 5] = i + 10;
        stack[1][(i + 2) % 5][i] = 1;
    }
    write_stack("net", stack, {.rows = labels, .matrices = {"wave\r\none", "wave two"}});
    // A carriage return followed by a line feed counts as one break and gives one blank, as in Cy
    // Dee, while two line feeds give two blanks, as in Eve  Adams. Node 4 had no break and is not
    // mentioned.
    const std::string flattened =
        "The label \"Ann Smith\" of node 1 held a line break, written as a blank.\n"
        "The label \"Bob Jones\" of node 2 held a line break, written as a blank.\n"
        "The label \"Cy Dee\" of node 3 held a line break, written as a blank.\n"
        "The label \"Eve  Adams\" of node 5 held 2 line breaks, written as blanks.\n"
        "The label \"wave one\" of matrix 1 held a line break, written as a blank.\n";
    for (const std::string format : {"FULLMATRIX", "NODELIST1", "NODELIST2", "EDGELIST1", "EDGELIST2"}) {
        SCOPED_TRACE(format);
        const Transcript seen = export_dl(fmt::format(
            "set MatrixFormat = {}\nset EmbedRows = Yes\nset EmbedCols = Yes\nset EmbedMats = Yes", format));
        const bool list = format != "FULLMATRIX";
        // A list names node 4 by its number, since node 1 now has its label.
        const std::string renamed = !list                   ? ""
                                    : format.ends_with('1') ? "Node 4 has the label \"Ann Smith\" of an earlier one "
                                                              "and was written as \"4\".\n"
                                                            : "Row 4 has the label \"Ann Smith\" of an earlier one and "
                                                              "was written as \"4\".\nColumn 4 has the label \"Ann "
                                                              "Smith\" of an earlier one and was written as \"4\".\n";
        EXPECT_THAT(seen.log(), HasSubstr("\n" + flattened + renamed));

        const Transcript back = play("command DL1Click\nset InputFn = net.txt\nset OutputFn = back\nok");
        EXPECT_THAT(back.messages, ElementsAre());
        // In a full matrix the position tells nodes apart, so Ann Smith may stand twice. In a list
        // the label alone identifies a node, so node 4 has to come back as 4.
        const Texts names = {"Ann Smith", "Bob Jones", "Cy Dee", list ? "4" : "Ann Smith", "Eve  Adams"};
        const tsmat read_back = read_dataset("back");
        EXPECT_EQ(texts_of(read_back.rdvn), names);
        EXPECT_EQ(texts_of(read_back.cdvn), names);
        EXPECT_EQ(texts_of(read_back.mdvn), (Texts{"wave one", "wave two"}));
        std::vector<Rows> ties = stack;
        if (format.starts_with("NODE")) {
            for (Rows& rows : ties) {
                for (auto& row : rows) {
                    // The expected values shrink to 1 and 0 for node lists, which say only that a
                    // tie exists.
                    for (double& x : row) x = x != 0 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(read_stack("back"), ties);
    }
    // Without a header, only the labels that the data lines embed are written.
    EXPECT_TRUE(export_dl("set MatrixFormat = EDGELIST1\nset EmbedRows = No\nset EmbedCols = No\nset EmbedMats = No",
                          "Raw2Click")
                    .logs.empty());
    // The matrix label now stands in the data itself, so its line break matters even without a
    // header.
    EXPECT_THAT(export_dl("set EmbedMats = Yes", "Raw2Click").log(),
                HasSubstr("\nThe label \"wave one\" of matrix 1 held a line break, written as a blank.\n"));
    EXPECT_THAT(read_log("net.txt"), testing::StartsWith("\"wave one\"\n"));
}

TEST_F(DLExport, ATitleWithLineBreaksIsWrittenOnOneLineAndImportsBackWhole) {
    struct Case {
        std::string title, typed, written, logged;
    };
    // A header made elsewhere, and one whose title the header browser's Title box was given in two lines.
    const Case cases[] = {
        {"Spring\r\nterm\nwave 2", "", "Spring term wave 2", "held 2 line breaks, written as blanks."},
        {"Old", "Spring|term", "Spring term", "held a line break, written as a blank."},
    };
    for (const auto& [title, typed, written, logged] : cases) {
        SCOPED_TRACE(written);
        write_dataset("net", {{0, 1}, {1, 0}}, {.title = title});
        // Only the second case goes through the header browser. The bar in its typed text stands
        // for the line break in the Title box, and the title Old is replaced before the export.
        if (!typed.empty()) {
            const Transcript edited = play(
                "command Describedatasetheader1Click\nchoose net.##h\nclick OpenBtn\n"
                "set Title = " +
                typed + "\nclick SaveBtn");
            ASSERT_THAT(edited.messages, ElementsAre());
        }
        const Transcript seen = export_dl("");
        EXPECT_THAT(seen.messages, ElementsAre());
        // The log counts breaks, not characters: the first title holds a carriage return with line
        // feed and a lone line feed, which makes 2.
        EXPECT_THAT(seen.log(), HasSubstr("\nThe title \"" + written + "\" " + logged + "\n"));
        EXPECT_THAT(read_log("net.txt"), HasSubstr("\nTITLE = \"" + written + "\"\nFORMAT"));

        const Transcript back = play("command DL1Click\nset InputFn = net.txt\nset OutputFn = back\nok");
        EXPECT_THAT(back.messages, ElementsAre());
        EXPECT_EQ(read_dataset("back").title, written);
        EXPECT_EQ(read_stack("back"), (std::vector<Rows>{{{0, 1}, {1, 0}}}));
    }
}

TEST_F(DLExport, RefusedSettingsBringTheDialogBackAndWriteNothing) {
    write_dataset("net", {{0, 1}, {1, 0}});
    // The command is given once. After each refusal the script goes on in the same dialog, so the
    // fields set before, such as InputFn, still hold and only the wrong one needs changing.
    const Transcript seen = play(
        "command DL2Click\nset InputFn = net\nset MatrixFormat = PARTITION\nok\n"
        "set MatrixFormat = FULLMATRIX\nset DecPlaces = two\nok\nset InputFn = absent\nset DecPlaces = 1\nok\n");
    // This has to be an ASSERT, because the lines below index the three messages.
    ASSERT_EQ(seen.messages.size(), 3u) << seen;
    EXPECT_EQ(seen.messages[0], "Selected matrix format not yet implemented.");
    EXPECT_THAT(seen.messages[1], HasSubstr("two"));
    EXPECT_THAT(seen.messages[2], HasSubstr("absent"));
    EXPECT_FALSE(file_exists("net.txt") || file_exists("absent.txt") || file_exists("Exported"));
}

TEST_F(DLExport, DataWithSomeFractionsTakeTheDecimalsSettingAndLeaveMissingValuesShownAsNA) {
    write_dataset("net", {{0, 0.125}, {NA, 2}});
    export_dl("");
    EXPECT_THAT(read_log("net.txt"), HasSubstr("DATA:\n 0E+00 1.25E-01\n ? 2E+00\n"));
    export_dl("set DecPlaces = 3\nset FieldWidth = 6");
    // Each field is a blank followed by six places, filled from the right: 0.125 gets one more
    // blank in front, and the question mark five.
    EXPECT_THAT(read_log("net.txt"), HasSubstr("DATA:\n  0.000  0.125\n      ?  2.000\n"));
    // The file marks a missing cell with a question mark. That must not change the program-wide
    // text for missing values, which would alter what is shown after the export.
    EXPECT_EQ(settings.missing_text, "NA");
}

}  // namespace
}  // namespace kovalt::test
