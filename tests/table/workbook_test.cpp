#include "table/workbook.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>

#include <fmt/format.h>
#include <gsf/gsf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/settings.h"
#include "base/values.h"
#include "platform/error.h"
#include "support/address_space_cap.h"
#include "support/biff.h"
#include "support/biff_encryption.h"
#include "support/sandbox.h"
#include "support/workbook_files.h"
#include "support/xlsx.h"
#include "table/sheet_matrix.h"
#include "table/table_exchange.h"

namespace kovalt {
namespace {

using namespace std::string_literals;

using WorkbookTest = test::Sandbox;
using test::Biff;
using test::write_compound_document;
using test::write_xlsx;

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

TEST_F(WorkbookTest, AMatrixIsReadFromA1WhereverTheUsedRangeStarts) {
    // Used range C3:E5: row 1 and column A, empty, are the labels, and A1 names the matrix.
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
    ASSERT_EQ(m.nr(), 4);
    ASSERT_EQ(m.nc(), 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(m.cdvn[k] + m.rdvn[k], "") << k;
    EXPECT_TRUE(is_missing(m(1, 1)));  // an empty cell
    EXPECT_TRUE(is_missing(m(2, 2)));  // "corner", a text
    EXPECT_EQ(m(3, 3), 1.0f);
    EXPECT_TRUE(is_missing(m(3, 4)));  // a text
    EXPECT_EQ(m(4, 4), 2.0f);

    const tsmat bare = ReadWorkbookSheetMatrix(
        "net.xlsx", 1, {.label_row = false, .label_column = false, .naming = SheetMatrixName::top_left_cell}, name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(bare.nr(), 5);
    EXPECT_EQ(bare.nc(), 5);
    EXPECT_EQ(bare(4, 4), 1.0f);
    const tsmat capped = ReadWorkbookSheetMatrix("net.xlsx", 1, {.most_rows = 3}, name);
    EXPECT_EQ(capped.nr(), 3);
    EXPECT_EQ(capped(3, 3), 1.0f);
}

TEST_F(WorkbookTest, ANewerWorkbooksFormulaWithoutAResultIsAnEmptyTextItsIsoDateASerialNumberAndAHugeNumberNone) {
    // Cells as scripts write them, each in B1 of a workbook of its own.
    const std::string from_1904 = R"(<workbookPr date1904="1"/>)";
    const struct {
        std::string cell, book;
        SheetValue kind;
        double number;
    } cases[] = {
        // A formula without its result holds no number, but is a cell of the used range.
        {"<f>1+2</f><v></v>", {}, SheetValue::text, 0},
        {"<f>1+2</f>", {}, SheetValue::text, 0},
        {R"(<c r="B1" t="b"><f>1=1</f><v></v>)", {}, SheetValue::text, 0},
        {"<f>1+2</f><v>3</v>", {}, SheetValue::number, 3},
        {R"(<c r="B1" s="1">)", {}, SheetValue::empty, 0},  // neither formula nor value
        {R"(<c r="B1" t="d"><v>2021-03-04T12:00:00</v>)", {}, SheetValue::number, 44259.5},
        {R"(<c r="B1" t="d"><v>2021-03-04</v>)", {}, SheetValue::number, 44259},
        {R"(<c r="B1" t="d"><v>2021-03-04T06:00:30.5Z</v>)", {}, SheetValue::number, 44259 + 21630.5 / 86400},
        {R"(<c r="B1" t="d"><v>18:00</v>)", {}, SheetValue::number, 0.75},
        // The 1900 system counts a 1900-02-29.
        {R"(<c r="B1" t="d"><v>1900-01-01</v>)", {}, SheetValue::number, 1},
        {R"(<c r="B1" t="d"><v>1900-02-28</v>)", {}, SheetValue::number, 59},
        {R"(<c r="B1" t="d"><v>1900-03-01</v>)", {}, SheetValue::number, 61},
        {R"(<c r="B1" t="d"><v>2021-03-04T12:00:00</v>)", from_1904, SheetValue::number, 44259.5 - 1462},
        {R"(<c r="B1" t="d"><v>1904-01-01</v>)", from_1904, SheetValue::number, 0},
        // No date: texts as they were.
        {R"(<c r="B1" t="d"><v>2021-02-29</v>)", {}, SheetValue::text, 0},
        {R"(<c r="B1" t="d"><v>2021-03-04 12:00</v>)", {}, SheetValue::text, 0},
        {R"(<c r="B1" t="d"><v>24:00</v>)", {}, SheetValue::text, 0},
        // Beyond what a double holds: too large holds no number, too small is 0.
        {"<v>1E309</v>", {}, SheetValue::text, 0},
        {"<v>-1E309</v>", {}, SheetValue::text, 0},
        {"<v>1E-400</v>", {}, SheetValue::number, 0},
    };
    for (const auto& c : cases) {
        const std::string cell = c.cell.starts_with("<c ") ? c.cell + "</c>" : R"(<c r="B1">)" + c.cell + "</c>";
        write_xlsx("cell.xlsx", "<worksheet><sheetData><row>" + cell + "</row></sheetData></worksheet>", "<sst/>",
                   c.book);
        const Worksheet sheet = Workbook::read("cell.xlsx").sheets.at(0);
        EXPECT_EQ(sheet.kind(0, 1), c.kind) << c.cell;
        EXPECT_EQ(sheet.number(0, 1), c.number) << c.cell;
        if (c.kind == SheetValue::text) {
            EXPECT_EQ(sheet.columns(), 2) << c.cell;
        }
    }
}

TEST_F(WorkbookTest, ANewerWorkbooksNumberMayHaveAPlusSignAndWhiteSpaceAroundIt) {
    const auto sheet_of = [](const std::string& value) {
        write_xlsx("cell.xlsx",
                   R"(<worksheet><sheetData><row><c r="A1"><v>)" + value + "</v></c></row></sheetData></worksheet>",
                   "<sst/>");
        return Workbook::read("cell.xlsx").sheets.at(0);
    };
    const std::pair<std::string, double> numbers[] = {
        {"+3", 3}, {" 42 ", 42}, {"\t7\n", 7}, {"\r\n -2.5E1\t", -25}, {"+.5", 0.5}, {"\n+1e2 ", 100},
    };
    for (const auto& [value, number] : numbers) {
        const Worksheet sheet = sheet_of(value);
        EXPECT_EQ(sheet.kind(0, 0), SheetValue::number) << value;
        EXPECT_EQ(sheet.number(0, 0), number) << value;
    }
    // One sign, and nothing between it and the digits or inside the number.
    for (const std::string refused : {"+-3", "++3", "-+3", "+", "+ 3", "3 4", "1,5"}) {
        try {
            (void)sheet_of(refused);
            ADD_FAILURE() << refused << " was read";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find("has a number"), std::string::npos) << error.what();
        }
    }
}

TEST_F(WorkbookTest, ANumberBeyondTheRangeOfSinglesOrNoneAtAllIsAMissingCell) {
    // From halfway between the largest single and 2^128, a double rounds to an infinity.
    const double halfway = (double(FLT_MAX) + 0x1p128) / 2;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        float cell;
    } cases[] = {
        {1e300, missing},
        {-1e300, missing},
        {halfway, missing},
        {-halfway, missing},
        {3.4028236e38, missing},
        {3.4028235e38, FLT_MAX},
        {-3.4028235e38, -FLT_MAX},
        {std::nextafter(halfway, 0.0), FLT_MAX},
        {FLT_MAX, FLT_MAX},
        {0.1, 0.1f},
        {inf, missing},
        {-inf, missing},
        {std::nan(""), missing},
    };
    Worksheet sheet;
    for (std::size_t k = 0; k < std::size(cases); ++k) sheet.set_number(0, int(k), cases[k].x);
    std::string name;
    const tsmat m = ReadExcelSheetMatrix(sheet, {.label_row = false, .label_column = false}, name);
    ASSERT_EQ(m.nc(), int(std::size(cases)));
    for (std::size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(m(1, int(k) + 1), cases[k].cell) << cases[k].x;
}

/// A workbook stream of one sheet, whose cells are `cells` in a sheet of `declared_rows` x 3 cells.
std::string xls_of(const std::string& cells, std::uint32_t declared_rows = 3) {
    return test::biff_stream({{"sheet", cells, declared_rows, 3}});
}

/// The workbook of one sheet "sheet" is refused as damaged, while the names of its sheets, which are read without the
/// texts of its cells, are still read.
void expect_cells_refused_as_damaged(const std::string& path, const std::string& what) {
    try {
        (void)Workbook::read(path);
        ADD_FAILURE() << what << " was read";
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(path + " is no readable workbook")) << what;
    }
    EXPECT_EQ(Workbook::sheet_names(path), std::vector<std::string>{"sheet"}) << what;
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

TEST_F(WorkbookTest, AnOlderWorkbooksFormulaWhoseResultIsAnEmptyTextIsATextCellOfTheUsedRange) {
    // As scripts write a formula that they did not compute: an empty text of type 3, or of type 0 with an empty STRING
    // record or none; each at the edge of the sheet, which it keeps in the used range.
    const struct {
        std::string name, result, string_record;
    } cases[] = {
        {"type 3", "\x03\x00\x00\x00\x00\x00\xFF\xFF"s, {}},
        {"type 0, empty STRING", "\x00\x00\x00\x00\x00\x00\xFF\xFF"s, "\x00\x00\x00"s},
        {"type 0, no STRING", "\x00\x00\x00\x00\x00\x00\xFF\xFF"s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Biff cells;
        cells.number_cell(0, 0, 1);
        cells.record(0x0006, Biff::formula(1, 2, c.result));
        if (!c.string_record.empty()) cells.record(0x0207, c.string_record);
        write_compound_document("formula.xls", xls_of(cells.bytes()));
        const Workbook book = Workbook::read("formula.xls");
        const Worksheet& sheet = book.sheets.at(0);
        EXPECT_EQ(sheet.kind(1, 2), SheetValue::text);
        EXPECT_EQ(sheet.text(1, 2), "");
        EXPECT_EQ(sheet.rows(), 2);
        EXPECT_EQ(sheet.columns(), 3);
    }
}

/// The STRING record of a formula's text result and the CONTINUE records after it: the text's count of characters
/// and flags, then its bytes, split after so many bytes each into records that start with these bytes (a record's
/// flags, or nothing where the bytes go on without them).
std::string formula_text_records(std::size_t count, bool wide, const std::string& bytes,
                                 const std::vector<std::pair<std::size_t, std::string>>& splits = {}) {
    std::string first;
    Biff::put16(first, std::uint16_t(count)), first += char(wide ? 1 : 0);
    Biff records;
    std::size_t at = 0;
    for (std::size_t k = 0; k <= splits.size(); ++k) {
        const std::size_t end = k < splits.size() ? splits[k].first : bytes.size();
        records.record(k == 0 ? 0x0207 : 0x003C, (k == 0 ? first : splits[k - 1].second) + bytes.substr(at, end - at));
        at = end;
    }
    return records.bytes();
}

/// The bytes of a text in two bytes a character.
std::string wide_bytes(const std::string& text) {
    std::string bytes;
    for (const char16_t c : test::utf16_of(text)) Biff::put16(bytes, std::uint16_t(c));
    return bytes;
}

TEST_F(WorkbookTest, AFormulasTextReadsWholeWhateverRecordsStandBetweenAndHoweverItGoesOn) {
    // B1's formula of a text result, after 1 in A1: the records between it and its STRING record, then those.
    const auto b1 = [](const std::string& between, const std::string& text_records) {
        Biff cells;
        cells.number_cell(0, 0, 1);
        cells.record(0x0006, Biff::formula(0, 1, "\x00\x00\x00\x00\x00\x00\xFF\xFF"s));
        cells.bytes() += between + text_records;
        return cells.bytes();
    };
    const auto record = [](std::uint16_t type, const std::string& body) {
        Biff one;
        one.record(type, body);
        return one.bytes();
    };
    std::string cyrillic;
    for (int i = 0; i < 5000; ++i) cyrillic += "ё";
    const std::string ab = [] {
        std::string text;
        for (int i = 0; i < 6000; ++i) text += "ab";
        return text;
    }();
    const std::string mixed = std::string(8221, 'a') + "ёё";
    const std::string node2 = formula_text_records(5, false, "node2");
    const struct {
        std::string what;
        std::string cells;
        std::string text;
    } cases[] = {
        {"a shared formula's record between", b1(record(0x04BC, std::string(16, '\x01')), node2), "node2"},
        {"an array's record between", b1(record(0x0221, std::string(14, '\x01')), node2), "node2"},
        {"a table's record between", b1(record(0x0236, std::string(16, '\x01')), node2), "node2"},
        // Each CONTINUE record starts with flags of its own, which may change the characters' width.
        {"flags in each CONTINUE", b1({}, formula_text_records(12000, false, ab, {{8221, "\x00"s}})), ab},
        {"flags that change the width",
         b1({}, formula_text_records(8223, false, std::string(8221, 'a') + wide_bytes("ёё"), {{8221, "\x01"s}})),
         mixed},
        {"flags in each of two CONTINUEs",
         b1({}, formula_text_records(5000, true, wide_bytes(cyrillic), {{8220, "\x01"s}, {8220 + 1000, "\x01"s}})),
         cyrillic},
        // The bytes go on without flags, a character of two bytes split between records.
        {"bytes that go on", b1({}, formula_text_records(9000, false, std::string(9000, 'x'), {{8221, ""}})),
         std::string(9000, 'x')},
        {"a character split", b1({}, formula_text_records(5000, true, wide_bytes(cyrillic), {{8221, ""}})), cyrillic},
    };
    for (const auto& c : cases) {
        write_compound_document("formula.xls", xls_of(c.cells, 1));
        const Worksheet sheet = Workbook::read("formula.xls").sheets.at(0);
        EXPECT_EQ(sheet.number(0, 0), 1) << c.what;
        EXPECT_EQ(sheet.kind(0, 1), SheetValue::text) << c.what;
        EXPECT_EQ(sheet.text(0, 1).size(), c.text.size()) << c.what;
        EXPECT_TRUE(sheet.text(0, 1) == c.text) << c.what;
    }

    // A text that claims more characters than its records hold, as for a cell's own text.
    const struct {
        std::string what;
        std::string cells;
    } damaged[] = {
        {"a STRING record", b1({}, formula_text_records(10, false, "abc"))},
        {"CONTINUE records", b1({}, formula_text_records(12000, false, ab.substr(0, 9000), {{8221, "\x00"s}}))},
    };
    for (const auto& c : damaged) {
        write_compound_document("damaged.xls", xls_of(c.cells, 1));
        expect_cells_refused_as_damaged("damaged.xls", c.what);
    }
}

TEST_F(WorkbookTest, ChartMacroAndDialogSheetsAreNoWorksheetsInEitherForm) {
    // Older: a chart sheet, a macro sheet, a dialog sheet (a worksheet by the list, a dialog by its options) and a
    // module among two worksheets, each with a number in A1; then a chart sheet opened by two BOF records and closed
    // by one EOF record, as one writer saves it.
    const auto a1 = [](double x, const std::string& before = {}) {
        Biff cells;
        cells.bytes() += before;
        cells.number_cell(0, 0, x);
        return cells.bytes();
    };
    Biff dialog_options, chart_bof;
    dialog_options.record(0x0081, "\x11\x04"s);
    std::string bof;
    Biff::put16(bof, 0x0600), Biff::put16(bof, 0x0020), bof += std::string(12, '\0');
    chart_bof.record(0x0809, bof);
    write_compound_document("sheets.xls", test::biff_stream({{"first", a1(1), 1, 1},
                                                             {"Chart1", a1(2), 1, 1, 2},
                                                             {"Macro1", a1(3), 1, 1, 1},
                                                             {"Dialog1", a1(4, dialog_options.bytes()), 1, 1, 0},
                                                             {"Module1", a1(5), 1, 1, 6},
                                                             {"second", a1(6), 1, 1},
                                                             {"Chart2", chart_bof.bytes() + a1(7), 1, 1, 2, false}}));
    // Newer: a chart sheet first, then a worksheet, a dialog sheet, a macro sheet and another worksheet.
    const std::string sheet_of =
        R"(<worksheet><sheetData><row r="1"><c r="A1"><v>{}</v></c></row></sheetData></worksheet>)";
    std::string listed, relationships;
    std::vector<std::pair<std::string, std::string>> parts;
    const std::pair<std::string, std::string> newer[] = {{"Chart1", "chartsheet"},
                                                         {"first", "worksheet"},
                                                         {"Dialog1", "dialogsheet"},
                                                         {"Macro1", "xlMacrosheet"},
                                                         {"second", "worksheet"}};
    for (std::size_t k = 0; k < std::size(newer); ++k) {
        listed += fmt::format(R"(<sheet name="{}" r:id="rId{}"/>)", newer[k].first, k + 1);
        relationships +=
            fmt::format(R"(<Relationship Id="rId{0}" Type="x/{1}" Target="sheets/{0}.xml"/>)", k + 1, newer[k].second);
        parts.emplace_back(fmt::format("xl/sheets/{}.xml", k + 1), fmt::format(fmt::runtime(sheet_of), k + 1));
    }
    parts.emplace_back("xl/workbook.xml", R"(<workbook xmlns:r="r"><sheets>)" + listed + "</sheets></workbook>");
    parts.emplace_back("xl/_rels/workbook.xml.rels", "<Relationships>" + relationships + "</Relationships>");
    test::write_zip("sheets.xlsx", parts);

    const struct {
        std::string file;
        double first, second;
    } cases[] = {{"sheets.xls", 1, 6}, {"sheets.xlsx", 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::string> names{"first", "second"};
        EXPECT_EQ(Workbook::sheet_names(c.file), names);
        const Workbook book = Workbook::read(c.file);
        ASSERT_EQ(book.sheets.size(), 2u);
        EXPECT_EQ(book.sheets[0].name, "first");
        EXPECT_EQ(book.sheets[0].number(0, 0), c.first);
        EXPECT_EQ(book.sheets[1].name, "second");
        EXPECT_EQ(book.sheets[1].number(0, 0), c.second);
        const WorkbookFile file(c.file);
        EXPECT_EQ(file.sheet_names(), names);
        EXPECT_EQ(file.sheet(1).number(0, 0), c.second);
    }
}

TEST_F(WorkbookTest, AnOlderSheetHoldsItsCellsWhateverItsDimensionClaims) {
    // Cells in A1, C3 and, by a MULRK record, D4:E4: in a sheet without a DIMENSION record, and in sheets whose
    // DIMENSION record is a row or a column short.
    Biff cells;
    cells.number_cell(0, 0, 1);
    cells.text_cell(2, 2, "Ann");
    std::string mulrk;
    Biff::put16(mulrk, 3), Biff::put16(mulrk, 3);
    Biff::put16(mulrk, 16), Biff::put32(mulrk, 7 << 2 | 2), Biff::put16(mulrk, 16), Biff::put32(mulrk, 8 << 2 | 2);
    Biff::put16(mulrk, 4);
    cells.record(0x00BD, mulrk);
    cells.record(0x0006, Biff::formula(4, 0, Biff::number(9)));
    const struct {
        std::string what;
        test::BiffSheet sheet;
    } cases[] = {
        {"no DIMENSION", {"sheet", cells.bytes(), 0, 0, 0, false}},
        {"a row short", {"sheet", cells.bytes(), 4, 5}},
        {"a column short", {"sheet", cells.bytes(), 5, 4}},
        {"no cell", {"sheet", cells.bytes(), 0, 0}},
    };
    for (const auto& c : cases) {
        write_compound_document("short.xls", test::biff_stream({c.sheet}));
        const Worksheet sheet = Workbook::read("short.xls").sheets.at(0);
        EXPECT_EQ(sheet.rows(), 5) << c.what;
        EXPECT_EQ(sheet.columns(), 5) << c.what;
        EXPECT_EQ(sheet.number(0, 0), 1) << c.what;
        EXPECT_EQ(sheet.text(2, 2), "Ann") << c.what;
        EXPECT_EQ(sheet.number(3, 3), 7) << c.what;
        EXPECT_EQ(sheet.number(3, 4), 8) << c.what;
        EXPECT_EQ(sheet.number(4, 0), 9) << c.what;
    }

    // A cell beyond the 256 columns of a sheet of this form is damage.
    for (const int column : {256, 65535}) {
        Biff beyond;
        beyond.number_cell(0, column, 1);
        write_compound_document("beyond.xls", xls_of(beyond.bytes(), 1));
        expect_cells_refused_as_damaged("beyond.xls", "column " + std::to_string(column));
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

/// An older workbook whose sheet holds its shared texts down column A, one a row, and 1 in B1.
void write_shared_texts_xls(const char* path, const std::string& shared_records, std::size_t texts) {
    Biff cells;
    for (std::size_t k = 0; k < texts; ++k) cells.shared_text_cell(int(k), 0, std::uint32_t(k));
    cells.number_cell(0, 1, 1);
    write_compound_document(path,
                            test::biff_stream({{"sheet", cells.bytes(), std::uint32_t(texts), 2}}, shared_records));
}

Biff shared_records(const std::string& first, const std::vector<std::string>& continued) {
    Biff records;
    records.record(0x00FC, first);
    for (const std::string& body : continued) records.record(0x003C, body);
    return records;
}

/// The start of an SST record's body that announces so many texts.
std::string texts_announced(std::uint32_t count) {
    std::string body;
    Biff::put32(body, count), Biff::put32(body, count);
    return body;
}

TEST_F(WorkbookTest, ASharedTextOfAnOlderWorkbookRunsOverAnyNumberOfRecords) {
    std::string cyrillic, longest;
    for (int i = 0; i < 8300; ++i) cyrillic += "ё";
    for (int i = 0; i < 32767; ++i) longest += "ё";
    // Texts of eight bytes each, of which 1,027 fill the SST record to its last byte, so that the next starts a
    // CONTINUE record without flags.
    std::vector<std::string> many;
    for (int i = 0; i < 1500; ++i) many.push_back(fmt::format("t{:04}", i));
    // By hand: "abc" with two formatting runs and three bytes of phonetic data, its first character of one byte, the
    // next two of two bytes in a record of their own, whose runs go on in the next record with the phonetic data;
    // then a character beyond the basic plane whose two halves lie in two records.
    const std::string by_hand =
        shared_records(texts_announced(2) + "\x03\x00\x0C\x02\x00\x03\x00\x00\x00"s + "a",
                       {"\x01"s + "b\x00"s + "c\x00"s + "\x00\x00\x01\x00"s,
                        "\x01\x00\x02\x00"s + "\x07\x07\x07"s + "\x02\x00\x01\x3D\xD8"s, "\x01\x00\xDE"s})
            .bytes();
    const struct {
        std::string what;
        std::string records;
        std::vector<std::string> texts;
    } cases[] = {
        {"one CONTINUE", test::shared_texts({std::string(16400, 'a'), "c", "r"}), {std::string(16400, 'a'), "c", "r"}},
        {"two CONTINUEs", test::shared_texts({std::string(16500, 'a'), "c", "r"}), {std::string(16500, 'a'), "c", "r"}},
        {"two bytes a character", test::shared_texts({cyrillic, "c", "r"}), {cyrillic, "c", "r"}},
        {"as long as a cell holds", test::shared_texts({longest, "c"}), {longest, "c"}},
        {"texts that start records", test::shared_texts(many), many},
        {"by hand", by_hand, {"abc", "\xF0\x9F\x98\x80"}},
    };
    for (const auto& c : cases) {
        write_shared_texts_xls("texts.xls", c.records, c.texts.size());
        EXPECT_EQ(Workbook::sheet_names("texts.xls"), std::vector<std::string>{"sheet"}) << c.what;
        const Worksheet sheet = Workbook::read("texts.xls").sheets.at(0);
        ASSERT_EQ(sheet.rows(), int(c.texts.size())) << c.what;
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            ASSERT_EQ(sheet.text(int(k), 0), c.texts[k]) << c.what << ", text " << k;
        }
        EXPECT_EQ(sheet.number(0, 1), 1) << c.what;
    }
}

TEST_F(WorkbookTest, DamagedSharedTextsOfAnOlderWorkbookAreRefused) {
    // A writer's records of a long text, less the last CONTINUE record.
    const std::string whole = test::shared_texts({std::string(16500, 'a'), "c"});
    const std::string cut = whole.substr(0, 2 * (4 + 8224));
    const struct {
        std::string what;
        std::string records;
    } cases[] = {
        {"a CONTINUE missing", cut},
        {"more characters than the records hold",
         shared_records(texts_announced(1) + "\x0A\x00\x00"s + "abc", {}).bytes()},
        {"a character of two bytes split",
         shared_records(texts_announced(1) + "\x02\x00\x01"s + "a\x00"s + "b", {"\x01\x00"s}).bytes()},
        {"flags missing where a text goes on",
         shared_records(texts_announced(1) + "\x02\x00\x00"s + "a", {""}).bytes()},
        {"formatting runs past the end",
         shared_records(texts_announced(1) + "\x01\x00\x08\x02\x00"s + "a" + std::string(4, '\0'), {}).bytes()},
        {"half of a pair of surrogates", shared_records(texts_announced(1) + "\x01\x00\x01\x3D\xD8"s, {}).bytes()},
    };
    for (const auto& c : cases) {
        write_shared_texts_xls("damaged.xls", c.records, 1);
        expect_cells_refused_as_damaged("damaged.xls", c.what);
    }
}

TEST_F(WorkbookTest, TextsOfTheirOwnAndErrorValuesOfAnOlderWorkbooksCellsAreRead) {
    // Each in B1, after 1 in A1, of a workbook with no shared texts: a LABEL, an RSTRING (as a spreadsheet program
    // saves a formatted text) or a BOOLERR record, or several records of one cell.
    const auto b1 = [](const std::function<void(Biff&)>& write) {
        Biff cells;
        cells.number_cell(0, 0, 1);
        write(cells);
        return cells.bytes();
    };
    std::string cyrillic;
    for (int i = 0; i < 9000; ++i) cyrillic += "ё";
    std::string beyond = "\x04\x00\x01"s;  // "😀" as its two halves, then "ab"
    for (const int unit : {0xD83D, 0xDE00, 0x61, 0x62}) Biff::put16(beyond, std::uint16_t(unit));
    const struct {
        std::string what;
        std::string cells;
        SheetValue kind;
        double number;
        std::string text;
    } cases[] = {
        {"LABEL", b1([](Biff& b) { b.text_cell(0, 1, "Ann"); }), SheetValue::text, 0, "Ann"},
        {"LABEL of no text", b1([](Biff& b) { b.text_cell(0, 1, ""); }), SheetValue::text, 0, ""},
        {"LABEL of single bytes beyond ASCII", b1([](Biff& b) { b.text_cell(0, 1, "Zoë"); }), SheetValue::text, 0,
         "Zoë"},
        {"LABEL of two bytes a character", b1([&](Biff& b) { b.record(0x0204, Biff::cell(0, 1) + beyond); }),
         SheetValue::text, 0,
         "\xF0\x9F\x98\x80"
         "ab"},
        {"LABEL that ends at a NUL", b1([](Biff& b) { b.text_cell(0, 1, "ab"s + '\0' + "c"); }), SheetValue::text, 0,
         "ab"},
        {"RSTRING", b1([](Biff& b) { b.rich_text_cell(0, 1, "Bob"); }), SheetValue::text, 0, "Bob"},
        {"RSTRING of two bytes a character", b1([](Biff& b) { b.rich_text_cell(0, 1, "Ёлка"); }), SheetValue::text, 0,
         "Ёлка"},
        {"RSTRING of 8,000 characters", b1([](Biff& b) { b.rich_text_cell(0, 1, std::string(8000, 'r')); }),
         SheetValue::text, 0, std::string(8000, 'r')},
        // Its record runs over two CONTINUE records, the first of which starts within a character.
        {"RSTRING over CONTINUE records", b1([&](Biff& b) { b.rich_text_cell(0, 1, cyrillic); }), SheetValue::text, 0,
         cyrillic},
        // Half of a pair of surrogates, which such a cell held when it was read as empty, is a replacement character.
        {"RSTRING with half of a pair",
         b1([](Biff& b) { b.record(0x00D6, Biff::cell(0, 1) + "\x02\x00\x01\x3D\xD8\x41\x00"s + "\x00\x00"s); }),
         SheetValue::text, 0,
         "\xEF\xBF\xBD"
         "A"},
        {"LABEL with half of a pair", b1([](Biff& b) { b.record(0x0204, Biff::cell(0, 1) + "\x01\x00\x01\x00\xDC"s); }),
         SheetValue::text, 0, "\xEF\xBF\xBD"},
        {"#DIV/0!", b1([](Biff& b) { b.error_cell(0, 1, 0x07); }), SheetValue::error, 0, "#DIV/0!"},
        {"#N/A", b1([](Biff& b) { b.error_cell(0, 1, 0x2A); }), SheetValue::error, 0, "#N/A"},
        {"#VALUE!", b1([](Biff& b) { b.error_cell(0, 1, 0x0F); }), SheetValue::error, 0, "#VALUE!"},
        {"TRUE", b1([](Biff& b) { b.boolean_cell(0, 1, true); }), SheetValue::boolean, 1, ""},
        // A cell given twice keeps its last record.
        {"a number, then a text", b1([](Biff& b) { b.number_cell(0, 1, 2), b.text_cell(0, 1, "x"); }), SheetValue::text,
         0, "x"},
        {"a text, then a number", b1([](Biff& b) { b.rich_text_cell(0, 1, "x"), b.number_cell(0, 1, 2); }),
         SheetValue::number, 2, ""},
        {"two texts", b1([](Biff& b) { b.text_cell(0, 1, "x"), b.rich_text_cell(0, 1, "y"); }), SheetValue::text, 0,
         "y"},
        {"a text, then an error", b1([](Biff& b) { b.text_cell(0, 1, "x"), b.error_cell(0, 1, 0x2A); }),
         SheetValue::error, 0, "#N/A"},
        {"an error, then a Boolean", b1([](Biff& b) { b.error_cell(0, 1, 0x2A), b.boolean_cell(0, 1, false); }),
         SheetValue::boolean, 0, ""},
    };
    for (const auto& c : cases) {
        write_compound_document("own.xls", xls_of(c.cells, 1));
        const Worksheet sheet = Workbook::read("own.xls").sheets.at(0);
        EXPECT_EQ(sheet.number(0, 0), 1) << c.what;
        EXPECT_EQ(sheet.kind(0, 1), c.kind) << c.what;
        EXPECT_EQ(sheet.number(0, 1), c.number) << c.what;
        EXPECT_EQ(sheet.text(0, 1), c.text) << c.what;
        EXPECT_EQ(sheet.columns(), 2) << c.what;
    }

    // Beside shared texts, which a LABELSST record refers to.
    Biff cells;
    cells.shared_text_cell(0, 0, 1), cells.rich_text_cell(0, 1, "own"), cells.shared_text_cell(0, 2, 0);
    write_compound_document(
        "both.xls", test::biff_stream({{"sheet", cells.bytes(), 1, 3}}, test::shared_texts({"first", "second"})));
    const Worksheet both = Workbook::read("both.xls").sheets.at(0);
    EXPECT_EQ(both.text(0, 0), "second");
    EXPECT_EQ(both.text(0, 1), "own");
    EXPECT_EQ(both.text(0, 2), "first");
}

TEST_F(WorkbookTest, AnOlderWorkbooksRecordsThatClaimMoreThanTheyHoldAreReadAsFarAsTheyGo) {
    // A number format whose text claims 64,263 characters of two bytes in a record of 12 bytes, as in a workbook
    // from elsewhere; a sheet name that claims nine characters and holds four; and records of a number and of an RK
    // value too short for their values, which leave B1 and C1 empty.
    std::string format;
    Biff::put16(format, 0xA4), Biff::put16(format, 0xFB07), format += '\1', format += "General";
    Biff claims;
    claims.record(0x041E, format);
    Biff cells;
    cells.number_cell(0, 0, 1);
    cells.record(0x0203, Biff::cell(0, 1) + "\0\0\0\0"s);
    cells.record(0x027E, Biff::cell(0, 2) + "\0\0"s);
    cells.text_cell(1, 0, "Ann");
    std::string stream = test::biff_stream({{"ties", cells.bytes(), 2, 3}}, {}, claims.bytes());
    for (const std::size_t at : test::record_starts(stream)) {
        if (stream.substr(at, 2) == "\x85\x00"s) stream[at + 4 + 6] = 9;
    }
    write_compound_document("claims.xls", stream);
    for (const Worksheet& sheet : {Workbook::read("claims.xls").sheets.at(0), WorkbookFile("claims.xls").sheet(0)}) {
        EXPECT_EQ(sheet.name, "ties");
        EXPECT_EQ(sheet.number(0, 0), 1);
        EXPECT_TRUE(sheet.is_empty(0, 1));
        EXPECT_TRUE(sheet.is_empty(0, 2));
        EXPECT_EQ(sheet.text(1, 0), "Ann");
    }
    EXPECT_EQ(Workbook::sheet_names("claims.xls"), std::vector<std::string>{"ties"});

    // Each sheet's cells are those of the substream at the offset that the list of sheets gives it, whatever the
    // order of the substreams.
    std::string swapped = test::biff_stream(test::two_waves());
    std::vector<std::size_t> listed;
    for (const std::size_t at : test::record_starts(swapped)) {
        if (swapped.substr(at, 2) == "\x85\x00"s) listed.push_back(at + 4);
    }
    ASSERT_EQ(listed.size(), 2u);
    for (std::size_t k = 0; k < 4; ++k) std::swap(swapped[listed[0] + k], swapped[listed[1] + k]);
    write_compound_document("swapped.xls", swapped);
    const Workbook book = Workbook::read("swapped.xls");
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, "ties");
    EXPECT_EQ(book.sheets[0].number(1, 1), 5);
    EXPECT_EQ(book.sheets[1].name, "wave2");
    EXPECT_EQ(book.sheets[1].number(2, 2), 4);
}

TEST_F(WorkbookTest, ADamagedTextOfAnOlderWorkbooksCellIsRefused) {
    // Records after 1 in A1, the first of them B1's.
    const auto b1 = [](std::uint16_t type, const std::string& text, const std::string& continued = {}) {
        Biff cells;
        cells.number_cell(0, 0, 1);
        cells.record(type, Biff::cell(0, 1) + text);
        if (!continued.empty()) cells.record(0x003C, continued);
        return cells.bytes();
    };
    const struct {
        std::string what;
        std::string cells;
    } cases[] = {
        {"more characters than the LABEL holds", b1(0x0204, "\x0A\x00\x00"s + "abc")},
        {"more characters than the RSTRING holds", b1(0x00D6, "\x03\x00\x01"s + "a\x00b\x00"s)},
        {"more characters than its CONTINUE records hold", b1(0x00D6, "\x0A\x00\x00"s + "abc", "de")},
        {"no flags", b1(0x0204, "\x00\x00"s)},
    };
    for (const auto& c : cases) {
        write_compound_document("damaged.xls", xls_of(c.cells, 1));
        expect_cells_refused_as_damaged("damaged.xls", c.what);
    }
}

/// The message of each reading of the file, or "read" for one that refused nothing.
std::vector<std::string> refusals(const std::string& path,
                                  std::span<const std::function<void(const std::string&)>> readings) {
    std::vector<std::string> told;
    for (const auto& read : readings) {
        try {
            read(path);
            told.emplace_back("read");
        } catch (const FileError& error) {
            told.emplace_back(error.what());
        }
    }
    return told;
}

TEST_F(WorkbookTest, AnOlderWorkbookCutShortIsADamagedStreamWhateverReadsItAndUnderTheDefaultKey) {
    const std::string plain = test::biff_stream(test::two_waves());
    const std::string locked = test::crypto_api_encrypted_stream(test::two_waves(), {}, "VelvetSweatshop", 40);
    const std::string record_cut = "cut.xls has a damaged workbook stream: a record runs past its end.";
    const std::string sheet_cut = "cut.xls has a damaged workbook stream: it ends before a sheet's EOF record.";
    const std::function<void(const std::string&)> readings[] = {
        [](const std::string& path) { (void)Workbook::read(path); },
        [](const std::string& path) { (void)WorkbookFile(path).sheet(0); },
    };
    // Where the stream ends: in a sheet (from 1, 0 for the global records) that many bytes into its record (0 its BOF
    // record, 1 its dimension, -1 its EOF record); the second sheet's BOF record starts after the end of the first's
    // substream.
    const struct {
        int sheet, record;
        std::vector<std::size_t> into;
        const std::string& told;
    } cases[] = {
        {1, 2, {1, 2, 3}, record_cut}, {1, -1, {1, 2, 3}, record_cut}, {2, 0, {1, 2, 3}, record_cut},
        {2, 5, {1, 2, 3}, record_cut}, {2, -1, {1, 2, 3}, record_cut}, {2, 2, {9}, record_cut},
        {1, -1, {0}, sheet_cut},       {2, 0, {0}, sheet_cut},         {2, 1, {0}, sheet_cut},
        {2, -1, {0}, sheet_cut},       {0, 3, {2}, record_cut},        {0, -1, {0}, sheet_cut},
    };
    for (const auto& c : cases) {
        for (const std::size_t into : c.into) {
            for (const std::string* stream : {&plain, &locked}) {
                SCOPED_TRACE(fmt::format("sheet {} record {} into {}{}", c.sheet, c.record, into,
                                         stream == &locked ? " under the default key" : ""));
                write_compound_document("cut.xls", test::cut_within_sheet(*stream, c.sheet, c.record, into));
                EXPECT_THAT(refusals("cut.xls", readings), testing::Each(c.told));
            }
        }
    }
    // A sheet that the next one follows without its EOF record.
    std::string unended = plain;
    unended.erase(test::cut_within_sheet(plain, 1, -1, 0).size(), 4);
    write_compound_document("cut.xls", unended);
    EXPECT_THAT(refusals("cut.xls", readings), testing::Each(sheet_cut));

    // Zeros after the last sheet pad a stream that is whole.
    for (const std::size_t zeros : {1, 3, 6}) {
        for (const std::string* stream : {&plain, &locked}) {
            write_compound_document("padded.xls", *stream + std::string(zeros, '\0'));
            const Workbook book = Workbook::read("padded.xls");
            ASSERT_EQ(book.sheets.size(), 2u) << zeros;
            EXPECT_EQ(book.sheets[0].number(2, 2), 4) << zeros;
            EXPECT_EQ(book.sheets[1].name, "wave2") << zeros;
            EXPECT_EQ(book.sheets[1].number(2, 2), 8) << zeros;
        }
    }
}

TEST_F(WorkbookTest, AWorkbookWithoutASheetSaysSoWhateverReadsIt) {
    const std::string globals = test::biff_stream({});
    write_compound_document("bof.xls", globals.substr(0, test::record_starts(globals)[1]));
    // Its first record and a FILEPASS record that the default key opens.
    const std::string locked = test::crypto_api_encrypted_stream({}, {}, "VelvetSweatshop", 40);
    write_compound_document("locked.xls", locked.substr(0, test::record_starts(locked)[2]));
    write_compound_document("globals.xls", globals);
    test::write_zip("none.xlsx", {{"xl/workbook.xml", "<workbook><sheets/></workbook>"},
                                  {"xl/_rels/workbook.xml.rels", "<Relationships/>"}});
    const std::function<void(const std::string&)> readings[] = {
        [](const std::string& path) { (void)Workbook::read(path); },
        [](const std::string& path) { (void)Workbook::sheet_names(path); },
        [](const std::string& path) { (void)WorkbookFile(path); },
    };
    for (const std::string file : {"bof.xls", "locked.xls", "globals.xls", "none.xlsx"})
        EXPECT_THAT(refusals(file, readings), testing::Each(file + " holds no sheet."));
}

TEST_F(WorkbookTest, AWorkbookThatAPasswordProtectsIsRefusedByNameWhateverReadsIt) {
    test::write_password_protected_xls("locked.xls");
    test::write_password_protected_xlsx("locked.xlsx");
    // The first by its bytes, whatever its name says.
    std::filesystem::copy_file("locked.xlsx", "locked-too.xls");
    // Saved by an office suite with the password "secret" to open it.
    std::filesystem::copy_file(test::kept_workbook("password-secret.xls"), "secret.xls");
    const std::function<void(const std::string&)> readings[] = {
        [](const std::string& path) { (void)Workbook::read(path); },
        [](const std::string& path) { (void)Workbook::sheet_names(path); },
        [](const std::string& path) { (void)WorkbookFile(path).sheet(0); },
    };
    for (const std::string path : {"locked.xls", "locked.xlsx", "locked-too.xls", "secret.xls"}) {
        for (const auto& read : readings) {
            try {
                read(path);
                ADD_FAILURE() << path << " was read";
            } catch (const FileError& error) {
                EXPECT_EQ(error.what(), path + " is a workbook that a password protects, which Kovalt cannot open.");
            }
        }
    }
    // Without its password record, the same workbook reads; and a compound document of one of the two streams of an
    // encrypted package holds no workbook.
    Biff cells;
    cells.number_cell(0, 0, 1);
    write_compound_document("open.xls", test::biff_stream({{"s", cells.bytes(), 1, 1}}));
    EXPECT_EQ(Workbook::read("open.xls").sheets.at(0).number(0, 0), 1);
    test::write_compound_streams("half.xlsx", {{"EncryptionInfo", "\x04\x00\x04\x00"s}});
    EXPECT_THROW(
        try { (void)Workbook::read("half.xlsx"); } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), "half.xlsx holds no workbook.");
            throw;
        },
        FileError);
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

TEST_F(WorkbookTest, ANewerWorkbooksEscapedCharactersAreReadAsTheCharactersTheyStandFor) {
    // Shared texts in A, inline texts in B, and a formula's text result in C; the sheet's name is escaped too.
    const std::pair<std::string, std::string> cases[] = {
        {"lit _x005F_x0041_ y", "lit _x0041_ y"},
        {"c_x000D_x", "c\rx"},
        {"_x0041__x00e9__xD83D__xDE00_", "A\u00E9\U0001F600"},
        // Not escapes: too few digits, no digit, an escape cut short. A lone surrogate stands for no character.
        {"_x004_ _xG041_ _x0041", "_x004_ _xG041_ _x0041"},
        {"_xDE00_ _xD83D_", "\uFFFD \uFFFD"},
        {"end_x0000_gone", "end"},
    };
    std::string shared = "<sst>", rows;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string& written = cases[i].first;
        shared += "<si><r><t>" + written.substr(0, 2) + "</t></r><r><t>" + written.substr(2) + "</t></r></si>";
        rows += fmt::format(R"(<row r="{0}"><c r="A{0}" t="s"><v>{1}</v></c><c r="B{0}" t="inlineStr"><is><t>{2})"
                            R"(</t></is></c><c r="C{0}" t="str"><f>"{2}"</f><v>{2}</v></c></row>)",
                            i + 1, i, written);
    }
    write_xlsx("escaped.xlsx", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>", shared + "</sst>", {},
               "Q_x0031_");
    const Workbook book = Workbook::read("escaped.xlsx");
    EXPECT_EQ(book.sheets.at(0).name, "Q1");
    EXPECT_EQ(Workbook::sheet_names("escaped.xlsx"), std::vector<std::string>{"Q1"});
    for (int i = 0; i < int(std::size(cases)); ++i) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(book.sheets[0].text(i, column), cases[i].second) << cases[i].first << " in column " << column;
    }

