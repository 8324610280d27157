/*
 * Joins a table of cases, with an author in column 1 and a year in column 2, to a stack of
 * attribute values by author and year, and checks the CSV line for line. The direct tests write to
 * memory and cover matching, number format and refusals. The form test saves the same kind of data
 * as datasets and checks the bytes of output.csv, also after later runs that fail.
 */
#include "formats/exchange/merge/author_year_merge.h"

#include "driver/command_test.h"
#include "platform/error.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Fills a matrix counted from 1 out of vectors counted from 0. There must be at least one row,
// since the first one gives the width.
timat cases_of(const std::vector<std::vector<int>>& rows) {
    timat m(int(rows.size()), int(rows.front().size()));
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) m(i, j) = rows[i - 1][j - 1];
    }
    return m;
}

/// Authors 101 and 102 with x and y in 2000 and 2001.
tsmat3 attributes() {
    // The indices are year, author and attribute, in that order: data(2, 1, 1) is x of author 101
    // in 2001. y of author 102 in 2001 is not set and is expected as 0.
    tsmat3 data(2, 2, 2);
    data(1, 1, 1) = 1, data(1, 1, 2) = 2, data(2, 1, 1) = 0.1f, data(2, 1, 2) = float(missing);
    data(2, 2, 1) = 1234567.8f;
    data.rdvn = tstrvec(std::vector<std::string>{"101", "102"});
    data.cdvn = tstrvec(std::vector<std::string>{"x", "y"});
    data.mdvn = tstrvec(std::vector<std::string>{"2000", "2001"});
    return data;
}

std::string merged(const timat& cases, const tsmat3& data) {
    TextSink out;
    merge_author_years(out, cases, data);
    return out.text();
}

TEST(AuthorYearMerge, EachCaseTakesItsAuthorsValuesOfItsYear) {
    // A case whose year or author is not found keeps its line, filled with the missing value 1E38.
    // The third column of the cases is not written, and 1234567.8 comes out rounded to 1234568.
    EXPECT_EQ(merged(cases_of({{101, 2001, 5}, {102, 1999, 5}, {102, 2001, 5}, {7, 2000, 5}}), attributes()),
              "AuId,PyId,x,y\n"
              "101,2001,0.1,1E38,\n"
              "102,1999,1E38,1E38,\n"
              "102,2001,1234568,0,\n"
              "7,2000,1E38,1E38,\n");
}

TEST(AuthorYearMerge, RefusesInputsItCannotJoin) {
    tsmat3 unlabelled = attributes();
    unlabelled.mdvn = tstrvec();
    tsmat3 twice = attributes();
    twice.rdvn = tstrvec(std::vector<std::string>{"x", "0"});  // a label that is no number stands for 0
    // In turn: cases without a year column, a stack without authors, years without labels, and two
    // authors who both count as 0, so that a match would be ambiguous.
    const std::pair<timat, tsmat3> refused[] = {
        {cases_of({{101}}), attributes()},
        {cases_of({{101, 2000}}), tsmat3(2, 0, 2)},
        {cases_of({{101, 2000}}), unlabelled},
        {cases_of({{101, 2000}}), twice},
    };
    for (const auto& [cases, data] : refused) EXPECT_THROW(merged(cases, data), Error);
}

class AuthorYearMergeForm : public CommandTest {};

TEST_F(AuthorYearMergeForm, WritesOutputCsvAndTellsOfAnInputThatCannotBeLoaded) {
    write_dataset("cases", {{101, 2000}});
    write_stack("data", {{{1.5}}, {{2.5}}}, {.rows = {"101"}, .columns = {"Ältere"}, .matrices = {"2000", "2001"}});
    EXPECT_THAT(play("command Scatter2Click\nset AuthorYears = cases\nset Data = data\nok").messages, IsEmpty());
    EXPECT_EQ(read_bytes("output.csv"), "AuId,PyId,Ältere\r\n101,2000,1.5,\r\n");

    for (const std::string script :
         {"set AuthorYears = absent\nset Data = data", "set AuthorYears = cases\nset Data = absent"}) {
        EXPECT_THAT(play("command Scatter2Click\n" + script + "\nok").messages, ElementsAre(HasSubstr("absent")));
    }
    // The bytes of the first run must still be there, so both inputs have to be loaded before the
    // output is opened.
    EXPECT_EQ(read_bytes("output.csv"), "AuId,PyId,Ältere\r\n101,2000,1.5,\r\n");
}

}  // namespace
}  // namespace kovalt::test
