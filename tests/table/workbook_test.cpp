#include "table/workbook.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include <gsf/gsf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "base/settings.h"
#include "base/values.h"
#include "platform/error.h"
#include "support/address_space_cap.h"
#include "support/biff.h"
#include "support/sandbox.h"
#include "table/sheet_matrix.h"
#include "table/table_exchange.h"

namespace kovalt {
namespace {

using namespace std::string_literals;

using WorkbookTest = test::Sandbox;
using test::Biff;
using test::write_compound_document;

/// An Office Open XML workbook of one sheet, made of its parts.
void write_xlsx(const char* path, const std::string& sheet, const std::string& shared_texts) {
    const std::pair<const char*, std::string> parts[] = {
        {"xl/workbook.xml", R"(<workbook xmlns:r="r"><sheets><sheet name="s" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", shared_texts},
    };
    zip_t* archive = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (const auto& [name, bytes] : parts) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

TEST_F(WorkbookTest, ReadsBackWhatItWritesWhateverTheExtension) {
    Workbook book;
    Worksheet& first = book.sheets.emplace_back("ties");
    first.set_text(0, 1, "Ann");
    first.set_number(1, 0, 0.1);
    first.set_number(2, 3, -2.5e-7);
    first.set_text(3, 2, "3.5");  // a text that reads as a number stays a text
    first.set_boolean(1, 1, true);
    book.sheets.emplace_back("empty");
    book.write("out.dat");

    const Workbook back = Workbook::read("out.dat");
    ASSERT_EQ(back.sheets.size(), 2u);
    const Worksheet& sheet = back.sheets[0];
    EXPECT_EQ(sheet.name, "ties");
    EXPECT_EQ(sheet.rows(), 4);
    EXPECT_EQ(sheet.columns(), 4);
    EXPECT_EQ(sheet.text(0, 1), "Ann");
    EXPECT_EQ(sheet.number(1, 0), 0.1);
    EXPECT_EQ(sheet.number(2, 3), -2.5e-7);
    EXPECT_EQ(sheet.kind(3, 2), SheetValue::text);
    EXPECT_EQ(sheet.text(3, 2), "3.5");
    EXPECT_EQ(sheet.kind(1, 1), SheetValue::boolean);
    EXPECT_TRUE(sheet.is_empty(0, 0));
    EXPECT_EQ(back.sheets[1].rows(), 0);
}

TEST_F(WorkbookTest, AFailedWriteLeavesTheOldFile) {
    test::write_bytes("old.xlsx", "old bytes");
    Workbook book;
    book.sheets.emplace_back("a/b");  // no sheet may be named so
    EXPECT_THROW(book.write("old.xlsx"), FileError);
    EXPECT_EQ(test::read_bytes("old.xlsx"), "old bytes");
}

/// Every name in the current folder, hidden ones included.
std::vector<std::string> all_files() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

TEST_F(WorkbookTest, AWriteKilledHalfWayLeavesNoProcessAndNoFile) {
    Workbook book;
    Worksheet& sheet = book.sheets.emplace_back("big");
    sheet.resize(1500, 1500);
    for (int r = 0; r < 1500; ++r) {
        for (int c = 0; c < 1500; ++c) sheet.set_number(r, c, r * 0.001 + c);
    }
    // Whatever holds the pipe's end, the program and the child that writes, keeps the pipe open.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t program = fork();
    if (program == 0) {
        ::close(ends[0]);
        book.write("big.xlsx");
        _exit(0);
    }
    ::close(ends[1]);
    // The program is killed once its child has begun to write.
    const std::string children = fmt::format("/proc/{0}/task/{0}/children", program);
    const auto has_child = [&] {
        std::ifstream list(children);
        pid_t child = 0;
        return bool(list >> child);
    };
    while (!has_child()) usleep(1000);
    usleep(200'000);
    ASSERT_EQ(kill(program, SIGKILL), 0);
    ASSERT_EQ(waitpid(program, nullptr, 0), program);
    char byte = 0;
    EXPECT_EQ(::read(ends[0], &byte, 1), 0);  // returns once no process holds the pipe
    ::close(ends[0]);
    EXPECT_THAT(all_files(), testing::ElementsAre());

    Workbook small;
    small.sheets.emplace_back("s").set_number(0, 0, 1);
    small.write("small.xlsx");
    EXPECT_THAT(all_files(), testing::ElementsAre("small.xlsx"));
}

TEST_F(WorkbookTest, AWrittenFileHasTheModesOfAnyNewFileOrKeepsItsOwn) {
    const mode_t usual = umask(027);
    Workbook book;
    book.sheets.emplace_back("s").set_number(0, 0, 1);
    book.write("new.xlsx");
    test::write_bytes("old.xlsx", "old");
    chmod("old.xlsx", 0604);
    book.write("old.xlsx");
    umask(usual);
    struct stat status {};
    ASSERT_EQ(stat("new.xlsx", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    ASSERT_EQ(stat("old.xlsx", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0604u);
    EXPECT_EQ(Workbook::read("old.xlsx").sheets.at(0).number(0, 0), 1);
}

TEST_F(WorkbookTest, AMatrixIsReadFromTheUsedRangeWhereverItStarts) {
    // Used range C3:E5: the labels are its first row and column, its corner names the matrix.
    Workbook book;
    Worksheet& sheet = book.sheets.emplace_back("net");
    sheet.set_text(2, 2, "corner");
    sheet.set_text(2, 3, "b");
    sheet.set_text(2, 4, "c");
    sheet.set_text(3, 2, "a");
    sheet.set_number(3, 3, 1);
    sheet.set_text(3, 4, "x");
    sheet.set_text(4, 2, "d");
    sheet.set_number(4, 4, 2);
    book.write("net.xlsx");

    std::string name = "unchanged";
    const tsmat m = ReadWorkbookSheetMatrix("net.xlsx", 1, {}, name);
    EXPECT_EQ(name, "net");
    ASSERT_EQ(m.nr(), 2);
    ASSERT_EQ(m.nc(), 2);
    EXPECT_EQ(m.cdvn[1], "b");
    EXPECT_EQ(m.cdvn[2], "c");
    EXPECT_EQ(m.rdvn[1], "a");
    EXPECT_EQ(m.rdvn[2], "d");
    EXPECT_EQ(m(1, 1), 1.0f);
    EXPECT_TRUE(is_missing(m(1, 2)));  // a text
    EXPECT_TRUE(is_missing(m(2, 1)));  // an empty cell
    EXPECT_EQ(m(2, 2), 2.0f);

    const tsmat bare = ReadWorkbookSheetMatrix(
        "net.xlsx", 1, {.label_row = false, .label_column = false, .naming = SheetMatrixName::top_left_cell}, name);
    EXPECT_EQ(name, "corner");
    EXPECT_EQ(bare.nr(), 3);
    EXPECT_EQ(bare.nc(), 3);
    EXPECT_EQ(bare(2, 2), 1.0f);
    const tsmat capped = ReadWorkbookSheetMatrix("net.xlsx", 1, {.most_rows = 1}, name);
    EXPECT_EQ(capped.nr(), 1);
    EXPECT_EQ(capped.rdvn[1], "a");
}

/// A workbook stream of one sheet, whose cells are `cells` in a sheet of `declared_rows` x 3 cells.
std::string xls_of(const std::string& cells, std::uint32_t declared_rows = 3) {
    return test::biff_stream({{"sheet", cells, declared_rows, 3}});
}

std::string xls_with_formulas(std::uint32_t declared_rows = 3) {
    Biff cells;
    cells.record(0x0203, Biff::cell(0, 0, 16) + Biff::number(2.5));                  // NUMBER
    cells.record(0x0006, Biff::formula(0, 1, Biff::number(7)));                      // a number
    cells.record(0x0006, Biff::formula(1, 0, "\x00\x00\x00\x00\x00\x00\xFF\xFF"s));  // a text ...
    cells.record(0x0207, "\x02\x00\x00hi"s);                                         // ... "hi"
    cells.record(0x0006, Biff::formula(1, 2, "\x02\x00\x07\x00\x00\x00\xFF\xFF"s));  // #DIV/0!
    cells.record(0x0006, Biff::formula(2, 1, "\x01\x00\x01\x00\x00\x00\xFF\xFF"s));  // TRUE
    return xls_of(cells.bytes(), declared_rows);
}

TEST_F(WorkbookTest, ReadsTheCachedResultsOfFormulasInAnOlderWorkbook) {
    write_compound_document("old.xlsx", xls_with_formulas());  // the extension does not decide
    const Workbook book = Workbook::read("old.xlsx");
    ASSERT_EQ(book.sheets.size(), 1u);
    const Worksheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, "sheet");
    EXPECT_EQ(sheet.number(0, 0), 2.5);
    EXPECT_EQ(sheet.kind(0, 1), SheetValue::number);
    EXPECT_EQ(sheet.number(0, 1), 7);
    EXPECT_EQ(sheet.text(1, 0), "hi");
    EXPECT_EQ(sheet.kind(1, 2), SheetValue::error);
    EXPECT_EQ(sheet.text(1, 2), "#DIV/0!");
    EXPECT_EQ(sheet.kind(2, 1), SheetValue::boolean);
    EXPECT_EQ(sheet.rows(), 3);
    EXPECT_EQ(sheet.columns(), 3);
    for (const auto& entry : std::filesystem::directory_iterator(settings.ScratchPath)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("workbook-")) << entry.path();  // nothing left
    }
}

TEST_F(WorkbookTest, ADateInAnOlderWorkbookIsItsSerialNumber) {
    // As NUMBER, RK and MULRK records, the last with a date and a time of day; and a number beside them.
    Biff cells;
    cells.record(0x0203, Biff::cell(0, 0, 15) + Biff::number(45000.5));
    std::string rk = Biff::cell(0, 1, 15);
    Biff::put32(rk, 45001 << 2 | 2);  // an integer
    cells.record(0x027E, rk);
    std::string mulrk;
    Biff::put16(mulrk, 1), Biff::put16(mulrk, 0);
    Biff::put16(mulrk, 15), Biff::put32(mulrk, 4400000 << 2 | 3);  // an integer of hundredths
    Biff::put16(mulrk, 15), Biff::put32(mulrk, 0x3FD00000);        // the upper half of the double 0.25
    Biff::put16(mulrk, 1);
    cells.record(0x00BD, mulrk);
    cells.record(0x0203, Biff::cell(1, 2, 16) + Biff::number(3.5));
    write_compound_document("dates.xls", xls_of(cells.bytes(), 2));

    const Worksheet sheet = Workbook::read("dates.xls").sheets.at(0);
    const struct {
        int row, column;
        double serial;
    } expected[] = {{0, 0, 45000.5}, {0, 1, 45001}, {1, 0, 44000}, {1, 1, 0.25}, {1, 2, 3.5}};
    for (const auto& cell : expected) {
        EXPECT_EQ(sheet.kind(cell.row, cell.column), SheetValue::number) << cell.row << " " << cell.column;
        EXPECT_EQ(sheet.number(cell.row, cell.column), cell.serial) << cell.row << " " << cell.column;
    }
}

TEST_F(WorkbookTest, SheetNamesAreReadWithoutTheirCells) {
    Workbook book;
    book.sheets.emplace_back("Ties").set_number(0, 0, 1);
    book.sheets.emplace_back("Ann's view");
    book.write("two.xlsx");
    EXPECT_EQ(ListWorkbookSheets("two.xlsx"), (std::vector<std::string>{"Ties", "Ann's view"}));

    // Sheets whose cells cannot be read, which reading the names must not touch.
    write_compound_document("wide.xls", xls_with_formulas(60000));
    EXPECT_EQ(Workbook::sheet_names("wide.xls"), std::vector<std::string>{"sheet"});
    std::string damaged = test::read_bytes("two.xlsx");
    // The first sheet's part is gone under the name that the workbook gives it.
    int renamed = 0;
    for (std::size_t at = 0; (at = damaged.find("worksheets/sheet1.xml", at)) != std::string::npos; ++renamed)
        damaged[at + 16] = 'X';
    ASSERT_EQ(renamed, 2);  // its local and its central entry
    test::write_bytes("damaged.xlsx", damaged);
    EXPECT_EQ(Workbook::sheet_names("damaged.xlsx").size(), 2u);
    EXPECT_THROW((void)Workbook::read("damaged.xlsx"), FileError);
    test::write_bytes("text.xlsx", "id,age\n");
    EXPECT_THROW((void)Workbook::sheet_names("text.xlsx"), FileError);
}

TEST_F(WorkbookTest, ASheetHoldsTheCellsItHasHoweverFarApart) {
    // Two sheets of a 2 x 2 labelled matrix at A1 and -1 in the last cell of an older workbook, IV65536; the same
    // first sheet in a newer workbook; and a sheet whose dimension claims 60000 rows for three.
    write_compound_document("far.xls", test::far_cell_stream(2, 2));
    Workbook newer;
    Worksheet& far = newer.sheets.emplace_back("s1");
    far.set_text(0, 0, "m"), far.set_text(0, 1, "c1"), far.set_text(0, 2, "c2");
    far.set_text(1, 0, "r1"), far.set_text(2, 0, "r2");
    for (const int i : {1, 2}) {
        for (const int j : {1, 2}) far.set_number(i, j, 10 * i + j + 100);
    }
    far.set_number(65535, 255, -1);
    newer.write("far.xlsx");
    write_compound_document("wide.xls", xls_with_formulas(60000));

    // Each block of a sheet's used range would cost 256 MiB or more.
    const test::AddressSpaceCap cap;
    for (const char* name : {"far.xls", "far.xlsx"}) {
        const WorkbookFile book(name);
        const std::vector<std::string> names =
            name == "far.xls"s ? std::vector<std::string>{"s1", "s2"} : std::vector<std::string>{"s1"};
        EXPECT_EQ(Workbook::sheet_names(name), names) << name;
        ASSERT_EQ(book.sheet_names(), names) << name;
        const Worksheet sheet = book.sheet(0);
        EXPECT_EQ(sheet.rows(), 65536) << name;
        EXPECT_EQ(sheet.columns(), 256) << name;
        EXPECT_EQ(sheet.text(0, 2), "c2") << name;
        EXPECT_EQ(sheet.number(2, 1), 121) << name;
        EXPECT_TRUE(sheet.is_empty(2, 3)) << name;
        EXPECT_TRUE(sheet.is_empty(65535, 254)) << name;
        EXPECT_EQ(sheet.number(65535, 255), -1) << name;

        std::string label;
        const tsmat m = ReadExcelSheetMatrix(sheet, {.most_rows = 3, .most_columns = 3}, label);
        EXPECT_EQ(label, "s1");
        ASSERT_EQ(m.nr(), 3) << name;
        ASSERT_EQ(m.nc(), 3) << name;
        EXPECT_EQ(m.rdvn[2], "r2");
        EXPECT_EQ(m.cdvn[2], "c2");
        EXPECT_EQ(m(2, 2), 122.0f) << name;
        EXPECT_TRUE(is_missing(m(3, 3))) << name;
    }
    EXPECT_EQ(WorkbookFile("far.xls").sheet(1).number(1, 2), 212);
    EXPECT_EQ(Workbook::read("far.xls").sheets.at(1).number(65535, 255), -1);

    // The dimension's claim costs nothing.
    const Worksheet wide = Workbook::read("wide.xls").sheets.at(0);
    EXPECT_EQ(wide.rows(), 3);
    EXPECT_EQ(wide.columns(), 3);
    EXPECT_EQ(wide.text(1, 0), "hi");
}

TEST_F(WorkbookTest, ATableLoadStopsAtAnErrorValueWithAMessage) {
    write_compound_document("old.xls", xls_with_formulas());
    tstringdb table;
    loadfromexcel(table, "old.xls", 1);
    EXPECT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(table.getvalue(1, 0), "7");
    EXPECT_EQ(table.getvalue(0, 1), "hi");
    EXPECT_EQ(table.getvalue(1, 2), "");  // TRUE lies after the error
}

TEST_F(WorkbookTest, TheMemoryOfAReadFollowsTheCellsAndNotThePartsSizes) {
    // Some 64 MiB of shared texts, which deflate to a small file, and one cell that refers to the last of them.
    constexpr int texts = 12 << 20;
    std::string shared = "<sst>";
    for (int i = 0; i < texts; ++i) shared += "<si/>";
    shared += "<si><r><t>last</t></r><r><t> one</t></r></si></sst>";
    // A cell given twice keeps its last value, whichever kind each is.
    const std::string sheet = fmt::format(
        R"(<worksheet><sheetData><row><c t="s"><v>{0}</v></c><c t="s"><v>0</v></c>)"
        R"(<c r="C1"><v>7</v></c><c r="C1" t="s"><v>{0}</v></c><c r="D1" t="s"><v>{0}</v></c><c r="D1"><v>9</v></c>)"
        R"(</row></sheetData></worksheet>)",
        texts);
    write_xlsx("texts.xlsx", sheet, shared);
    shared = {};
    const test::AddressSpaceCap cap;
    const Workbook book = Workbook::read("texts.xlsx");
    EXPECT_EQ(book.sheets.at(0).text(0, 0), "last one");
    EXPECT_EQ(book.sheets.at(0).kind(0, 1), SheetValue::text);
    EXPECT_EQ(book.sheets.at(0).text(0, 1), "");
    EXPECT_EQ(book.sheets.at(0).text(0, 2), "last one");
    EXPECT_EQ(book.sheets.at(0).kind(0, 3), SheetValue::number);
    EXPECT_EQ(book.sheets.at(0).number(0, 3), 9);
}

TEST_F(WorkbookTest, RefusesDamagedAndAbsurdFilesWithTheirNames) {
    Workbook book;
    book.sheets.emplace_back("s").set_number(0, 0, 1);
    book.write("good.xlsx");
    const std::string good = test::read_bytes("good.xlsx");

    write_compound_document("blank.xls", std::string(64, '\0'));  // records of no kind
    test::write_bytes("cut.xlsx", good.substr(0, good.size() / 2));
    test::write_bytes("text.xlsx", "id,age\n");
    // A part whose entry in the archive's directory claims far more bytes than the whole archive has.
    std::string claims = good;
    const std::size_t entry = claims.find("PK\x01\x02"s, claims.find("PK\x01\x02"s) + 4);
    ASSERT_NE(entry, std::string::npos);
    for (const std::size_t at : {entry + 20, entry + 24}) std::memcpy(claims.data() + at, "\x00\x00\x00\x70", 4);
    test::write_bytes("boast.xlsx", claims);
    for (const char* name : {"blank.xls", "cut.xlsx", "text.xlsx", "boast.xlsx"}) {
        try {
            (void)Workbook::read(name);
            ADD_FAILURE() << name << " was read";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
            // Refused for the claim itself, before room for it was made.
            if (name == "boast.xlsx"s) {
                EXPECT_NE(std::string(error.what()).find("claims"), std::string::npos) << error.what();
            }
        }
    }
}

}  // namespace
}  // namespace kovalt
