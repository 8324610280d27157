/*
 * Feeds small DL files to the reader and compares the cells, labels and messages that come back
 * with values worked out by hand. Most layouts are tables of cases that one helper turns into file
 * text, reads and checks; the same tables later supply the files that are damaged at random. The
 * questionnaire tests replay the shuffles with the shared generator, so there the seed and the
 * order of the draws must match the reader's. Messages gather in the fixture's list or, for the
 * newer generation, in the data returned, and tests that expect none check that the list stayed
 * empty.
 */
#include <random>

#include "base/random.h"
#include "base/strings.h"
#include "formats/dl/dl_texts.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using DLReader = Sandbox;

// With these options complaints are looked for in the messages of the data returned, not in the
// fixture's list of boxes.
const DLReadOptions newer{.generation = Generation::newer};

struct Case {
    std::string header;
    /// "/" ends a line.
    std::string data;
    // One entry for each matrix, in file order; its size is also the size that the reader must
    // settle on, which may be smaller than the header announces.
    std::vector<Rows> cells;
    /// Those of the rows, the columns and the matrices: "a,b|x,y|".
    std::string labels = "||";
    // The messages expected, word for word and in order; left empty, the case demands that there
    // be none.
    Texts boxes = {};

    // Since "/" turns into a line end, no case can hold a slash in its data. "//" gives an empty
    // line and "/  /" a line of blanks.
    std::string file() const { return "dl " + header + "\r\ndata:\r\n" + replace_all(data, "/", "\r\n"); }
};

