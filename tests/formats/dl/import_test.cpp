/*
 * Plays the DL import commands on small files written by each test, then reads back the saved
 * dataset, the messages and the log. ImportDL drives the import of one file, and ImportMultipleDL
 * the import of several, either combined into one dataset or saved one by one. Much of it concerns
 * long labels: nodes are matched on the whole label, while the dataset keeps a shorter text, so
 * two nodes may end up with equal labels. The log must then name what was cut. Other tests fix
 * what happens to cells, names and old datasets when data are short, wrong or absent.
 */
#include "formats/dl/import.h"

#include "base/strings.h"
#include "driver/command_test.h"
#include "support/address_space_cap.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// A dataset holds no more than 16,383 characters of a label, and neither does anything that reads one.
constexpr int longest_kept = 16383;

/// The most characters c in a row.
std::size_t longest_run(std::string_view text, char c) {
    std::size_t longest = 0;
    for (std::size_t start = text.find(c); start != std::string_view::npos; start = text.find(c, start)) {
        // A run that reaches the end of the text gives npos here, which min turns into the text's
        // size. The next search then starts at the end and stops the loop.
        const std::size_t end = std::min(text.find_first_not_of(c, start), text.size());
        longest = std::max(longest, end - start);
        start = end;
    }
    return longest;
}

/// The warning of an import whose dataset holds `longest` characters of each label.
std::string cut_warning(int longest, std::initializer_list<std::string_view> sides, std::string_view start,
                        std::int64_t characters) {
    // A side given twice makes two lines, as when two labels with the same start and length are
    // cut on that side.
    std::string warning =
        fmt::format("WARNING: The dataset holds labels of at most {} characters, so it keeps these cut:\n", longest);
    for (const std::string_view side : sides)
        warning += fmt::format("    {} label {}... ({} characters)\n", side, start, characters);
    return warning;
}

// The input is written as net.txt and the output name is not set, so the tests find the result in
// the dataset net.
class ImportDL : public CommandTest {
protected:
    // The lines in more run after the input file is named and before ok, so they can change the
    // output settings or supply the answer to a question.
    Transcript import(std::string_view file, const std::string& more = "") {
        write_bytes("net.txt", file);
        return play("command DL1Click\nset InputFn = net.txt\n" + more + "\nok");
    }
};

