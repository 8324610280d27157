/*
 * Tests raw matrix text at three depths: splitting a line into fields, reading matrices out of a
 * text under a given layout, and the import and export commands run by script. One test reads its
 * own exports back, so that both sides must agree on padding, quoting and the corner cell. The
 * export form keeps its settings between runs of one test, so a later script there can depend on
 * an earlier one.
 */
#include "driver/command_test.h"
#include "formats/exchange/raw/raw_matrix_text.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using RawLines = Sandbox;

TEST_F(RawLines, BlanksAlignColumnsAndCommasStillMarkEmptyFields) {
    const std::vector<std::string> all{",", " ", "\t", ";"};
    EXPECT_THAT(split_raw_line("  1   0  1  ", all), ElementsAre("1", "0", "1"));
    // The blank before the first comma is part of that separator, so the one empty field lies
    // between the two commas.
    EXPECT_THAT(split_raw_line("1 ,, 2 , \"a b\"", all), ElementsAre("1", "", "2", "a b"));
    // Where blanks do not separate, they are trimmed at the ends of a field and kept inside it.
    EXPECT_THAT(split_raw_line(" 1  2 ", {","}), ElementsAre("1  2"));
    EXPECT_THAT(split_raw_line("1,2,", {","}), ElementsAre("1", "2", ""));
    // Quotes protect the blanks inside them, and a doubled quote stands for one.
    EXPECT_THAT(split_raw_line("  Ann Lee ,  \" B  \"\"b\"\" \"  ,, 2", {","}),
                ElementsAre("Ann Lee", " B  \"b\" ", "", "2"));
    EXPECT_THAT(split_raw_line("\"a  \"\"b  c\" d", all), ElementsAre("a  \"b  c", "d"));
}

TEST_F(RawLines, ACornerCellAboveTheRowLabelsIsPassedOver) {
    const RawMatrixLayout layout{
        .rows = 2, .columns = 2, .separators = {","}, .column_labels = true, .row_labels = true};
    // The heading has three fields for two columns, so the first is taken as the corner; it is
    // empty here and must not become a column label.
    const RawMatrixRead read = read_raw_matrices("\"\",\"Ann Lee\",Bo\n \"Ann Lee\" , 1,0.5\n  Bo,0.25, NA\n", layout);
    EXPECT_EQ(texts_of(read.data.cdvn), (Texts{"Ann Lee", "Bo"}));
    EXPECT_EQ(texts_of(read.data.rdvn), (Texts{"Ann Lee", "Bo"}));
    EXPECT_TRUE(has_cells(read.data.level(1), {{1, 0.5}, {0.25, NA}}));
    // Without row labels, or with as many fields as columns, the first field is a label.
    EXPECT_EQ(texts_of(read_raw_matrices("a,b\n1,2\n", {.rows = 1, .columns = 2, .column_labels = true}).data.cdvn),
              (Texts{"a", "b"}));
    RawMatrixLayout one_row = layout;
    one_row.rows = 1;
    EXPECT_EQ(texts_of(read_raw_matrices("a,b\nx,1,2\n", one_row).data.cdvn), (Texts{"a", "b"}));
}

TEST_F(RawLines, LabelsAndShortFiles) {
    // The ? is unreadable as a number and becomes NA; that is no shortfall, since the field is
    // there.
    const RawMatrixRead read = read_raw_matrices(
        "  a b\nx 1 2\ny 3 ?\n",
        {.rows = 2, .columns = 2, .separators = {",", " "}, .column_labels = true, .row_labels = true});
    EXPECT_FALSE(read.shortfall);
    EXPECT_TRUE(has_cells(read.data.level(1), {{1, 2}, {3, NA}}));
    EXPECT_EQ(texts_of(read.data.cdvn), (Texts{"a", "b"}));
    EXPECT_EQ(texts_of(read.data.rdvn), (Texts{"x", "y"}));

    const RawMatrixRead one = read_raw_matrices("1 2\n3\n", {.rows = 3, .columns = 2, .separators = {" "}});
    ASSERT_TRUE(one.shortfall);
    EXPECT_EQ(one.shortfall->found, 1);
    EXPECT_EQ(one.shortfall->expected, 4);
    // These are the two rows that the text began, out of the three asked for; the field it never
    // gave is 0, not NA.
    EXPECT_TRUE(has_cells(one.data.level(1), {{1, 2}, {3, 0}}));

    const RawMatrixRead two = read_raw_matrices(
        "m1 1 2\nm1 3 4\nm2 5\n", {.rows = 2, .columns = 2, .matrices = 2, .separators = {" "}, .matrix_labels = true});
    ASSERT_TRUE(two.shortfall);
    // Matrix m2 has a single line, yet the stack keeps the two rows that m1 fills.
    EXPECT_EQ(two.data.nr(), 2);
    EXPECT_TRUE(has_cells(two.data.level(2), {{5, 0}, {0, 0}}));
    // 2^20 by 2^20 is about 10^12 cells; such a size must end in an Error, not in a failed
    // allocation.
    EXPECT_THROW(read_raw_matrices("", {.rows = 1 << 20, .columns = 1 << 20}), Error);
}