// Values run on over line ends, and cells that the data does not reach stay NA. In the first bm
// case "d -1" with value 2 sets the cells just below the diagonal, column 9 is passed over, and
// the block of row 3 and column 3 reuses the value 2. In the pc case answer 1 to the pair (2,1)
// marks row 2, column 1, answer 2 to the pair (3,1) marks row 1, column 3, and "x" marks nothing.
// In the first partition "1," goes on to the next line, so the groups are {1,2} and {2,3}, and
// item 4, in no group, gets NA.
const Case matrix_cases[] = {
    {"n=3 diagonal absent", "1 2/3 ?/NA/6", {{{NA, 1, 2}, {3, NA, NA}, {NA, 6, NA}}}},
    {"nr=2 nc=2 nm=2 all labels embedded",
     "one/x y/a 1 2/\"b c\" 3 4/two/x y/a 5 6 \"b c\" 7",
     {{{1, 2}, {3, 4}}, {{5, 6}, {7, NA}}},
     "a,b c|x,y|one,two"},
    {"n=3 format=lh diag=no rec labels embedded", "a b/b 1/c 2 3", {{{0, 1, 2}, {1, 0, 3}, {2, 3, 0}}}, ",b,c|a,b,|"},
    {"n=3 format=uh diag=no labels embedded", "b c/a 1 2/b 3", {{{NA, 1, 2}, {1, NA, 3}, {2, 3, NA}}}, "a,b,|,b,c|"},
    {"n=2 format=uh", "1 2/3", {{{1, 2}, {2, 3}}}},
    {"n=3 nm=2 format=bm",
     "rows 1 to 2/cols 3 9/value 5/d -1/v=2/rows 3/cols 3//!/cols 1/value 7",
     {{{0, 0, 5}, {2, 0, 5}, {0, 2, 2}}, {{7, 0, 0}, {7, 0, 0}, {7, 0, 0}}}},
    {"n=2 format=bm",
     "nodes 1/rows 1/cols 2/value 4",
     {{{0, 0}, {0, 0}}},
     "||",
     {"ERROR: Unexpected characters (NODES) in file.", "ERROR:  Missing VALUE statement."}},
    {"n=2 format=bm",
     "density 1/value 4",
     {{{0, 0}, {0, 0}}},
     "||",
     {"ERROR: Unexpected characters (DENSITY) in file."}},
    {"nr=2 nc=2 format=qv", "0 1 2/65536 3 4", {{{1, 2}, {3, 4}}}},
    {"nr=1 nc=3 format=pc", "0 1 2 x", {{{NA, NA, 1}, {1, NA, NA}, {NA, NA, NA}}}},
    {"n=2 format=qpr1lh", "0 5 6", {{{NA, 5}, {5, 6}}}},
    {"n=2 format=qpr1fm diag=no", "0 5 6", {{{NA, 5}, {6, NA}}}},
    {"nr=2 nc=3 format=triads row labels embedded", "p 0 3,1x/q 0 2", {{{3, 1, 0}, {2, NA, NA}}}, "p,q||"},
    {"n=4 nm=2 format=partition",
     "\"note/1,/2/2-3|/all/#",
     {{{1, 1, 0, NA}, {1, 2, 1, NA}, {0, 1, 1, NA}, {NA, NA, NA, 0}},
      {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}}},
    {"n=1 format=partition all labels embedded", "first/1/# camps", {{{1}}}, "||camps"},
    {"n=3 nm=2 format=pilesort all labels embedded",
     "Ann/a b b/c/#Bob/c a;/Cy/a",
     {{{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}, {{1, 0, 1}, {0, 0, 0}, {1, 0, 1}}},
     "a,b,c|a,b,c|Ann,Bob"},
    {"nm=2 format=pilesort", "#Ann/1/#Bob", {{{1}}, {{0}}}, "||Ann,Bob"},
    {"format=pilesort matrix labels: kept", "#Ann/1", {{{1}}}, "||kept"},
};

// Repeated edges add up: "b a" counts 1 and "b,a,2.5" adds 2.5, which gives 3.5. Repeated ranks do
// not: in rl1 row a lists b, a, b as ranks 1, 2, 3, and b keeps the 3. A refused item uses up no
// rank, so in "1 2 5 1" item 1 comes second. Labels are numbered in the order they first appear,
// and nodes beyond the announced size are reported and dropped with their cells.
const Case list_cases[] = {
    {"n=5 format=el1 labels embedded",
     "b a/b,a,2.5/  /a \"c d\" NA/c d",
     {{{0, 3.5, 0, 0, 0}, {0, 0, NA, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}}},
     "b,a,c d,c,d|b,a,c d,c,d|"},
    {"n=9 nm=3 format=el1 sym labels embedded",
     "a a/#/a b//b c 2/  /lone/",
     {{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {{0, 1, 0, 0}, {1, 0, 2, 0}, {0, 2, 0, 0}, {0, 0, 0, 0}},
      Rows(4, {0, 0, 0, 0})},
     "a,b,c,lone|a,b,c,lone|",
     {"Only 4 nodes found."}},
    {"n=2 format=el1 rec=no labels: q p labels embedded",
     "p q/p r",
     {{{NA, NA}, {1, NA}}},
     "q,p|q,p|",
     {"Data file contains 3 nodes, not 2"}},
    {"n=2 format=nl1 labels embedded",
     "a b b c/d a",
     {{{0, 2}, {0, 0}}},
     "a,b|a,b|",
     {"Data file contains 4 nodes, not 2 |b|c|d|"}},
    {"n=2 nm=2 format=nl1 sym",
     "3 1/1 2 x/;/2 2",
     {{{0, 1}, {1, 0}}, {{0, 0}, {0, 2}}},
     "||",
     {"ERROR: Item [3] is not a number between 1 and 2.", "ERROR: Item [x] is not a number between 1 and 2."}},
    {"nr=3 nc=1 format=el2 sym labels embedded",
     "a x 4/b y",
     {{{4}, {0}}},
     "a,b|x|",
     {"Only 2 rows found.", "2 alters (columns) found, not 1."}},
    {"nr=2 nc=2 format=nl2 col labels embedded", "2 x y x", {{{0, 0}, {2, 1}}}, "|x,y|"},
    {"nr=3 nc=2 format=nl1b", "3 2 2/7 0 1 1", {{{0, 1}, {0, 0}, {1, 0}}}},
    {"nr=3 nc=9 format=nl2b labels embedded",
     "a ignored/  x,x/next row/NEXT ROW/b/x/#",
     {{{2, 1, 1}, {1, 0, 0}}},
     "a,b|x,next,row|",
     {"INFO: 2 rows and 3 cols found in data file."}},
    {"n=3 format=rl1 labels embedded", "  a b,a b", {{{2, 3, NA}, {NA, NA, NA}, {NA, NA, NA}}}, "a,b|a,b|"},
    {"nr=1 nc=2 format=rl2", "1 2 5 1", {{{2, 1}}}, "||", {"ERROR: Item [5] is not a number between 1 and 2."}},
    {"format=freelist",
     "Émile/red apple/pear;/#/pear,/;/*Jo/fig!/kiwi",
     {{{1, 2, 0}, {0, 1, 0}, {0, 0, 1}}},
     "Émile,R2,Jo|red apple,pear,fig|",
     {"Only 3 respondents (rows) found.", "Only 3 items (columns) found."}},
    {"nr=1 nc=2 nm=2 format=wl rec=no", "#A/ to be to/!/#A/be", {{{2, 1}}, {{0, 1}}}, "A|to,be|"},
    {"nr=1 nc=3 format=wl", "#A/\"no , no\"\tno,,never", {{{1, 1, 1}}}, "A|\"no,no\",no|"},
};

// With rec=no a cell that no line names is NA instead of 0. In the sym el3 case "a b 1 4" fills
// both directions, but a pair given both ways keeps both values, 1 for c to a and 7 for a to c. In
// the ea2 case the second line for the pair 1 2 adds 3 and 4 to its 1 and 1, and its absent third
// value turns the sum into NA.
const Case stack_cases[] = {
    {"n=3 nm=3 format=el3 rec=no all labels embedded",
     "a x r/a x r/b x s 5/!/c x r",
     {{{2}, {NA}}, {{NA}, {5}}},
     "a,b|x|r,s",
     {"Only 2 rows found.", "Only 1 columns found.", "Only 2 relations found."}},
    {"n=3 format=el3 sym labels embedded",
     "a b 1 4/c a 1/a c 1 7",
     {{{0, 4, 7}, {4, 0, 0}, {1, 0, 0}}},
     "a,b,c|a,b,c|"},
    {"nr=1 nc=2 nm=3 format=ea2 sym rec=no", "1 1 1 0 2/1 2 1 1 1/1 2 3 4", {{{1, 4}}, {{0, 5}}, {{2, NA}}}},
    {"nr=1 nc=3 nm=2 format=ea1 all labels embedded",
     "r s/a b 1 2",
     {{{0, 1}, {0, 0}}, {{0, 2}, {0, 0}}},
     "a,b|a,b|r,s",
     {"Only 2 nodes found."}},
    {"nr=1 nc=2 nm=2 format=quila all labels embedded", "x y/a s t", {{{1, 0}}, {{0, 1}}}, "a|x,y|s,t"},
    {"nr=2 nc=2 format=quila", "2 0 1", {{{0, 0}, {0, 1}}}},
};

// Takes the fixture's message list by reference, because it has to empty the list between cases.
void expect_all(std::span<const Case> cases, Texts& boxes) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const DLData data = data_in(c.file());
        const tsmat& m = data.description;
        EXPECT_EQ(cells_of(data), c.cells);
        EXPECT_EQ(fmt::format("{}|{}|{}", fmt::join(m.rdvn, ","), fmt::join(m.cdvn, ","), fmt::join(m.mdvn, ",")),
                  c.labels);
        // Comparing and clearing in one step keeps the messages of one case out of the next.
        EXPECT_EQ(std::exchange(boxes, {}), c.boxes);
    }
}

