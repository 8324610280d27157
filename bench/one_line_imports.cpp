#include <fstream>

#include <fmt/format.h>

#include "driver/scripted_user.h"
#include "harness.h"

namespace kovalt::bench {
namespace {

// Each text import on a file of 64 MB without line breaks, against the file's size: the most memory that the import
// adds to what the suite holds once it has started.

constexpr std::size_t one_line_megabytes = 64;

/// The head, then "1 " to the size, written a megabyte at a time so that the file costs no memory here.
void write_one_line(const std::string& path, std::string_view head) {
    std::ofstream file(path, std::ios::binary);
    file << head;
    std::string block;
    for (std::size_t i = 0; i < (std::size_t{1} << 19); ++i) block += "1 ";
    for (std::size_t i = 0; i < one_line_megabytes; ++i) file << block;
}

double resident_megabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * 4096 / 0x1p20;
}

Measurement one_line_import(std::string_view script, std::string_view head = "") {
    write_one_line("line.txt", head);
    std::ofstream("names.nam") << "names\n1 a\n2 b\n";
    // Messages are what such a file gets.
    test::ScriptedUser user([](test::Seen, std::string_view) {});
    const double start = resident_megabytes();
    user.play(fmt::format(fmt::runtime(script), "line.txt"));
    return {peak_megabytes() - start, file_megabytes("line.txt")};
}

constexpr const char* yardstick = "the file, MB";

const Job dl("import DL on a 64 MB line: added peak MB", yardstick, 2, [] {
    return one_line_import("command DL1Click\nset InputFn = {}\nok", "dl n=4 format=fullmatrix data: ");
});
const Job multiple_dl("import Multiple DL files, two 64 MB lines: added MB", yardstick, 2, [] {
    return one_line_import("command MultipleDLfiles1Click\nset Memo1 = {0}|{0}\nok", "dl n=4 data: ");
});
const Job vna("import VNA on a 64 MB line: added peak MB", yardstick, 2,
              [] { return one_line_import("command VNA1Click\nset InputFn = {}\nok"); });
const Job pajek("import Pajek on a 64 MB line: added peak MB", yardstick, 2,
                [] { return one_line_import("command Pajek2Click\nset pifn = {}\nok"); });
const Job krackplot("import Krackplot on a 64 MB line: added peak MB", yardstick, 2,
                    [] { return one_line_import("command Krackplot1Click\nset InputFn = {}\nok"); });
const Job negopy("import Negopy on a 64 MB line: added peak MB", yardstick, 2, [] {
    return one_line_import("command Negopy1Click\nset InputFn = names.nam\nset Inputlfn = {}\nset Nrelstr = 1\nok");
});
const Job raw("import raw matrix on a 64 MB line: added peak MB", yardstick, 2, [] {
    return one_line_import("command Newrawmatrixreader1Click\nset InputFn = {}\nset Rows = 1\nset Cols = 1000\nok");
});
const Job old_raw("import old raw matrix on a 64 MB line: added peak MB", yardstick, 2,
                  [] { return one_line_import("command Raw1Click\nset InputFn = {}\nok"); });

}  // namespace
}  // namespace kovalt::bench