    // What the suite writes reads back as it was, a literal "_x" included.
    Workbook written;
    written.sheets.emplace_back("a_x0041_").set_text(0, 0, "c\rx");
    written.sheets[0].set_text(1, 0, "lit _x0041_ y\t");
    written.write("back.xlsx");
    const Workbook back = Workbook::read("back.xlsx");
    EXPECT_EQ(back.sheets.at(0).text(0, 0), "c\rx");
    EXPECT_EQ(back.sheets[0].text(1, 0), "lit _x0041_ y\t");
    EXPECT_EQ(back.sheets[0].name, "a_x0041_");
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

TEST_F(WorkbookTest, AnOpenDocumentSpreadsheetOrAnotherZipIsToldForWhatItIsWhateverReadsIt) {
    test::write_ods("plain.ods");
    // A password encrypts its content, but not its kind.
    test::write_ods("locked.ods", "\x8F\x12\xC4 made-up encrypted bytes");
    test::write_zip("notes.zip", {{"notes.txt", "ties"}});
    // An Office Open XML document of words: a main part that is no workbook.
    test::write_zip("words.xlsx", {{"_rels/.rels", R"(<Relationships><Relationship Id="rId1" )"
                                                   R"(Type="x/officeDocument" Target="word/document.xml"/>)"
                                                   "</Relationships>"},
                                   {"word/document.xml", "<document><body/></document>"},
                                   {"word/_rels/document.xml.rels", "<Relationships/>"}});
    const std::string spreadsheet =
        " is an OpenDocument spreadsheet, which Kovalt cannot open: save it as .xlsx or .xls "
        "in the spreadsheet program, and open that.";
    const std::string no_workbook = " is a zip archive that holds no workbook.";
    const std::pair<std::string, std::string> cases[] = {{"plain.ods", spreadsheet},
                                                         {"locked.ods", spreadsheet},
                                                         {"notes.zip", no_workbook},
                                                         {"words.xlsx", no_workbook}};
    const std::function<void(const std::string&)> readings[] = {
        [](const std::string& path) { (void)Workbook::read(path); },
        [](const std::string& path) { (void)Workbook::sheet_names(path); },
        [](const std::string& path) { (void)WorkbookFile(path); },
    };
    for (const auto& [file, message] : cases) {
        for (const auto& read : readings) {
            try {
                read(file);
                ADD_FAILURE() << file << " was read";
            } catch (const FileError& error) {
                EXPECT_EQ(error.what(), file + message);
            }
        }
    }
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
