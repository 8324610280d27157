#include <limits>

#include "base/settings.h"
#include "driver/command_test.h"
#include "formats/exchange/database_store.h"
#include "formats/exchange/sqlite_database.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class DatabaseStore : public CommandTest {
protected:
    DatabaseStore() {
        write_stack("net", {{{1, NA}}, {{3, 4}}},
                    {.columns = {"a|b", "c\\"}, .matrices = {"Work", ""}, .title = "O'Hare"});
        play("command Converthtokovdb1Click\nset InputFn = net\nset RowMode = Crew\nset RadioGroup1 = #1\nok");
    }

    static std::string ask(const char* query) {
        sqlite::Database database = sqlite::Database::read_only("net.kovdb");
        sqlite::Statement statement = database.prepare(query);
        return statement.next_row() ? statement.text(0) : "no row";
    }

    Transcript display() { return play("choose net.##h\ncommand DisplayButtonClick"); }
};

TEST_F(DatabaseStore, FillsTheThreeTables) {
    EXPECT_EQ(ask("SELECT printf('%s %s %d %dx%dx%d', DatasetName, Title, Similarities, nRows, nCols, nLevs) "
                  "FROM tbHeader"),
              "net O'Hare 1 1x2x2");
    EXPECT_EQ(ask("SELECT group_concat(Size || ModeName || HasLabels || ifnull(Labels, '-'), ' ') FROM tbDims"),
              R"(2Crew1a\|b|c\\ 1Crew0- 2Relations1Work|)");
    EXPECT_EQ(ask("SELECT hex(Data) FROM tbData WHERE rowid = 2"), "0000404000008040");
}

TEST_F(DatabaseStore, ReadsBackCellsNotesAndAwkwardLabels) {
    const auto [m, notes] = loadtsmat3("net");
    EXPECT_EQ(notes.proximity, Proximity::dissimilarity);
    EXPECT_EQ(notes.matrix_mode, "Relations");
    EXPECT_TRUE(has_cells(m.level(1), {{1, NA}}));
    EXPECT_TRUE(has_cells(m.level(2), {{3, 4}}));
    EXPECT_THAT(m.cdvn, ElementsAre("a|b", "c\\"));
    EXPECT_THAT(m.mdvn, ElementsAre("Work", ""));
    EXPECT_FALSE(m.rdvn.hasval());
}

TEST_F(DatabaseStore, TheDisplayButtonPrefersTheDatabase) {
    write_dataset("net", {{9}});
    EXPECT_THAT(display().log(), HasSubstr("1 rows, 2 columns, 2 levels."));

    write_bytes("net.kovdb", "no database");
    const Transcript damaged = display();
    EXPECT_THAT(damaged.messages, ElementsAre("Problems loading net.kovdb"));
    EXPECT_THAT(damaged.logs, IsEmpty());

    std::filesystem::remove("net.kovdb");
    EXPECT_THAT(display().log(), HasSubstr("1 rows, 1 columns, 1 levels."));
}

TEST_F(DatabaseStore, TheDisplayButtonPrintsAbsurdDecimalsAndColumnWidthsAsTheDefault) {
    const auto table = [&] {
        const std::string log = display().log();
        return log.substr(0, log.find("Running time"));
    };
    const std::string by_default = table();
    const Settings started = settings;
    for (const int absurd : {std::numeric_limits<int>::min(), 2'000'000'000}) {
        settings = started;
        settings.Decimals = absurd;
        EXPECT_EQ(table(), by_default) << absurd;
        settings = started;
        settings.ColumnWidth = absurd;
        EXPECT_EQ(table(), by_default) << absurd;
    }
}

}  // namespace
}  // namespace kovalt::test
