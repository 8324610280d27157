/*
 * Saves and loads small datasets in a sandbox folder and checks the exact bytes, labels and file
 * names that result. The fixture writes the stack that many tests read back, replace or fail to
 * replace. A matrix opened from a dataset takes its cells one matrix at a time. A save puts header
 * and data in place only when both are whole, so the tests that break one off expect the former
 * dataset and no other file. The last test needs no files and checks how shapes without cells are
 * refused.
 */
#include "dataset/dataset.h"

#include <csignal>

#include <sys/resource.h>

#include "dataset/input_checks.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using namespace std::string_literals;
using enum datatype;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class Dataset : public Sandbox {
protected:
    // The initializer of stack has run by the time this body starts, though it stands further
    // down. The label lists are for rows, columns and matrices, and then comes the title.
    Dataset() { write_stack("net", stack, {{"a", "b"}, {"x", "y", "z"}, {"one", "two"}, "Ties"}); }

    // Listing the folder as well as reading the dataset shows up a temporary file left behind.
    void expect_untouched() {
        EXPECT_EQ(read_stack("net"), stack);
        EXPECT_THAT(files_in("."), ElementsAre("net.##d", "net.##h"));
    }

    const std::vector<Rows> stack{{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, NA}}};
};

TEST_F(Dataset, MatricesAreStoredInOrderAndReadOneAfterAnother) {
    // Matrix after matrix, row by row, in singles; the missing cell is stored as 1e38.
    EXPECT_EQ(read_bytes("net.##d"), stored<float>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1e38f}));
    tsmatds m = open_dataset("net");
    EXPECT_FALSE(m.hasval());
    EXPECT_EQ(m.title, "Ties");
    EXPECT_THAT(texts_of(m.mdvn), ElementsAre("one", "two"));
    m.loaddat();
    // Other cells in another shape do not move the place in the file: the next load still brings
    // the second matrix at its full 2 by 3.
    m = matrix_of({{0}});
    m.loaddat();
    EXPECT_TRUE(has_cells(m, stack[1]));
    EXPECT_THROW(m.loaddat(), FileError);

    for (const int k : m.matrices({2, 1, 2})) EXPECT_TRUE(has_cells(m, stack[k - 1]));
    EXPECT_EQ(load_dataset<tsmat3>("net")(2, 1, 3), 9);
    EXPECT_THROW(require_square(m), Refusal);
    EXPECT_THAT([] { load_header("none"); }, ThrowsMessage<FileError>("Dataset none not found."));
}

TEST_F(Dataset, ShapeAndCellTypeAreReadFromTheHeaderAlone) {
    EXPECT_EQ(DatasetDimensions("net"), (DatasetShape{2, 3, 2}));
    EXPECT_EQ(ReadHeaderDatatype("net"), singledt);
    write_bytes("old.##h", "\5\2\0\1\0\1\0\0\0\0"s);
    EXPECT_EQ(ReadHeaderDatatype("old"), smallintdt);
    // The type can be told from this header but the shape cannot, which gives no value and no
    // message rather than an exception.
    EXPECT_EQ(DatasetDimensions("old"), std::nullopt);
    EXPECT_EQ(DatasetDimensions("none"), std::nullopt);
    EXPECT_TRUE(seen.messages.empty());
    EXPECT_THROW(ReadHeaderDatatype("none"), FileError);
}

TEST_F(Dataset, EachCellTypeLoadsInItsOwnWay) {
    write_dataset("v", {{2.5, -1, 0.3, 0, NA}});
    // As tbmat 0.3 becomes 1, as timat it rounds to 0; both turn the missing cell into 0, while
    // the doubles keep it missing.
    EXPECT_TRUE(has_cells(load_dataset<tbmat>("v"), {{1, 1, 1, 0, 0}}));
    EXPECT_TRUE(has_cells(load_dataset<timat>("v"), {{2, -1, 0, 0, 0}}));
    const tdmatds doubles = load_dataset<tdmatds>("v");
    EXPECT_TRUE(has_cells(doubles, {{2.5, -1, 0.3, 0, NA}}));
    EXPECT_TRUE(doubles.isna(1, 5));
}

