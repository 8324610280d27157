/*
 * Cuts parts out of saved datasets with Extract1Click and checks cells, labels, cell type and
 * remembered options. Row, column and matrix lists go through one helper that always writes to
 * "part", so a test reads that name after each call. Lists that leave nothing or name something
 * absent have to bring the dialog back without creating the output.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Extract : public CommandTest {
protected:
    Extract() { write_dataset("net", {{11, 12, 13}, {21, NA, 23}, {31, 32, 33}}, {.title = "Whole"}); }

    // The lists are whole set lines joined by newlines; an empty string leaves the dialog's own
    // choices in force.
    Transcript extract(const std::string& name, const std::string& lists, const std::string& afterwards = "") {
        return play(fmt::format("command Extract1Click\nset InputFn = {}\nset OutputFn = part\n{}\nok\n{}", name, lists,
                                afterwards));
    }
};

TEST_F(Extract, KeepsOrDeletesWhatTheListsName) {
    write_dataset("mask", Rows{{1}, {0}, {1}});
    const std::pair<std::string, Rows> cases[] = {
        {"set Rows = 3 to 2", {{33, 32}, {23, NA}}},
        {"set Cols = 2\nset Rows = 1 1 3", {{12}, {12}, {32}}},
        {"set Rows = mask col 1\nset Cols = same", {{11, 13}, {31, 33}}},
        {"set KeepDelete = Delete\nset Rows = 3 1\nset Cols = none", {{21, NA, 23}}},
    };
    for (const auto& [lists, expected] : cases) {
        EXPECT_THAT(extract("net", lists).messages, ElementsAre()) << lists;
        EXPECT_TRUE(has_cells(read_dataset("part"), expected)) << lists;
    }
    const tsmat part = read_dataset("part");
    // The input has no labels, so the surviving row is labelled with its original number.
    EXPECT_THAT(part.rdvn, ElementsAre("2"));
    EXPECT_EQ(part.title, "");
    EXPECT_THAT(play("command Extract1Click\nget KeepDelete\nget Rows\nget Cols\nget OutputFn").values,
                ElementsAre("DELETE", "3 1", "NONE", "part"));
}

TEST_F(Extract, MatricesComeInListOrderAndKeepTheirCellType) {
    // Each pair is the stored type and the one expected in the output: bytes stay bytes, while a
    // node list comes out as integers.
    const std::pair<datatype, datatype> types[] = {{datatype::bytedt, datatype::bytedt},
                                                   {datatype::nodelistdt, datatype::integerdt}};
    for (const auto& [stored, expected] : types) {
        DatasetWriter writer("stack", stored);
        writer.append(matrix_of({{1, 0}}), "First");
        writer.append(matrix_of({{0, 0}}), "Second");
        writer.append(matrix_of({{1, 1}}), "Third");
        writer.finish();

        const std::string log = extract("stack", "set Mats = 3 1 3").log();
        EXPECT_THAT(log, HasSubstr("\nMatrix 3: Third\n"));
        EXPECT_THAT(log,
                    HasSubstr("rows: 1\nNumber of columns: 2\nNumber of matrices: 3\n\nOutput saved as dataset part"));
        EXPECT_EQ(read_stack("part"), (std::vector<Rows>{{{1, 1}}, {{1, 0}}, {{1, 1}}}));
        EXPECT_THAT(read_dataset("part").mdvn, ElementsAre("Third", "First", "Third"));
        EXPECT_EQ(stored_type("part"), expected);
    }
}

TEST_F(Extract, LargeIntegersKeepEveryDigit) {
    save_dataset("ids", matrix_of<timat>({{123456789}}), datatype::integerdt);
    extract("ids", "");
    // Single precision would turn this into 123456792, so the cells must not pass through it.
    EXPECT_EQ(load_dataset<timat>("part")(1, 1), 123456789);
}

TEST_F(Extract, AListThatLeavesNothingOrNamesTooMuchBringsTheDialogBack) {
    write_dataset("zeros", Rows{{0}, {0}, {0}});
    const std::pair<std::string, std::string> cases[] = {
        {"set Rows = NONE", "Nothing is selected"},
        {"set Rows = zeros col 1", "Nothing is selected"},
        {"set Rows = 4", "names 4, but there are 3 rows"},
        {"set Rows = ALL\nset Mats = SAME", "Expected ROW"},
        {"set KeepDelete = Delete\nset Mats = ALL", "Nothing is selected"},
    };
    for (const auto& [lists, message] : cases) {
        const Transcript t = extract("net", lists, "get OutputFn");
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(message))) << lists;
        // The dialog is open again and still holds the output name that was typed.
        EXPECT_THAT(t.values, ElementsAre("part"));
        EXPECT_THAT(t.logs, ElementsAre());
    }
    EXPECT_FALSE(HeaderFileExists("part"));
}

}  // namespace
}  // namespace kovalt::test