TEST_F(DLReader, MatrixLayouts) { expect_all(matrix_cases, seen.messages); }
TEST_F(DLReader, ListLayouts) { expect_all(list_cases, seen.messages); }
TEST_F(DLReader, ThreeDimensionalLayouts) { expect_all(stack_cases, seen.messages); }

// The expected cells are built by repeating the draws with SystemRandom, then the same seed is
// given to the reader as the first number of the data.
TEST_F(DLReader, QuestionnairesUndoTheOrderOfTheirSeed) {
    const auto cells = [](const std::string& header, const std::string& data) {
        return cells_of(data_in(Case{header, data}.file())).front();
    };
    // Every place swaps with one drawn from the whole range, not just from the places left, so n
    // items cost exactly n draws. Another way of shuffling would give other orders from the same
    // seed.
    const auto order = [](int n) {
        std::vector<int> places(n);
        std::iota(places.begin(), places.end(), 0);
        for (int& place : places) std::swap(place, places[SystemRandom(n)]);
        return places;
    };
    // These layouts take the seed as a signed 16-bit number: 40000 - 65536 = -25536. The same cut
    // turns the 65536 of the qv case above into 0, which leaves the answers in their plain order.
    RandSeed = static_cast<std::uint32_t>(-25536);
    // The row order must be drawn before the column order, since q continues from the state that p
    // leaves behind.
    const std::vector<int> p = order(4), q = order(3);
    Rows vector(1, {0, 0, 0, 0}), square(4, {0, 0, 0, 0}), oblong(4, {0, 0, 0}), numbered(2, {0, 0});
    for (int i = 0; i < 4; ++i) {
        // Answer i + 1 belongs to the item p[i]. In the 2 x 2 matrix items are counted along the
        // rows, so p[i] = 3 means row 3 / 2 = 1 and column 3 % 2 = 1, counted from 0.
        vector[0][p[i]] = numbered[p[i] / 2][p[i] % 2] = i + 1;
        // A square layout uses the one order for rows and columns alike, while the oblong one
        // needs the second draw for its columns.
        for (int j = 0; j < 4; ++j) square[p[i]][p[j]] = 4 * i + j + 1;
        for (int j = 0; j < 3; ++j) oblong[p[i]][q[j]] = 3 * i + j + 1;
    }
    // The seed and then sixteen answers; the layouts with fewer cells use the first 4 or 12 of
    // them.
    const std::string data = "40000 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
    // Guards the test itself: if this seed left the order unchanged, a reader that never undid it
    // would pass too.
    EXPECT_NE(vector, (Rows{{1, 2, 3, 4}}));
    EXPECT_EQ(cells("nr=1 nc=4 format=qv", data), vector);
    EXPECT_EQ(cells("n=4 format=q1fm", data), square);
    EXPECT_EQ(cells("nr=4 nc=3 format=q2", data), oblong);
    EXPECT_EQ(cells("n=2 format=qpr2", data), numbered);

    // Here the seed is used whole, unlike the 16-bit one above.
    RandSeed = 40000;
    Rows triads(1, {0, 0, 0, 0});
    // The order of the triads is drawn once, then an order of three items for each triad as it
    // comes up. The answer is 2 throughout, so the item shown second, order(3)[1], is the one
    // chosen, counted from 1.
    for (const int triad : order(4)) triads[0][triad] = order(3)[1] + 1;
    EXPECT_EQ(cells("nr=1 nc=4 format=triads", "40000 2222"), triads);

    RandSeed = 7;
    const std::pair<int, int> pairs[] = {{1, 0}, {2, 0}, {2, 1}};
    Rows chosen(3, {0, 0, 0});
    // The pairs are shuffled first, then one draw of two per pair decides which side is shown
    // first. Answer 1 takes the first side, so a swapped pair marks the mirrored cell; rec makes
    // the cells not chosen 0.
    for (const int number : order(3)) {
        const auto [a, b] = pairs[number];
        (order(2)[0] == 0 ? chosen[a][b] : chosen[b][a]) = 1;
    }
    EXPECT_EQ(cells("n=3 format=pc rec", "7 1 1 1"), chosen);
}