TEST_F(Dataset, SavingOneMatrixOfSeveralCountsOne) {
    tsmatds m = load_dataset<tsmatds>("net");
    m.save("first", bytedt);
    EXPECT_EQ(read_bytes("first.##d"), "\1\2\3\4\5\6");
    EXPECT_THAT(texts_of(load_header("first").mdvn), ElementsAre("one"));
    m(1, 1) = 9;
    // An empty name is the one saved last, whose type stays.
    m.savehdr("");
    // The header announces the two matrices of the dataset that m was loaded from, so two calls
    // have to follow; both write the cells now in m.
    m.savedat();
    m.savedat();
    EXPECT_EQ(read_bytes("first.##d"), "\x09\2\3\4\5\6\x09\2\3\4\5\6");
    EXPECT_EQ(load_header("first").nm(), 2);

    m.rdsl = {2};
    m.cdsl = {3, 1};
    m.savedsl("part");
    EXPECT_EQ(read_bytes("part.##d"), stored({6.f, 4.f}));
    EXPECT_THAT(texts_of(load_header("part").cdvn), ElementsAre("z", "x"));
    m.rdsl = {3};
    EXPECT_THROW(m.savedsl("part"), Error);
}

TEST_F(Dataset, EveryCellTypeSavesOnlyItsSelection) {
    const auto saved_part = [](auto m) {
        m.rdsl = {2};
        m.cdsl = {3, 1};
        m.savedsl("part");
        return read_stack("part");
    };
    EXPECT_THAT(saved_part(load_dataset<timatds>("net")), ElementsAre(Rows{{6, 4}}));
    EXPECT_THAT(saved_part(load_dataset<tdmatds>("net")), ElementsAre(Rows{{6, 4}}));
    EXPECT_THAT(saved_part(load_dataset<tbmatds>("net")), ElementsAre(Rows{{1, 1}}));
}

TEST_F(Dataset, ASelectionOfDoublesIsSavedAsDoublesOrAsListsOfItsOwnPositions) {
    auto m = open_dataset<tdmatds>("net");
    m.rdsl = {2, 1};
    m.cdsl = {3, 2};
    m.ds.options.extent = Extent::selection;
    for ([[maybe_unused]] const int k : m.matrices()) m.savedat("part");
    m.savehdr("part");
    EXPECT_EQ(stored_type("part"), doubledt);
    // Rows 2, 1 by columns 3, 2 turn the first matrix into 6 5 and 3 2; the missing cell opens the
    // second.
    EXPECT_EQ(read_bytes("part.##d"), stored<double>({6, 5, 3, 2, double(1e38f), 11, 9, 8}));

    // m still holds the second matrix. Row 2 keeps a tie in column 2, the second selected: count
    // 1, position 2. Row 1 loses that one and keeps column 3, the first: count 1, position 1.
    m(1, 2) = 0;
    save_dataset("lists", m, {.dt = nodelistdt, .extent = Extent::selection});
    // Column 3 is the first of the selection, and a missing cell is no tie.
    EXPECT_EQ(read_bytes("lists.##d"), stored({1, 2, 1, 1}));
}

TEST_F(Dataset, ASelectionOfAStackTakesMatricesToo) {
    auto m = load_dataset<tsmat3ds>("net");
    m.mdsl = {2, 2, 1};
    m.cdsl = {2};
    // One label for two rows: the second is saved under its number.
    m.rdvn = {"short"};
    m.savedsl("part");
    EXPECT_EQ(read_stack("part"), (std::vector<Rows>{{{8}, {11}}, {{8}, {11}}, {{2}, {5}}}));
    EXPECT_THAT(texts_of(load_header("part").mdvn), ElementsAre("two", "two", "one"));
    EXPECT_THAT(texts_of(load_header("part").rdvn), ElementsAre("short", "2"));
}

TEST_F(Dataset, AnOutputMayReplaceItsInputWhicheverOfHeaderAndDataComesFirst) {
    for (const bool header_first : {true, false}) {
        // Read afresh in each pass, because the first pass has already added 100 to both matrices.
        const std::vector<Rows> before = read_stack("net");
        auto m = open_dataset<tdmatds>("net");
        if (header_first) m.savehdr("net");
        for ([[maybe_unused]] const int k : m.matrices()) {
            // Even after the first matrix has been written the name still gives the old dataset;
            // the new one takes its place once header and both matrices are complete.
            EXPECT_EQ(read_stack("net"), before);
            m(1, 1) += 100;
            m.savedat("NET.##d");
        }
        if (!header_first) m.savehdr("net");
        EXPECT_EQ(read_dataset("net", 2)(1, 1), before[1][0][0] + 100);
        // A header written first keeps the input's singles and the cells follow it; data written
        // first go out as the matrix's own doubles.
        EXPECT_EQ(stored_type("net"), header_first ? singledt : doubledt);
        EXPECT_THAT(files_in("."), ElementsAre("net.##d", "net.##h"));
    }
}