TEST_F(ImportDL, SortsALabelledListAndSaysWhatItDid) {
    // The byte EB is ë in the Windows code page and not valid UTF-8 here, yet the label must come
    // back as Zoë. The line a c has no value and counts as 1.
    const Transcript t = import("dl n=4 format=el1 sym\r\nlabels embedded\r\ndata:\r\nc Zo\xEB 2\r\na c\r\n");
    EXPECT_EQ(t.messages, Texts{"Only 3 nodes found."});
    const tsmat m = read_dataset("net");
    // Sorting puts the capital Z before the small letters, so the order is Zoë, a, c. The tie c to
    // Zoë of 2 stands at (3,1) and is mirrored to (1,3), and the tie a to c of 1 is mirrored
    // likewise. The fourth declared node is never named and gets no row.
    EXPECT_TRUE(has_cells(m, {{0, 0, 2}, {0, 0, 1}, {2, 1, 0}}));
    EXPECT_EQ(texts_of(m.cdvn), (Texts{"Zoë", "a", "c"}));
    EXPECT_EQ(texts_of(m.mdvn), Texts{"net"});
    EXPECT_EQ(m.title, "Imported from net.txt");
    EXPECT_EQ(settings.LastDataset, "net");
    EXPECT_THAT(t.log(), HasSubstr(R"(
    2  Zoë  0 0 2
    3    a  0 0 1
    1    c  2 1 0




NOTE: Missing values have been automatically recoded as zeros.
      If this is not what you wanted, add the line RECODENA=NO
      to the header portion of your DL file and import again.

NOTE: Data automatically symmetrized.
      If this is not what you wanted, add the line SYM=NO
      to the header portion of your DL file, and import again.

NOTE: Matrix rows/columns automatically sorted alphabetically.
)"));
}

TEST_F(ImportDL, LongLabelsAreToldApartWholeAndTheLogNamesThoseThatTheDatasetCuts) {
    // Both labels have 300 characters and differ in the last one, so a comparison of the first 255
    // would make them one node.
    const std::string x = std::string(299, 'a') + "x", y = std::string(299, 'a') + "y";
    const std::string file = "dl n=2 format=el1 labels embedded data:\n" + x + " " + y + "\n" + y + " " + x + " 5\n";
    Transcript t = import(file);
    EXPECT_EQ(t.messages, Texts{});
    // The first line has no value and gives 1 from x to y, the second gives 5 from y to x. One
    // merged node would put both on the diagonal.
    EXPECT_TRUE(has_cells(read_dataset("net"), {{0, 1}, {5, 0}}));
    EXPECT_EQ(texts_of(read_dataset("net").rdvn), (Texts{x, y}));
    EXPECT_THAT(t.log(), Not(HasSubstr("WARNING")));

    // Listed in the header, and stored in a dataset of 8-bit labels, which holds 255 characters of each.
    settings.UnicodeLabels = false;
    t = import("dl n=2 labels:\n" + x + " \"" + y + "\"\ndata:\n0 1 1 0\n");
    EXPECT_THAT(t.log(),
                HasSubstr("WARNING: The dataset holds labels of at most 255 characters, so it keeps these cut:\n"
                          "    Row label aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa... (300 characters)\n"));
    EXPECT_EQ(texts_of(read_dataset("net").cdvn), (Texts{x.substr(0, 255), y.substr(0, 255)}));
}

TEST_F(ImportDL, EveryLabelLongerThanADatasetHoldsIsCutWhereItIsRead) {
    // The warning quotes the first 40 characters of a label, hence the length of start.
    const std::string x(20000, 'x'), kept(longest_kept, 'x'), start(40, 'x');
    struct Case {
        std::string file;
        std::initializer_list<std::string_view> sides;
    };
    // Each row brings the long label in by another way: listed in the header, embedded in a matrix
    // or a list, or naming a matrix. The sides are those on which it must be reported. Plain
    // labels serve rows and columns alike, so they give two lines, while in the el3 file the label
    // names a row only.
    const Case cases[] = {
        {"dl n=2 labels:\n\"" + x + "\" b\ndata:\n0 1\n1 0\n", {"Row", "Column"}},
        {"dl nr=1 nc=2\nrow labels:\n" + x + "\ncolumn labels:\na " + x + "\ndata:\n1 2\n", {"Row", "Column"}},
        {"dl n=1 nm=2\nlevel labels:\n" + x + " k\ndata:\n1\n0\n", {"Matrix"}},
        {"dl n=2 format=el1 labels embedded data:\n" + x + " b\nb " + x + " 5\n", {"Row", "Column"}},
        {"dl n=2 labels embedded data:\n" + x + " b\n" + x + " 0 1\nb 1 0\n", {"Row", "Column"}},
        {"dl n=1 nm=2 matrix labels embedded data:\n" + x + "\n1\nk\n0\n", {"Matrix"}},
        {"dl nr=1 nc=1 format=el3 labels embedded data:\n" + x + " b 1\n", {"Row"}},
        {"dl n=2 format=ea1 matrix labels embedded data:\n" + x + "\n1 2 1\n", {"Matrix"}},
        {"dl nr=2 nc=2 format=fl data:\n" + x + "\na\n" + x + "\n;\nb\na\n", {"Row", "Column"}},
        {"dl n=2 format=ps labels embedded data:\n#r\n" + x + " b\n", {"Row", "Column"}},
        {"dl n=2 format=pt all labels embedded data:\n1 2\n#" + x + "\n", {"Matrix"}},
    };
    for (const auto& [file, sides] : cases) {
        // The trace stops at the first x to keep 20,000 characters out of the output. Where the
        // header has the word matrix, it stops inside that word.
        SCOPED_TRACE(file.substr(0, file.find('x')));
        const Transcript t = import(file);
        EXPECT_EQ(t.messages, Texts{});
        EXPECT_THAT(t.log(), HasSubstr(cut_warning(longest_kept, sides, start, 20000) + "\n"));
        // Neither the display nor the main window's memo shows it whole.
        EXPECT_LE(longest_run(t.text, 'x'), kept.size());
        const tsmat saved = read_dataset("net");
        for (const std::string_view side : sides) {
            // The warning says Matrix for anything that is neither a row nor a column, so that is
            // the last choice here too.
            const Dimension d = side == "Row"      ? Dimension::rows
                                : side == "Column" ? Dimension::columns
                                                   : Dimension::matrices;
            EXPECT_THAT(texts_of(saved.labels(d)), Contains(kept)) << side;
        }
    }
}

TEST_F(ImportDL, ALabelIsCutToItsFirstCharactersAndStaysOneNode) {
    // The label is listed in the header and met again in the data. Both readings have to be cut
    // alike, or the second would not find the first and b would have no tie to it. Listed labels
    // also keep their order, so b stays second.
    const std::string x(20000, 'x'), kept(longest_kept, 'x');
    import("dl n=2 format=el1\nlabels:\n\"" + x + "\" b\nlabels embedded\ndata:\nb " + x + "\n");
    const tsmat saved = read_dataset("net");
    EXPECT_EQ(texts_of(saved.rdvn), (Texts{kept, "b"}));
    EXPECT_TRUE(has_cells(saved, {{0, 0}, {1, 0}}));

    // Two bytes each: 9,000 of them are kept whole.
    const auto e_acute = [](int count) { return RepeatStr("\u00e9", count); };
    // The limit counts characters and not bytes: 9,000 of these take 18,000 bytes in UTF-8 and
    // still fit, while 20,000 are cut to 16,383.
    const Transcript t = import("dl n=2 labels:\n" + e_acute(9000) + " " + e_acute(20000) + "\ndata:\n0 1 1 0\n");
    EXPECT_THAT(t.log(), HasSubstr(cut_warning(longest_kept, {"Row", "Column"}, e_acute(40), 20000) + "\n"));
    EXPECT_EQ(texts_of(read_dataset("net").cdvn), (Texts{e_acute(9000), e_acute(longest_kept)}));
}

TEST_F(ImportDL, LabelsThatDifferOnlyBeyondWhatIsKeptAreTwoNodes) {
    // The two labels are equal for 16,383 characters and differ in the one after, the first that
    // the dataset does not keep.
    const std::string p(longest_kept, 'P'), p1 = p + "1", p2 = p + "2";
    const std::string nodes = p1 + "," + p2 + ",x\n";
    struct Case {
        std::string file;
        Rows cells;
        std::initializer_list<std::string_view> sides;
    };
    // Each layout is tried with the labels listed in the header and with the labels met in the
    // data alone, since the two find their nodes differently. In the square files the labels stand
    // for rows and columns, which gives four lines in the warning; in the two by one files they
    // are rows only. In the nodelist files, x named twice on a line counts as 2.
    const Case cases[] = {
        {"dl n=3 format=edgelist1\nlabels:\n" + nodes + "labels embedded\ndata:\n" + p1 + " x 1\n" + p2 + " x 5\n",
         {{0, 0, 1}, {0, 0, 5}, {0, 0, 0}},
         {"Row", "Row", "Column", "Column"}},
        {"dl n=3 format=edgelist1\nlabels embedded\ndata:\n" + p1 + " x 1\n" + p2 + " x 5\n",
         {{0, 0, 1}, {0, 0, 5}, {0, 0, 0}},
         {"Row", "Row", "Column", "Column"}},
        {"dl n=3 format=nodelist1\nlabels:\n" + nodes + "labels embedded\ndata:\n" + p1 + " x\n" + p2 + " x x\n",
         {{0, 0, 1}, {0, 0, 2}, {0, 0, 0}},
         {"Row", "Row", "Column", "Column"}},
        {"dl n=3 format=nodelist1\nlabels embedded\ndata:\n" + p1 + " x\n" + p2 + " x x\n",
         {{0, 0, 1}, {0, 0, 2}, {0, 0, 0}},
         {"Row", "Row", "Column", "Column"}},
        {"dl nr=2 nc=1 format=edgelist2\nrow labels:\n" + p1 + "," + p2 +
             "\ncolumn labels:\nx\nlabels embedded\ndata:\n" + p1 + " x 1\n" + p2 + " x 5\n",
         {{1}, {5}},
         {"Row", "Row"}},
        {"dl nr=2 nc=1 format=edgelist2\nlabels embedded\ndata:\n" + p1 + " x 1\n" + p2 + " x 5\n",
         {{1}, {5}},
         {"Row", "Row"}},
    };
    for (const auto& [file, cells, sides] : cases) {
        SCOPED_TRACE(file.substr(0, file.find('P')));
        const Transcript t = import(file);
        EXPECT_EQ(t.messages, Texts{});
        const tsmat saved = read_dataset("net");
        // The values 1 and 5, or 1 and 2, must stay in separate rows. If the labels were compared
        // after the cut, both lines would fall into one row.
        EXPECT_TRUE(has_cells(saved, cells));
        // Both keep the same text, and the warning names each.
        EXPECT_EQ(texts_of(saved.rdvn), cells.size() == 3 ? (Texts{p, p, "x"}) : (Texts{p, p}));
        std::string warning = fmt::format(
            "WARNING: The dataset holds labels of at most {} characters, so it keeps these cut:\n", longest_kept);
        for (const std::string_view side : sides)
            warning += fmt::format("    {} label {}... (16384 characters)\n", side, std::string(40, 'P'));
        EXPECT_THAT(t.log(), HasSubstr(warning + "\n"));
        EXPECT_LE(longest_run(t.text, 'P'), p.size());
    }
}

TEST_F(ImportDL, TheLogListsEachLabelThatIsCutWithItsOwnLength) {
    // One label as long as a dataset keeps, which is not cut, and three that are: two of them keep the same text as
    // it, and one keeps another text.
    const std::string a(longest_kept, 'a'), b = a + "b", c(longest_kept + 1, 'c'), d = a + std::string(5000, 'd');
    write_bytes("cut.txt",
                "dl n=4 format=edgelist1\nlabels embedded\ndata:\n" + a + " " + b + " 1\n" + c + " " + d + " 1\n");
    // This file names d and c again, which must not add lines to the warning of the combined
    // import.
    write_bytes("more.txt", "dl n=4 format=edgelist1\nlabels embedded\ndata:\n" + d + " " + c + " 2\n");
    const std::string start_a(40, 'a'), start_c(40, 'c');
    // All row lines come before the column lines, and the labels are in the same order on both
    // sides.
    const auto listed = [&](int longest, const std::vector<std::pair<std::string, int>>& labels) {
        std::string lines = fmt::format(
            "WARNING: The dataset holds labels of at most {} characters, so it keeps these cut:\n", longest);
        for (const std::string_view side : {"Row", "Column"}) {
            for (const auto& [start, characters] : labels)
                lines += fmt::format("    {} label {}... ({} characters)\n", side, start, characters);
        }
        return lines + "\n";
    };
    const std::string a255 = a.substr(0, 255), c255 = c.substr(0, 255);
    struct Case {
        std::string script, warning, saved;
        Texts kept;
    };
    // The three runs cover a single import, separate datasets and one combined dataset. In each,
    // a, b and d end as the same text, so the lengths are what tells them apart in the log.
    const Case cases[] = {
        // Sorted by label: a, b, d, c.
        {"command DL1Click\nset InputFn = cut.txt\nok",
         listed(longest_kept, {{start_a, 16384}, {start_a, 21383}, {start_c, 16384}}),
         "cut",
         {a, a, a, c.substr(0, longest_kept)}},
        // Datasets of the older header, which hold 255 characters of a label, in the order of the file.
        {"command MultipleDLfiles1Click\nset Memo1 = cut.txt\nset RadioGroup1 = #1\nok",
         listed(255, {{start_a, 16383}, {start_a, 16384}, {start_c, 16384}, {start_a, 21383}}),
         "cut",
         {a255, a255, c255, a255}},
        {"command MultipleDLfiles1Click\nset Memo1 = cut.txt|more.txt\nset RadioGroup1 = #0\nok",
         listed(255, {{start_a, 16383}, {start_a, 16384}, {start_c, 16384}, {start_a, 21383}}),
         "Multiple",
         {a255, a255, c255, a255}},
    };
    for (const auto& [script, warning, saved, kept] : cases) {
        SCOPED_TRACE(script);
        const Transcript t = play(script);
        EXPECT_EQ(t.messages, Texts{});
        // An assertion that stops the test, because front() on an empty list of logs would be
        // undefined.
        ASSERT_EQ(t.logs.size(), 1u);
        // The list ends with a blank line, so it holds these lines alone.
        EXPECT_THAT(t.logs.front(), HasSubstr(warning));
        EXPECT_EQ(texts_of(read_dataset(saved).rdvn), kept);
    }
}

TEST_F(ImportDL, AWideLabelIsCutAfterItsLastWholeCharacter) {
    const std::string emoji = "\U0001F600";
    // Each emoji takes two UTF-16 units. Of the 16,383 units allowed, 8,191 emoji use 16,382, and
    // the last unit stays empty because half a pair is no character. The warning still counts
    // 9,000 characters, not 18,000 units.
    const Transcript t = import("dl n=1 labels:\n" + RepeatStr(emoji, 9000) + "\ndata:\n1\n");
    EXPECT_THAT(t.log(), HasSubstr("    Row label " + RepeatStr(emoji, 40) + "... (9000 characters)\n"));
    const tsmat saved = read_dataset("net");
    EXPECT_EQ(texts_of(saved.rdvn), Texts{RepeatStr(emoji, 8191)});
    EXPECT_EQ(texts_of(saved.cdvn), Texts{RepeatStr(emoji, 8191)});
}

// Bounds the memory of an import by the size of its file. The label is read whole before it is
// cut, so a few copies are allowed, but not one for each row, column or cell.
TEST_F(ImportDL, AFiftyMegabyteLabelCostsAFewTimesItsSize) {
    constexpr std::size_t label_bytes = 50'000'000;
    const std::string kept(longest_kept, 'x');
    constexpr std::string_view dl = "command DL1Click\nset InputFn = {}\nok";
    struct Case {
        std::string_view script;
        int n;
        std::string shown;
    };
    // With 300 nodes, a copy of the label for each row would take 15 GB against a cap of about 300
    // MB. That matrix is too large for the log, which points to DISPLAY instead. The last script
    // names the same file twice, so the label is met in both and shown in one combined matrix.
    const Case cases[] = {
        {dl, 2, "\n    1  " + kept + "  0\n"},
        {dl, 300, "Use DISPLAY to display matrix."},
        {"command MultipleDLfiles1Click\nset Memo1 = {0}|{0}\nset RadioGroup1 = #0\nok", 2,
         "\n  1 " + kept + "  0 1\n"},
    };
    for (const auto& [script, n, shown] : cases) {
        SCOPED_TRACE(fmt::format("{} n={}", script.substr(0, script.find('\n')), n));
        // Once on a short file, so that the form and what it shows are made before the cap.
        write_bytes("short.txt", "dl n=1 data:\n1\n");
        // The script is chosen at run time, so fmt::runtime is needed to pass it as a format
        // string. The {0} in the last one lets a single argument fill both places.
        play(fmt::format(fmt::runtime(script), "short.txt"));
        std::size_t file_bytes = 0;
        {
            // The text lives in a block of its own, so its 50 MB are released before the cap is
            // set and do not count against it.
            std::string file = fmt::format("dl n={}\nlabels:\n\"{}\"", n, std::string(label_bytes, 'x'));
            for (int i = 2; i <= n; ++i) file += fmt::format(" v{}", i);
            file += "\ndata:\n";
            // Writes a row with 0 on the diagonal and 1 elsewhere. For n = 2 the rows are 0 1 and
            // 1 0.
            for (int i = 1; i <= n; ++i) file += RepeatStr("1 ", i - 1) + "0" + RepeatStr(" 1", n - i) + "\n";
            write_bytes("long.txt", file);
            file_bytes = file.size();
        }
        Transcript t;
        {
            // The cap lasts for this block only, so the checks below run without it. It allows
            // four times the file and 100 MiB more.
            const AddressSpaceCap cap(4 * file_bytes + (std::size_t{100} << 20));
            t = play(fmt::format(fmt::runtime(script), "long.txt"));
        }
        EXPECT_EQ(t.messages, Texts{});
        EXPECT_THAT(t.log(), HasSubstr(fmt::format("{} characters)", label_bytes)));
        // The display shows the label as it was kept.
        EXPECT_THAT(t.log(), HasSubstr(shown));
        EXPECT_LE(longest_run(t.log(), 'x'), kept.size());
    }
}

TEST_F(ImportDL, NotesOnlyTheStepsThatRan) {
    // The text opens with a UTF-8 byte order mark, which must not hide the word dl. The literal is
    // split after it because the d would otherwise be read as part of the hex escape. All four
    // cells are given and there are no labels, so the words sym and alpha alone bring no note.
    EXPECT_THAT(import("\xEF\xBB\xBF"
                       "dl n=2 sym alpha data:\n0 1 0 0")
                    .log(),
                Not(HasSubstr("NOTE")));
    const Transcript t =
        import("dl n=2 nm=2 format=el3 rec=no labels embedded data:\nb y 2\na x 1", "set OutputType = Byte");
    EXPECT_THAT(t.log(), Not(HasSubstr("NOTE")));
    // Rows are b, a and columns y, x, in the order of reading. The third word picks the matrix, so
    // a x 1 fills the last cell of the first one and b y 2 the first cell of the second. With
    // rec=no the other cells stay missing.
    EXPECT_EQ(read_stack("net"), (std::vector<Rows>{{{NA, NA}, {NA, 1}}, {{1, NA}, {NA, NA}}}));
    // Byte was asked for, yet cells that are missing are in the data and the dataset is stored as
    // single.
    EXPECT_EQ(stored_type("net"), datatype::singledt);
}

TEST_F(ImportDL, CellTypesGoByTheirFirstLetter) {
    import("dl data:\n3", "set OutputType = s");
    EXPECT_EQ(stored_type("net"), datatype::smallintdt);
    // The command run again shows the full name of the type that s stood for, and the output name
    // taken from the input file.
    EXPECT_EQ(play("command DL1Click\nget OutputType\nget OutputFn").values, (Texts{"Smallint", "net"}));
    // An unknown type is reported but does not stop the import, which falls back to single.
    EXPECT_EQ(import("dl data:\n3", "set OutputType = x").messages, Texts{"ERROR: Unknown data type."});
    EXPECT_EQ(stored_type("net"), datatype::singledt);
}

TEST_F(ImportDL, LabelsThatDoNotFitAreReported) {
    EXPECT_THAT(import("dl n=3 format=rl1 alpha labels embedded data:\nb a").log(),
                HasSubstr("WARNING: Data contained 2 rows when 3 were expected.\n"));
    // The third node has no label and goes last, though an empty text would otherwise sort first.
    EXPECT_EQ(texts_of(read_dataset("net").rdvn), (Texts{"a", "b", ""}));
    // Indices start at 1 here: row 2 is b and column 1 is a, the one tie in the file.
    EXPECT_EQ(read_dataset("net")(2, 1), 1);
    import("dl n=1 format=nl1 labels embedded data:\nb a");
    // Two labels do not fit into one node, and the file lists both, one to a line.
    EXPECT_EQ(read_bytes("Import diagnostics.txt"), "b\r\na\r\n");
}

TEST_F(ImportDL, DataThatEndEarlyAreKeptWithOneWarning) {
    const auto warning = [](const std::string& name) {
        return Texts{"WARNING: File " + name + " holds fewer values than its header declares."};
    };
    // Each pair is a file cut short and the text that completes it. Three lack a single value and
    // the q2 file lacks its whole second matrix. The completed file must import without a message,
    // which shows that the warning comes from the missing end alone.
    const std::pair<std::string, std::string> cut_files[] = {
        {"n=2 format=uh diag=no labels embedded data:\nb\na", " 1"},
        {"n=2 nm=2 format=q2 data:\n7 1 2 3 4", " 7 1 2 3 4"},
        {"nr=1 nc=2 format=triads data:\n7 1,", "2"},
        {"n=2 format=nl1b data:\n0 2 1", " 2"},
    };
    for (const auto& [start, rest] : cut_files) {
        EXPECT_EQ(import("dl " + start).messages, warning("net.txt")) << start;
        EXPECT_EQ(import("dl " + start + rest).messages, Texts{}) << start;
    }
    write_bytes("cells.txt", "1 2 3\n");
    // The warning names the file that holds the cells, not the one with the header. Three values
    // fill the first cells of eight, row by row, and the other five stay missing.
    EXPECT_EQ(import("dl n=2 nm=2 datafile=cells.txt").messages, warning("cells.txt"));
    EXPECT_EQ(read_stack("net"), (std::vector<Rows>{{{1, 2}, {3, NA}}, {{NA, NA}, {NA, NA}}}));
}

TEST_F(ImportDL, AFailureLeavesTheOldDataset) {
    // This dataset has the name the imports would write to. The last check reads it again after
    // all the failures.
    write_dataset("net", {{7}});
    const std::string header = "Problems reading dl/kv header information.", data(dl_data_problem);
    EXPECT_EQ(import("hello").messages, (Texts{"ERROR: Not a DL file.", header}));
    EXPECT_EQ(import("dl what data:\n1", "answer Cancel").messages.back(), header);
    EXPECT_EQ(import("dl n=2 datafile=gone.txt\n").messages, Texts{data});
    // The exclamation mark ends the first matrix, so the wrong number 5 turns up when one matrix
    // has already been read. Even then nothing may be saved.
    const Transcript t = import("dl n=2 nm=2 format=nl1 data:\n1 2\n!\n5 1", "answer Cancel");
    EXPECT_EQ(t.messages, (Texts{"ERROR: Item [5] is not a number between 1 and 2.", data}));
    EXPECT_EQ(t.logs.size(), 1u);
    EXPECT_EQ(import("dl data:\n1", "set OutputFn = no/such/folder").messages.back(), "Problems saving ##h file.");
    EXPECT_TRUE(has_cells(read_dataset("net"), {{7}}));
}

TEST_F(ImportDL, DataComeFromTheNamedFileIfThereIsOne) {
    // The header names a file and also has data of its own. The named file does not exist yet, so
    // the first import takes the 1 that follows; once it is there, its 5 wins.
    const std::string file = "dl n=1 datafile=\"my cells.txt\" data:\n1";
    import(file);
    EXPECT_TRUE(has_cells(read_dataset("net"), {{1}}));
    write_bytes("my cells.txt", "5");
    // The second import calls the loader and the import directly, without the form. The header
    // must be loaded first, as ImportDLMatrices works from what it holds.
    tdldataset loaded;
    loaded.loadhdr("net.txt");
    ImportDLMatrices("net", loaded);
    EXPECT_TRUE(has_cells(read_dataset("net"), {{5}}));
}

// Takes file names separated by a bar. Mode 0 combines them into the dataset Multiple, and mode 1
// saves each file as a dataset under its own name.
class ImportMultipleDL : public CommandTest {
protected:
    Transcript import(const std::string& files, int mode) {
        return play(
            fmt::format("command MultipleDLfiles1Click\nset Memo1 = {}\nset RadioGroup1 = #{}\nok", files, mode));
    }
};

TEST_F(ImportMultipleDL, CombinedFilesShareOneListOfLabels) {
    // The files declare nine nodes but name three between them. The shared list follows the first
    // mention: b and a from the first file, then c from the second.
    write_bytes("one.txt", "dl n=9 format=el1 labels embedded data:\nb a");
    write_bytes("two.txt", "dl n=9 nm=2 format=nl1 labels embedded data:\na c\n!\nc b");
    write_bytes("three.txt", "dl n=9 format=el1 all labels embedded data:\nkin\nc c 4");
    const Transcript t = import("one.txt|two.txt|three.txt", 0);
    EXPECT_EQ(t.messages, Texts{"Only 3 nodes found."});
    // Each cell is placed by the shared list: b a is (1,2), a c is (2,3), c b is (3,1) and c c is
    // (3,3) with the value 4. The second file has two matrices, so there are four in all.
    EXPECT_EQ(read_stack("Multiple"), (std::vector<Rows>{{{0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
                                                         {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}},
                                                         {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
                                                         {{0, 0, 0}, {0, 0, 0}, {0, 0, 4}}}));
    EXPECT_EQ(texts_of(read_dataset("Multiple").cdvn), (Texts{"b", "a", "c"}));
    // A matrix without a label is named after its file, with a number added when the file holds
    // several. An embedded label such as kin takes the place of the file name.
    EXPECT_EQ(texts_of(read_dataset("Multiple").mdvn), (Texts{"one.txt", "two.txt1", "two.txt2", "kin"}));
}

TEST_F(ImportMultipleDL, CombinedMatricesAreMatchedByTheirLabels) {
    write_bytes("one.txt", "dl n=2 labels embedded data:\na b a 1 2 b 3 4");
    write_bytes("two.txt", "dl n=2 labels: b a data:\n5 6 7 8");
    import("one.txt|two.txt", 0);
    // The second file lists b before a, so its 5 6 7 8 is turned round to the order a, b of the
    // first: a to a is 8, a to b is 7, b to a is 6 and b to b is 5.
    EXPECT_EQ(read_stack("Multiple"), (std::vector<Rows>{{{1, 2}, {3, 4}}, {{8, 7}, {6, 5}}}));

    // Only one of the two nodes is named here, which leaves a free place in the shared list. A
    // second file without labels is then matched by position.
    write_bytes("one.txt", "dl n=2 format=el1 labels embedded data:\na a");
    write_bytes("two.txt", "dl n=2 data:\n5 6 7 8");
    import("one.txt|two.txt", 0);
    EXPECT_EQ(read_stack("Multiple"), (std::vector<Rows>{{{1, 0}, {0, 0}}, {{5, 6}, {7, 8}}}));

    // The label b takes the free place, so the rows are reordered to a, b and there is nothing to
    // warn about.
    write_bytes("two.txt", "dl n=2 labels: b a data:\n5 6 7 8");
    EXPECT_THAT(import("one.txt|two.txt", 0).log(), Not(HasSubstr("WARNING")));
    EXPECT_EQ(read_stack("Multiple"), (std::vector<Rows>{{{1, 0}, {0, 0}}, {{8, 7}, {6, 5}}}));
    EXPECT_EQ(texts_of(read_dataset("Multiple").rdvn), (Texts{"a", "b"}));

    // With a already in the list, x and y would make three labels for two places, so the file gets
    // a warning that names it.
    write_bytes("two.txt", "dl n=2 labels: x y data:\n5 6 7 8");
    EXPECT_THAT(import("one.txt|two.txt", 0).log(), HasSubstr("In two.txt:\nWARNING: The row labels are not those"));
}

TEST_F(ImportMultipleDL, LongLabelsStayApartAndTheLogNamesThoseThatTheDatasetCuts) {
    const std::string x = std::string(299, 'a') + "x", y = std::string(299, 'a') + "y";
    write_bytes("long.txt", "dl n=2 format=el1 labels embedded data:\n" + x + " " + y + "\n" + y + " " + x + " 5\n");
    // Both modes write datasets that hold 255 characters of a label, so the saved labels are
    // equal, but the cells still show two nodes.
    for (const int mode : {0, 1}) {
        const Transcript t = import("long.txt", mode);
        EXPECT_EQ(t.messages, Texts{});
        const tsmat saved = read_dataset(mode == 0 ? "Multiple" : "long");
        EXPECT_TRUE(has_cells(saved, {{0, 1}, {5, 0}}));
        EXPECT_EQ(texts_of(saved.rdvn), (Texts{x.substr(0, 255), y.substr(0, 255)}));
        EXPECT_THAT(t.log(),
                    HasSubstr("WARNING: The dataset holds labels of at most 255 characters, so it keeps these "
                              "cut:\n    Row label aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa... (300 characters)\n"));
    }
}

TEST_F(ImportMultipleDL, LabelsThatDifferOnlyBeyondWhatIsKeptAreTwoNodesInEveryFile) {
    const std::string p1 = std::string(longest_kept, 'P') + "1", p2 = std::string(longest_kept, 'P') + "2";
    write_bytes("one.txt", "dl n=3 format=el1 labels embedded data:\n" + p1 + " x 1\n");
    // A row label embedded in a matrix is read as a token, a label of a list as a word: they are one node.
    write_bytes("two.txt",
                "dl n=3 labels embedded data:\n" + p1 + " x " + p2 + "\n" + p1 + " 0 0 2\nx 0 0 0\n" + p2 + " 0 5 0\n");
    // The first file brings p1 and x, the second adds p2 as the third node. If the two ways of
    // reading gave different texts for p1, there would be more than three nodes and the labels
    // would not match.
    const Transcript t = import("one.txt|two.txt", 0);
    EXPECT_EQ(t.messages, Texts{});
    EXPECT_THAT(t.log(), Not(HasSubstr("are not those")));
    // In the second matrix, 2 stands from p1 to p2 and 5 from p2 to x, so the two long labels keep
    // their own rows.
    EXPECT_EQ(read_stack("Multiple"),
              (std::vector<Rows>{{{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 2}, {0, 0, 0}, {0, 5, 0}}}));
    EXPECT_EQ(texts_of(read_dataset("Multiple").rdvn), (Texts{p1.substr(0, 255), "x", p2.substr(0, 255)}));
}

TEST_F(ImportMultipleDL, ALabelLongerThanADatasetHoldsIsCutWhereItIsRead) {
    const std::string x(20000, 'x');
    write_bytes("long.txt", "dl n=2 format=nl1 labels embedded data:\n" + x + " b\nb " + x + "\n");
    for (const int mode : {0, 1}) {
        const Transcript t = import("long.txt", mode);
        EXPECT_EQ(t.messages, Texts{});
        EXPECT_THAT(t.log(), HasSubstr(cut_warning(255, {"Row", "Column"}, std::string(40, 'x'), 20000)));
        // The display shows the label as it was cut on reading, at 16,383 characters, although the
        // dataset keeps 255 of them.
        EXPECT_EQ(longest_run(t.log(), 'x'), std::size_t{longest_kept});
        const tsmat saved = read_dataset(mode == 0 ? "Multiple" : "long");
        EXPECT_TRUE(has_cells(saved, {{0, 1}, {1, 0}}));
        EXPECT_EQ(texts_of(saved.rdvn), (Texts{x.substr(0, 255), "b"}));
    }
}

TEST_F(ImportMultipleDL, NothingIsCombinedUnlessAllFits) {
    write_bytes("one.txt", "dl n=1 data:\n1");
    write_bytes("bad.txt", "dl n=1 format=qv data:\nx");
    // A missing file stops the whole combination, with the same message as files of unequal sizes.
    EXPECT_EQ(import("one.txt|gone.txt", 0).messages, Texts{std::string(unequal_dl_sizes)});
    EXPECT_EQ(import("one.txt|bad.txt", 0).messages, Texts{"ERROR: The seed [x] is not a whole number."});
    EXPECT_EQ(import("", 0).messages, Texts{"There is no DL file to import."});
    // No attempt may leave a combined dataset behind, even though one.txt could be read each time.
    EXPECT_THROW(read_dataset("Multiple"), FileError);
}

TEST_F(ImportMultipleDL, SeparateFilesThatCannotBeReadArePassedOver) {
    // Three files for one run: a layout this command does not take, a name with no file behind it,
    // and a header whose data are in ids.dat. The first two give a message each and the run goes
    // on to the third.
    write_bytes("stack.txt", "dl n=2 format=el3 data:\n1 2 1");
    write_bytes("ids.dl", "dl n=2 format=nl1 datafile=ids.dat");
    write_bytes("ids.dat", "1 2 8");
    const Transcript t = import("stack.txt|gone.txt|ids.dl", 1);
    EXPECT_EQ(t.messages, (Texts{"Cannot read edgearray formats with this procedure. Use Data|Import|DL instead.",
                                 "ERROR: Unable to open file gone.txt for INPUT."}));
    // The number 8 is beyond the two nodes declared. It is listed in the log and left out, while
    // the tie from 1 to 2 on the same line is kept.
    EXPECT_THAT(t.log(), HasSubstr("ERROR: File contains the following bad IDs:\n8\n\nids.dl\n"));
    EXPECT_TRUE(has_cells(read_dataset("ids"), {{0, 1}, {0, 0}}));
    EXPECT_THROW(read_dataset("stack"), FileError);
}

}  // namespace
}  // namespace kovalt::test