class RawCommands : public CommandTest {};

TEST_F(RawCommands, TheReaderProposesASizeAndReportsWhatItRead) {
    write_file("m.txt", "1 2 3\n4  5  6\n7 x 9\n");
    // The two gets come after the file is named and before a size is set, so they return what the
    // form worked out from the text.
    const Transcript seen = play("command Newrawmatrixreader1Click\nset InputFn = m.txt\nget Rows\nget Cols\nok");
    EXPECT_THAT(seen.values, ElementsAre("3", "3"));
    EXPECT_TRUE(has_cells(read_dataset("m"), {{1, 2, 3}, {4, 5, 6}, {7, NA, 9}}));
    EXPECT_THAT(seen.log(), HasSubstr("Matrices:"));
    EXPECT_THAT(play("command Newrawmatrixreader1Click\nset InputFn = none.txt\nok").messages,
                ElementsAre("Input file does not exist."));
}

TEST_F(RawCommands, TheExportFormatsNumbersLabelsAndSeparators) {
    write_stack("net", {{{1, 0.5}, {NA, -2}}, {{0, 0}, {0, 1}}}, {.rows = {"A", "B\"c"}});
    play("command Rawmatrixnew1Click\nset InputFn = net\nok");
    // By default numbers are eight wide with three decimals, labels are written bare, and the
    // matrices follow one another without a line between them.
    EXPECT_EQ(read_log("net.txt"),
              "A,B\"c\n   1.000,   0.500\n      NA,  -2.000\n   0.000,   0.000\n   0.000,   1.000\n");
    play(
        "command Rawmatrixnew1Click\nset InputFn = net\nset fwVariable = on\nset DecimalPlaces = 1\n"
        "set RowLabels = on\nset EncloseLabels = on\nset maOtherValue = --\nok");
    // Row labels are padded to the longest as written: B"c becomes "B""c", six characters, so "A"
    // gets three blanks and the corner word Node two.
    EXPECT_EQ(read_log("net.txt"),
              "  Node \"A\" \"B\"\"c\"\n   \"A\" 1.0 0.5\n\"B\"\"c\" NA -2.0\n--\n   \"A\" 0.0 0.0\n\"B\"\"c\" 0.0 "
              "1.0\n--\n");
    // A negative width aligns to the left within its absolute value: 1.0 and two blanks for -5.
    // The single decimal was set in the run before and still holds.
    play(
        "command Rawmatrixnew1Click\nset InputFn = net\nset FixedWidthValue = -5\nset nuOtherValue = ;\n"
        "set ColumnLabels = off\nset RowLabels = off\nset maNothing = on\nset AppendEol = off\nok");
    EXPECT_THAT(read_log("net.txt"), testing::StartsWith("1.0  ;0.5  \nNA   ;-2.0 \n"));
}