TEST_F(Dataset, AWriterCountsAndLabelsItsMatrices) {
    DatasetWriter writer("out", smallintdt);
    writer.append(matrix_of({{1, 2}}));
    writer.append(matrix_of<timat>({{3, -4}}), "last");
    EXPECT_THROW(writer.append(matrix_of({{1}, {2}})), FileError);
    writer.finish();
    EXPECT_EQ(read_bytes("out.##d"), stored<std::int16_t>({1, 2, 3, -4}));
    EXPECT_THAT(texts_of(load_header("out").mdvn), ElementsAre("1", "last"));

    save_dataset("empty", tsmat(3, 0));
    EXPECT_EQ(load_dataset("empty").nr(), 3);
}

TEST_F(Dataset, RowsLabelledAsTheyAreWrittenGiveTheBytesOfTheWholeTable) {
    tsmat3 table(3, 2, 2);
    for (int i = 1; i <= 3; ++i) table(2, i, 1) = table(1, i, 2) = static_cast<float>(i);
    table.title = "Ties";
    table.rdvn = {"plain", "tab\tbed", "Zoë"};
    table.cdvn = {"from", "to"};
    table.mdvn = {"", "second"};
    const auto written = [&](const std::string& name, int rows_labelled, int rows_written) {
        tsmat3 description;
        description.setdim(table.nr(), table.nc(), table.nm());
        description.title = table.title;
        description.cdvn = table.cdvn;
        description.mdvn = table.mdvn;
        DatasetWriter writer(name);
        // The order matters: first the description with everything but the row labels, next one
        // label per row, then the cells.
        writer.begin_rows(description);
        for (int i = 1; i <= rows_labelled; ++i) writer.label_row(i <= table.nr() ? table.rdvn[i] : "extra");
        for (int k = 1; k <= table.nm(); ++k) {
            for (int i = 1; i <= rows_written; ++i) writer.cells().savetyped<float>(table.level(k).row(i));
        }
        writer.finish();
    };
    for (const std::string form : {"", ".kov"}) {
        SCOPED_TRACE(form);
        save_dataset("whole" + form, table);
        written("streamed" + form, 3, 3);
        if (form.empty()) {
            EXPECT_EQ(read_bytes("streamed.##h"), read_bytes("whole.##h"));
            EXPECT_EQ(read_bytes("streamed.##d"), read_bytes("whole.##d"));
        } else {
            EXPECT_EQ(read_bytes("streamed.kov"), read_bytes("whole.kov"));
        }
        // A label too few or a row of cells too few is a FileError; a fourth label for three rows
        // is a logic_error.
        EXPECT_THROW(written("short" + form, 2, 3), FileError);
        EXPECT_THROW(written("short" + form, 3, 2), FileError);
        EXPECT_THROW(written("short" + form, 4, 3), std::logic_error);
    }
    EXPECT_THAT(files_in("."), ElementsAre("net.##d", "net.##h", "streamed.##d", "streamed.##h", "streamed.kov",
                                           "whole.##d", "whole.##h", "whole.kov"));
}

TEST_F(Dataset, AnUnfinishedWriteLeavesNothingBehind) {
    // The writer is destroyed at the end of this statement without finish, which must drop what it
    // wrote.
    DatasetWriter("net").append(tsmat(1, 1));
    expect_untouched();

    auto m = load_dataset<tsmatds>("net");
    m.savehdr("net");
    m.savedat();
    // The header announced two matrices and one was written, so closing refuses the pair.
    EXPECT_THAT([&] { m.ds.closeoutfile(); }, ThrowsMessage<FileError>(HasSubstr("net.##h")));
    EXPECT_THAT([&] { m.save("nowhere/net"); },
                ThrowsMessage<FileError>("ERROR: Unable to open file nowhere/net.##h for OUTPUT."));
    expect_untouched();
}

TEST_F(Dataset, ASaveThatRunsOutOfSpaceLeavesTheOldDataset) {
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit goes down to 1000 bytes; the hard one stays, so that the usual value can
    // be set again.
    const rlimit tight{1000, usual.rlim_max};
    // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error instead.
    const auto usual_handler = std::signal(SIGXFSZ, SIG_IGN);
    tsmat long_header(1, 1);
    long_header.rdvn = {std::string(2000, 'x')};

    setrlimit(RLIMIT_FSIZE, &tight);
    // Here 40000 bytes of cells are too many for the data; in the next save the label of 2000
    // characters makes the header too long.
    EXPECT_THROW(save_dataset("net", tsmat(100, 100)), FileError);
    EXPECT_THROW(save_dataset("net", long_header), FileError);
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, usual_handler);
    expect_untouched();
}

