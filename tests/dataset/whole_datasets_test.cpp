/*
 * Writes small datasets under short names, runs a library operation on them and compares what is
 * read back, either as cells and labels or as the raw bytes of the .##d file. The steps of a test
 * pass data on through those names, so a later read depends on the writes before it. The expected
 * values also fix how numbers change on conversion between types, and what becomes of missing
 * cells.
 */
#include "dataset/join_datasets.h"
#include "dataset/sparse_dataset.h"
#include "dataset/transpose_dataset.h"
#include "dataset/vector_datasets.h"
#include "platform/error.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using WholeDatasets = Sandbox;

TEST_F(WholeDatasets, EveryRearrangementMovesCellsAndLabelsAlike) {
    // The cell in row i, column j of level k holds the digits k, i, j.
    tsmat3 cube(3, 4, 2);
    for (int k = 1; k <= 2; ++k) {
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 4; ++j) cube(k, i, j) = 100 * k + 10 * i + j;
        }
    }
    // The labels are the parts that each cell is summed from: the cell at level 2, row 3, column 4
    // holds 234 = 200 + 30 + 4. A cell that moved without its labels, or the reverse, would break
    // that sum.
    cube.mdvn = {"100", "200"};
    cube.rdvn = {"10", "20", "30"};
    cube.cdvn = {"1", "2", "3", "4"};
    cube.title = "T";

    // An empty or repeated word leaves shape and title alone, and two different words swap those
    // dimensions. The last two cases rotate all three: in the first of them the 2 levels become
    // the rows, so 3 x 4 x 2 turns into 2 x 3 x 4.
    const std::vector<std::tuple<Texts, std::array<int, 3>, std::string>> cases{
        {{"", "r", "c"}, {3, 4, 2}, "T"},
        {{"rows", "rows", ""}, {3, 4, 2}, "T"},
        {{"cols", "ROWS", ""}, {4, 3, 2}, "T/ rows <-> cols"},
        {{"Levels", "Rows", ""}, {2, 4, 3}, "T/ rows <-> levs"},
        {{"matrices", "", "cols"}, {3, 2, 4}, "T/ cols <-> levs"},
        {{"r", "l", "c"}, {2, 3, 4}, "T/ rows->cols, levs->rows, cols->levs"},
        {{"l", "c", "r"}, {4, 2, 3}, "T/ levs->cols, cols->rows, rows->levs"},
    };
    for (const auto& [words, shape, title] : cases) {
        // The transposition writes over its own input, so each case must start from a freshly
        // saved cube.
        save_dataset("cube", cube);
        TransposeDataset("cube", "cube", TransposeCode(words[0], words[1], words[2]));
        tsmatds m = open_dataset("cube");
        EXPECT_EQ(m.title, title);
        ASSERT_EQ((std::array{m.nr(), m.nc(), m.nm()}), shape);
        for (const int k : m.matrices()) {
            for (int i = 1; i <= m.nr(); ++i) {
                for (int j = 1; j <= m.nc(); ++j)
                    EXPECT_EQ(m(i, j), std::stoi(m.mdvn[k]) + std::stoi(m.rdvn[i]) + std::stoi(m.cdvn[j])) << title;
            }
        }
    }
}

TEST_F(WholeDatasets, JoiningNamesColumnsAndWarnsOfWhatDoesNotFit) {
    write_stack("age", {{{1}}, {{2}}}, {{"Ann"}, {"Years"}});
    write_stack("p", {{{3, 4}}, {{5, 6}}}, {.columns = {"A", "B"}});
    write_stack("q", {{{7, 8}}, {{9, 0}}}, {.columns = {"a", "C"}});
    write_dataset("flat", {{1, 2}}, {.columns = {"Y", "Z"}});

    const tsmat3 joined = JoinDatasetsAsColumns({"age", "flat", "p"});
    // A dataset with a single column gives it the dataset's name, so "age" stands here and not
    // "Years". The dataset flat has one matrix where the first has two, and is left out with a
    // message.
    EXPECT_THAT(texts_of(joined.cdvn), ElementsAre("age", "A", "B"));
    EXPECT_THAT(texts_of(joined.rdvn), ElementsAre("Ann"));
    EXPECT_TRUE(has_cells(joined.level(2), {{2, 5, 6}}));
    EXPECT_THAT(seen.messages, ElementsAre(HasSubstr("flat")));
    // A and a differ only in case, which is enough of a clash for all columns to be prefixed with
    // their dataset's name, without its path.
    EXPECT_THAT(texts_of(JoinDatasetsAsColumns({"p", "./q"}).cdvn), ElementsAre("p-A", "p-B", "q-a", "q-C"));
    EXPECT_THROW((void)JoinDatasetsAsColumns({}), Error);
}

