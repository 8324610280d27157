/*
 * Writes small matrices in the DL layouts and compares the text character by character, then sends
 * two matrices through a file and back. The layout tests print into a string, whereas the header
 * and round-trip tests go through a dataset object, which saves the header before the matrices and
 * must be closed before the file is read.
 */
#include "formats/dl/dl_dataset.h"
#include "formats/dl/dl_texts.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using DLWriter = Sandbox;
using enum DLFormat;

// Holds a zero, an NA and an unsymmetric pair, so that layouts that skip, mark or halve cells
// differ in their output. The labels bring an apostrophe and a space.
tsmat sample() {
    tsmat m = matrix_of({{1, 2, 0}, {2, 0, NA}, {0, 3, 4}});
    m.rdvn = m.cdvn = {"O'Neil", "Bo", "C d"};
    return m;
}

// With a field width of 0 and -1 decimals, numbers take no more room than they need, each after
// one space.
std::string written(const dlrecord& record, int line_width = 80) {
    return printed([&](TextSink& out) {
        WriteDLTmat(out, sample(), record, {.line_width = line_width, .field_width = 0, .decimals = -1});
    });
}

TEST_F(DLWriter, SetsEachLayout) {
    EXPECT_EQ(written({.erl = true, .ecl = true, .diagonal = false}),
              "       \"O'Neil\" \"Bo\" \"C d\"\n\"O'Neil\" 2 0\n  \"Bo\" 2 ?\n \"C d\" 0 3\n");
    // " 1 2" fills the width of 4 exactly, so the third value moves to a line of its own, and the
    // next row starts a new line in any case.
    EXPECT_EQ(written({}, 4), " 1 2\n 0\n 2 0\n ?\n 0 3\n 4\n");
    EXPECT_EQ(written({.diagonal = false, .format = lowerhalf}, 4), " 2\n 0\n 3\n");
    EXPECT_EQ(written({.format = upperhalf}), " 1 2 0\n 0 ?\n 4\n");
    // Node lists name only the columns with a value other than 0 and leave NA out: row 2 holds 2,
    // 0, NA and lists just column 1. The edge list further down does write the NA, as "?".
    EXPECT_EQ(written({.format = nodelist1}), "1 1 2\n2 1\n3 2 3\n!\n");
    EXPECT_EQ(written({.format = nodelist1b}), "2  1 2\n1  1\n2  2 3\n");
    // A symmetric record writes the lower half alone, so the 2 in row 1, column 2 does not appear.
    EXPECT_EQ(written({.diagonal = false, .symmet = true, .format = edgelist1}), " 2 1 2\n 3 2 3\n!\n");
    EXPECT_EQ(written({.format = edgelist2}), " 1 1 1\n 1 2 2\n 2 1 2\n 2 3 ?\n 3 2 3\n 3 3 4\n!\n");
    EXPECT_EQ(written({.format = partition}), "Selected matrix format not yet implemented.");
}

TEST_F(DLWriter, LabelsDoubleTheQuotesThatWouldEndThemAndNeverTouch) {
    tsmat m = matrix_of({{0, 1}, {0, 0}});
    m.rdvn = m.cdvn = {"The \"Boss\"", "\u201Chi\u201D"};
    const auto with = [&](DLFormat format) {
        return printed([&](TextSink& out) {
            // With no separator and a width of 1 the numbers run together, as in 0.0001.000, which
            // shows that the space between two labels does not depend on these settings.
            WriteDLTmat(out, m, {.erl = true, .ecl = true, .format = format}, {.separator = "", .field_width = 1});
        });
    };
    // A matrix's labels end at a curly quote as well; a list's words only at a straight one.
    EXPECT_EQ(with(fullmatrix),
              "           \"The \"\"Boss\"\"\" \"\u201C\u201Chi\u201D\u201D\"\n"
              "\"The \"\"Boss\"\"\"0.0001.000\n  \"\u201C\u201Chi\u201D\u201D\"0.0000.000\n");
    EXPECT_EQ(with(edgelist2), " \"The \"\"Boss\"\"\" \"\u201Chi\u201D\"1.000\n!\n");
}