TEST_F(Dataset, BeingKilledDuringASaveLeavesTheOldDatasetAndNoLitter) {
    const auto die_half_way = [] {
        DatasetWriter writer("net");
        writer.append(tsmat(1000, 1000));
        // SIGKILL cannot be caught and no destructor runs, so the writer gets no chance to tidy
        // up. EXPECT_EXIT runs this in a child process.
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(die_half_way(), testing::KilledBySignal(SIGKILL), "");
    expect_untouched();
}

TEST_F(Dataset, SavingReplacesTheDatasetThatTheNameWouldLoad) {
    write_raw_dataset("Wave.2", bytedt, 1, 1, 1, "\7");
    // Blanks and quotes around the name are dropped, and .2 belongs to the name rather than being
    // a file ending, or the save below would make wave.##h.
    EXPECT_TRUE(has_cells(load_dataset(" \"WAVE.2\" "), {{7}}));
    save_dataset("wave.2", tsmat(1, 1, 8), bytedt);
    EXPECT_EQ(read_bytes("Wave.2.##d"), "\x08");
    EXPECT_FALSE(file_exists("wave.##h"));
}

TEST_F(Dataset, AWindowsNameInAnyCaseFindsAndReplacesTheSameFiles) {
    std::filesystem::create_directory("Data");
    write_raw_dataset("Data/Net", bytedt, 1, 2, 1, "\1\2");
    EXPECT_TRUE(has_cells(load_dataset("DATA\\NET.##H"), {{1, 2}}));
    save_dataset("data\\net", tsmat(1, 2, 3), bytedt);
    EXPECT_THAT(files_in("Data"), ElementsAre("Net.##d", "Net.##h"));
    EXPECT_EQ(read_bytes("Data/Net.##d"), "\3\3");
}

TEST_F(Dataset, TheSingleFileFormHoldsTheCellsAfterTheHeader) {
    save_dataset("one.kov", load_dataset<tsmat3>("net"));
    EXPECT_EQ(read_bytes("one.kov"), read_bytes("net.##h") + read_bytes("net.##d"));
    EXPECT_EQ(read_stack("one"), stack);
    EXPECT_EQ(read_stack("one.kov"), stack);
}

TEST_F(Dataset, AHeaderIsReplacedOnlyByOneThatTheCellsCanFill) {
    save_dataset("one.kov", load_dataset<tsmat3>("net"), bytedt);
    // Twelve cells: singles in the pair's data file, bytes after the header of the single file.
    const std::string pair_cells = read_bytes("net.##d"), single = read_bytes("one.kov");
    const std::string single_cells = single.substr(single.size() - 12);
    for (const char* name : {"net", "one.kov"}) {
        // 13 cells are more than the 12 stored, so the old header stays; 4 cells fit, and the
        // first four are read.
        EXPECT_THROW(replace_header(name, header_of(tsmat(1, 13))), FileError);
        EXPECT_EQ(load_header(name).title, "Ties");
        replace_header(name, header_of(tsmat(1, 4)), {.version = 4020});
        EXPECT_EQ(ufile(name).header().version, 4020);
        EXPECT_TRUE(has_cells(load_dataset(name), {{1, 2, 3, 4}}));
    }
    // The cells that the smaller header leaves unread stay, all of them, for a header that reads them again.
    EXPECT_EQ(read_bytes("net.##d"), pair_cells);
    EXPECT_TRUE(read_bytes("one.kov").ends_with(single_cells));
}

TEST(InputChecks, ADatasetWithoutCellsIsRefusedInWordsOfItsShape) {
    const auto shaped = [](int rows, int columns, int matrices) {
        tsmat m;
        m.allocsize(rows, columns);
        m.setnm(matrices);
        return m;
    };
    // The words follow the numbers: 1 row but 0 rows, and the matrices are mentioned when there
    // are two but not when there is one.
    const std::tuple<tsmat, std::string> refused[] = {
        {shaped(0, 0, 1), "Dataset net has 0 rows and 0 columns, and so no"},
        {shaped(1, 0, 1), "Dataset net has 1 row and 0 columns, and so no"},
        {shaped(0, 1, 1), "Dataset net has 0 rows and 1 column, and so no"},
        {shaped(0, 5, 2), "Dataset net has 2 matrices of 0 rows and 5 columns, and so no"},
    };
    for (const auto& [m, words] : refused) {
        EXPECT_THAT([&] { require_cells(m, "net"); }, ThrowsMessage<Error>(HasSubstr(words + " cells.")));
        if (m.nr() + m.nc() > 0) {
            EXPECT_THAT([&] { require_network_shape(m, "net"); }, ThrowsMessage<Error>(HasSubstr(words + " network.")));
        }
    }
    // A network of no nodes is still one.
    EXPECT_NO_THROW(require_network_shape(shaped(0, 0, 3), "net"));
    EXPECT_NO_THROW(require_cells(shaped(1, 1, 1), "net"));
}

}  // namespace
}  // namespace kovalt::test