// The reader restarts the generator it is given from the questionnaire's seed, and the shared one stays put.
TEST_F(DLReader, AQuestionnaireReseedsTheGeneratorItIsGiven) {
    const std::string file = "dl n=4 format=q1fm data:\n40000 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
    RandSeed = 12345;
    const DLData shared = data_in(file);
    // Keeps the state that the first reading left and puts 12345 back, so that a draw from the
    // shared generator in the second reading would show.
    const std::uint32_t after = std::exchange(RandSeed, 12345);
    SystemGenerator own(7);
    const DLData mine = data_in(file, {.generator = &own});
    EXPECT_EQ(RandSeed, 12345u);
    // Equal end states show that the start value 7 had no influence and that both readings made
    // the same draws.
    EXPECT_EQ(own.state(), after);
    EXPECT_EQ(cells_of(mine), cells_of(shared));
}

// The first file announces a single matrix, so its reading ends at the line "#Bob". That line must
// not become the label or the piles of the next file.
TEST_F(DLReader, APileSortLeavesNoLineForTheNextFile) {
    (void)data_in("dl n=2 format=pilesort data:\n#Ann\n1 2\n#Bob\n1");
    const DLData next = data_in("dl n=2 format=pilesort data:\n#Cy\n2");
    EXPECT_EQ(texts_of(next.description.mdvn), Texts{"Cy"});
    EXPECT_EQ(cells_of(next), (std::vector<Rows>{{{0, 0}, {0, 1}}}));
}