TEST_F(DLWriter, RepeatedValuesBreakAndSkipTheDiagonalLikeAnyOther) {
    // Three fields of two characters fit a page of 6; runs of one value cross the break and the left-out diagonal.
    const tsmat m = matrix_of({{0, 0, 5, 5, 5}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    const auto full = [&](bool diagonal) {
        return printed([&](TextSink& out) {
            WriteDLTmat(out, m, {.diagonal = diagonal}, {.line_width = 6, .field_width = 0, .decimals = -1});
        });
    };
    // Rows 2 to 5 hold five zeros, which break after the third: 3 + 2 with the diagonal, 3 + 1
    // without.
    std::string without, with;
    for (int i = 2; i <= 5; ++i) without += " 0 0 0\n 0\n", with += " 0 0 0\n 0 0\n";
    EXPECT_EQ(full(false), " 0 5 5\n 5\n" + without);
    EXPECT_EQ(full(true), " 0 0 5\n 5 5\n" + with);
}

TEST_F(DLWriter, HeaderHasItsLinesInOrder) {
    tdldataset file;
    file.header.description.title = "t";
    // The record asks for symmetry, yet the full matrix is announced with "Sym = no"; rec2zero
    // shows up as "Recodena = yes".
    file.header.record = {.diagonal = false, .rec2zero = true, .symmet = true};
    tsmat m(1, 2);
    m.setnm(2);
    m.rdvn = {"a"};
    file.savehdr("out.dl", m);
    // The file is read back only once it is closed, so that all of the header has reached it.
    file.closeall();
    EXPECT_THAT(read_log("out.dl"),
                testing::MatchesRegex("DL\nnr = 1, nc = 2 nm = 2\nTitle = \"t\"\nComment = \"File created [0-9/]+\"\n"
                                      "Format = FULLMATRIX Diagonal absent\nSym = no Alpha = no Recodena = yes\n"
                                      "Row labels:\n\"a\"\nDATA:\n"));
}

TEST_F(DLWriter, WhatIsSavedLoadsAgain) {
    // Symmetric and made of 0 and 1 only, because half matrices keep one triangle and node lists
    // keep no values; other cells could not come back from every layout.
    tsmat first = matrix_of({{0, 1, 0}, {1, 0, 1}, {0, 1, 1}});
    first.copylabels(sample());
    first.setnm(2);
    first.mdvn = {"work ties", "play"};
    tsmat second = first;
    // A change on the diagonal tells the two matrices apart without breaking the symmetry.
    second(1, 1) = 1;
    for (const DLFormat format :
         {fullmatrix, lowerhalf, upperhalf, nodelist1, nodelist1b, nodelist2, edgelist1, edgelist2}) {
        for (const LabelPosition position : {LabelPosition::listed, LabelPosition::listed_and_embedded}) {
            SCOPED_TRACE(DLFormatName(format));
            tdldataset out, in;
            out.header.record.format = format;
            for (const Dimension d : {Dimension::rows, Dimension::columns, Dimension::matrices})
                out.position(d) = position;
            out.savehdr("out.dl", first);
            out.savemat(first);
            out.savemat(second);
            out.closeall();
            in.loadhdr("out.dl");
            const DLData data = in.loaddata();
            EXPECT_EQ(in.position(Dimension::matrices), position);
            // The matrices must return in the order in which they were saved.
            EXPECT_EQ(cells_of(data), (std::vector{rows_of(first), rows_of(second)}));
            EXPECT_EQ(texts_of(data.description.cdvn), texts_of(first.cdvn));
            EXPECT_EQ(texts_of(data.description.mdvn), texts_of(first.mdvn));
        }
    }
    EXPECT_EQ(seen.messages, Texts{});
}

}  // namespace
}  // namespace kovalt::test