// The export pads numbers and row labels and heads the row labels with a corner cell; quoted labels keep their blanks
// where blanks separate too.
TEST_F(RawCommands, WhatTheExportWritesWithCommasReadsBackWhole) {
    const Texts labels{"Ann Lee", "Žnidaršič", "Андреј", "焹焓燝", "Bo"};
    const Rows cells{
        {0, 0.25, 1, NA, 0}, {0.5, 0, 0.125, 0, 2}, {0, 0, 0, 0.75, 0}, {1, 0, 0, 0, 0.001}, {NA, 3.5, 0, 0, 0}};
    write_dataset("net", cells, {.rows = labels});
    // Unquoted labels are read with the comma as the sole separator, since the blank in Ann Lee
    // would split it otherwise; quoted ones must survive all four separators.
    for (const auto& [quoted, separators] : {std::pair{"off", "Comma"}, {"on", "Comma|Space|Tab|Semicolon"}}) {
        play(fmt::format(
            "command Rawmatrixnew1Click\nset InputFn = net\nset RowLabels = on\nset EncloseLabels = {}\nok", quoted));
        play(
            fmt::format("command Newrawmatrixreader1Click\nset InputFn = net.txt\nset OutputFn = back\nset Rows = 5\n"
                        "set Separators = {}\nset labels = Columns|Rows\nok",
                        separators));
        const tsmat back = read_dataset("back");
        EXPECT_TRUE(has_cells(back, cells)) << quoted;
        EXPECT_EQ(texts_of(back.rdvn), labels) << quoted;
        EXPECT_EQ(texts_of(back.cdvn), labels) << quoted;
    }
}

TEST_F(RawCommands, TheReaderRefusesSizesBelowOneAndTextsWithoutNumbers) {
    write_file("m.txt", "1 2\n3 4\n");
    write_file("words.txt", "hello world\nno numbers\n");
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"m.txt", "-5", "must be at least 1"},
        {"m.txt", "", "No rows specified."},
        {"words.txt", "2", "No number was found"},
    };
    for (const auto& [file, size, complaint] : cases) {
        const Transcript seen = play(fmt::format(
            "command Newrawmatrixreader1Click\nset InputFn = {}\nset OutputFn = out\nset Rows = {}\nok", file, size));
        EXPECT_THAT(seen.log(), HasSubstr(complaint)) << file << size;
        EXPECT_THAT(seen.log(), HasSubstr("ERROR:")) << file << size;
        EXPECT_FALSE(DatasetExists("out")) << file << size;
    }
}

TEST_F(RawCommands, TheReaderNamesTheLabelsThatTheDatasetCuts) {
    // 16388 is five more than a label may hold. The cut concerns the label alone: the value 1
    // still reaches the dataset.
    write_file("long.txt", fmt::format("{} 1\nb 2\n", std::string(16388, 'x')));
    const Transcript seen = play(
        "command Newrawmatrixreader1Click\nset InputFn = long.txt\nset Rows = 2\nset Cols = 1\nset labels = Rows\nok");
    EXPECT_THAT(seen.log(), HasSubstr("WARNING: The dataset holds labels of at most 16383 characters, so it keeps "
                                      "these cut:\n    Row label " +
                                      std::string(40, 'x') + "... (16388 characters)\n\n"));
    EXPECT_TRUE(has_cells(read_dataset("long"), {{1}, {2}}));
}

TEST_F(RawCommands, TheExportRefusesBadWidthsAndUnreadableDatasetsBeforeTouchingTheFile) {
    // This text shows whether a refused export opened the file for writing, which would have
    // replaced it.
    write_file("net.txt", "kept");
    write_dataset("net", {{1}});
    EXPECT_THAT(play("command Rawmatrixnew1Click\nset InputFn = net\nset FixedWidthValue = 8x\nok").messages,
                ElementsAre(HasSubstr("8x")));
    EXPECT_THAT(play("command Rawmatrixnew1Click\nset InputFn = net\nset DecimalPlaces = -2\nok").messages,
                ElementsAre(HasSubstr("negative")));
    // Width and decimals are set to valid values again, so that the missing dataset is what
    // remains to complain of, not the 8x and -2 of the runs before.
    EXPECT_THAT(play("command Rawmatrixnew1Click\nset InputFn = gone\nset DecimalPlaces = 3\nset FixedWidthValue = "
                     "8\nset OutputFn = net.txt\nok")
                    .messages,
                ElementsAre(HasSubstr("Unable to load gone")));
    EXPECT_EQ(read_log("net.txt"), "kept");
}

}  // namespace
}  // namespace kovalt::test