TEST_F(DLReader, TheNewerGenerationCollectsItsComplaintsAndKnowsMoreBlocks) {
    // The line of the unknown node 7 is dropped whole, while the line of node 1 loses only its 9
    // and 7. The ID 7 occurs twice but is listed once.
    const DLData numbered = data_in("dl n=2 nm=2 format=nl1 data:\n7 1 2\n1 2 9 7\n!\n2 1", newer);
    EXPECT_EQ(cells_of(numbered), (std::vector<Rows>{{{0, 1}, {0, 0}}, {{0, 0}, {1, 0}}}));
    EXPECT_EQ(numbered.messages, (Texts{"ERROR: File contains the following bad IDs:", "7", "9"}));

    // The empty item between the two commas makes no node, so two remain and the matrix shrinks to
    // 2 x 2.
    const DLData named = data_in("dl nr=3 nc=4 format=nl1 sym labels embedded data:\na,,b", newer);
    EXPECT_EQ(cells_of(named).front(), (Rows{{0, 1}, {1, 0}}));
    EXPECT_EQ(named.messages, (Texts{"ERROR: Unequal number of rows and columns -- impossible for nodelist1 format.",
                                     "WARNING: Only 2 nodes found."}));

    // "nodes 1-2" selects rows and columns 1 to 2 at once. Cells outside the blocks are 0 here
    // even with rec=no.
    const DLData blocks =
        data_in("dl n=3 format=bm rec=no data:\nnodes 1-2\nvalue 3\nrows 3\ncols 1\ndensity 1", newer);
    EXPECT_EQ(cells_of(blocks).front(), (Rows{{3, 3, 0}, {3, 3, 0}, {1, 0, 0}}));
    EXPECT_EQ(seen.messages, Texts{});
}

TEST_F(DLReader, AQuoteDoubledInsideAQuotedLabelStandsForOne) {
    // In the header, in a matrix's lines and its own label, and in a list, where a quoted "#" starts no new matrix.
    const DLData full = data_in(
        "dl n=2 format=fm\nrow labels:\n\"The \"\"Boss\"\"\" 'O\"Neil'\ncolumn labels embedded\n"
        "matrix labels embedded\ndata:\n\"\u201C\u201Ca \u201D\u201Db\"\n\"x\"\"\" \"\"\"\"\n1 2\n3 4\n");
    // In the row label the pair of quotes before the last stands for one quote, and the last ends
    // the label. Within single quotes a double quote is plain text.
    EXPECT_EQ(texts_of(full.description.rdvn), (Texts{"The \"Boss\"", "O\"Neil"}));
    EXPECT_EQ(texts_of(full.description.cdvn), (Texts{"x\"", "\""}));
    EXPECT_EQ(texts_of(full.description.mdvn), Texts{"\u201Ca \u201Db"});
    EXPECT_EQ(cells_of(full), (std::vector<Rows>{{{1, 2}, {3, 4}}}));

    const DLData list = data_in("dl n=2 format=el1 labels embedded data:\n\"a\"\"b\", \"#c\" 2\n\"#c\" \"a\"\"b\"\n");
    EXPECT_EQ(texts_of(list.description.rdvn), (Texts{"a\"b", "#c"}));
    EXPECT_EQ(cells_of(list), (std::vector<Rows>{{{0, 2}, {1, 0}}}));
    EXPECT_EQ(seen.messages, Texts{});
}