TEST_F(WholeDatasets, VectorsAreSavedAndLoadedAsRowsOrColumns) {
    WriteVectorDataset("row", tivec{4, 300}, {datatype::bytedt, Line::row, {"x", "y"}, "Class", "Partition"});
    // 300 does not fit in a byte and is stored as 0, not as the wrapped value 44.
    EXPECT_EQ(read_bytes("row.##d"), stored<std::uint8_t>({4, 0}));
    EXPECT_THAT(texts_of(load_header("row").rdvn), ElementsAre("Class"));
    EXPECT_EQ(load_header("row").title, "Partition");
    const auto [values, labels] = LoadVectorFromDatasetWithLabels("row", "r", 0);
    EXPECT_EQ(values, (tsvec{4, 0}));
    EXPECT_THAT(texts_of(labels), ElementsAre("x", "y"));

    WriteTvecDataset("column", tdvec{-1.5, missing});
    EXPECT_EQ(LoadDatasetRowOrColumn("column", "Column", 1), (tsvec{-1.5, missing}));
    // As an integer -1.5 becomes -2, where a plain cast would give -1.
    EXPECT_EQ(LoadVectorFromDataset<int>("column", "D", 1), tivec{-2});
    EXPECT_THROW((void)LoadDatasetRowOrColumn("column", "c", 2), Error);
    EXPECT_THROW((void)LoadVectorFromDataset("column", "x", 1), Error);
}

TEST_F(WholeDatasets, CountsAreReadFromCellsOfAnyType) {
    save_dataset("wide", matrix_of({{5e9, 2.5, NA, -3}}), datatype::extendeddt);
    // 5e9 is beyond 32 bits, so the counts must be read as 64-bit integers; 2.5 comes back as 2
    // and the missing cell as 0.
    EXPECT_EQ(load_line<std::int64_t>("wide", Line::row, 1), (tvec<std::int64_t>{5'000'000'000, 2, 0, -3}));
    // A node list row starts with its length: 2 entries follow, columns 4 and 2, which read back
    // as ones in those places.
    write_raw_dataset("members", datatype::nodelistdt, 1, 4, 1, stored({2, 4, 2}));
    EXPECT_EQ(load_line<std::int64_t>("members", Line::row, 1), (tvec<std::int64_t>{0, 1, 0, 1}));
}

TEST_F(WholeDatasets, ASparseMatrixKeepsOnlyItsNonZeroCells) {
    write_stack("s", {{{0, 2, NA}, {-1, 0, 0}}, {{0, 0, 5}, {0, 0, 0}}});
    auto m = open_dataset<tsparsematds>("s");
    m.loaddat();
    m.save("dense");
    EXPECT_TRUE(has_cells(read_dataset("dense"), {{0, 2, 0}, {-1, 0, 0}}));
    // The second loaddat moves on to the second matrix, whose single non-zero cell is the 5 in
    // column 3.
    m.loaddat();
    m.newcell(1, 1, 3);
    m.save("lists", datatype::nodelistdt);
    // Row 1 has two entries, column 3 before the later added column 1, and row 2 has none. The
    // list holds no values, so the 5 and the 3 are read back as 1.
    EXPECT_EQ(read_bytes("lists.##d"), stored({2, 3, 1, 0}));
    EXPECT_TRUE(has_cells(load_dataset<tsparsemat>("lists"), {{1, 0, 1}, {0, 0, 0}}));
}

}  // namespace
}  // namespace kovalt::test