// Both the 4000 words and the 5000 columns announced exceed the limit, so the column count must
// come down to the words kept.
TEST_F(DLReader, TextsKeepTheirFirstWordsOnly) {
    std::string file = "dl nr=1 nc=5000 format=text labels embedded data:\nrow\n";
    for (int word = 0; word < 4000; ++word) file += fmt::format("w{} ", word);
    EXPECT_EQ(data_in(file).description.nc(), 3276);
    EXPECT_EQ(seen.messages.back(), "ERROR: Program limited to 3276 words. Additional words ignored.");
}

TEST_F(DLReader, RefusesMalformedDataAndAbsurdSizes) {
    // Each file is paired with a part of the message that refuses it. The sizes are far beyond
    // what the few bytes of data could fill, as with n=20000, which would take 400 million cells
    // for one value.
    const std::pair<std::string, const char*> files[] = {
        {"n=2 format=q2 data:\n1.5", "The seed [1.5]"},
        {"nr=3 nc=2 format=lh data:\n1 2 3 4 5 6", "LOWERHALF format needs as many rows as columns"},
        {"n=2 format=bm data:\nrows 1\nvalue x", "Not a valid floating point value: X"},
        {"n=2 format=bm data:\nrows " + RepeatStr("1-999999 ", 1000), "too many values"},
        {"n=2 format=bm data:\n" + RepeatStr("what\n", 1000), "ERROR: Unexpected characters (WHAT)"},
        {"n=2 nm=2 format=partition data:\n1 2;", "ERROR:  Unexpected end of file."},
        {"n=2 format=el1 labels embedded data:\n", "contains no data"},
        {"n=-3 data:\n1", "none at all"},
        {"n=99999999999999999999999 data:\n1", "too large"},
        {"n=100000 format=el1 data:\n1 2", "too large"},
        {"n=20000 data:\n1", "far more than the file holds"},
        {"n=200 nm=30000 format=el3 data:\n1 1 1", "far more than the file holds"},
        {"nm=2000000000 format=ea1 all labels embedded data:\na", "too many matrices"},
    };
    for (const auto& [file, message] : files) EXPECT_THAT(refusal_of("dl " + file), HasSubstr(message));
    // A huge size alone is no reason to refuse: with embedded labels the matrix takes the size of
    // the nodes found, here two.
    EXPECT_EQ(data_in("dl n=2000000000 format=el1 labels embedded data:\na b").description.nr(), 2);
}

TEST_F(DLReader, SurvivesDamagedFiles) {
    const char* const splinters[] = {"\n",           "!",      "#",      ";",      ",",     "\"",  "-", "0", "9",
                                     " 2147483647 ", " nr=5 ", " nc=1 ", " nm=2 ", " sym ", "\xC3"};
    // The constant seed repeats the same damage in each run of a build, so a failure can be found
    // again.
    std::mt19937 random(1);
    for (const std::span<const Case> cases : {std::span<const Case>(matrix_cases), {list_cases}, {stack_cases}}) {
        for (const Case& c : cases) {
            for (int round = 0; round < 200; ++round) {
                std::string file = c.file();
                // Each cut overwrites up to two characters or just inserts, at a place inside the
                // file. At least one character goes in each time, so the file never gets empty and
                // the remainder never divides by zero.
                for (int cut = 0; cut < 3; ++cut)
                    file.replace(random() % file.size(), random() % 3, splinters[random() % std::size(splinters)]);
                try {
                    DLData data = data_in(file, {round % 2 ? Generation::older : Generation::newer, 10'000});
                    // A file that still loads must be consistent enough to be sorted and selected
                    // from. A refusal through Error is as good an outcome; any other exception
                    // fails the test.
                    data.sort_by_labels();
                    EXPECT_EQ(data.selected_cells(data.description.nm()).nr(), data.description.nr());
                } catch (const Error&) {
                }
            }
        }
    }
}

}  // namespace
}  // namespace kovalt::test
