#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <sqlite3.h>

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
using testing::SizeIs;

/// Changes the database with SQLite itself, as anybody could.
void alter(const std::string& sql) {
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2("net.kovdb", &handle, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    const int result = opened == SQLITE_OK ? sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) : opened;
    const std::string problem = error ? error : sqlite3_errstr(result);
    sqlite3_free(error);
    sqlite3_close(handle);
    ASSERT_EQ(result, SQLITE_OK) << problem << " in " << sql;
}

/// An SQL expression for the text repeated n times.
std::string repeated(const char* text, int n) { return fmt::format("replace(hex(zeroblob({})), '00', '{}')", n, text); }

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
    EXPECT_THAT(damaged.messages, ElementsAre("Problems loading net.kovdb: it is not a database."));
    EXPECT_THAT(damaged.logs, IsEmpty());

    std::filesystem::remove("net.kovdb");
    EXPECT_THAT(display().log(), HasSubstr("1 rows, 1 columns, 1 levels."));
}

// A database from outside may have been made to do harm. Each of these made the display run for ever, take gigabytes
// or show wrong cells without a word.
TEST_F(DatabaseStore, TheDisplayButtonTellsWhatIsWrongWithADatabaseFromOutside) {
    const std::string endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";
    const std::string views = fmt::format(
        "DROP TABLE tbHeader; DROP TABLE tbDims; DROP TABLE tbData;"
        "CREATE VIEW tbHeader (DatasetName, DatasetType, Title, Notes, Similarities, MissingValue, Binary, nRows, "
        "nCols,"
        " nLevs) AS {0} SELECT 'net', 1, 'x', '', 0, 0, 0, 1, 1, 1 FROM n WHERE i = 0;"
        "CREATE VIEW tbDims (Size, ModeName, HasLabels, Labels) AS {0} SELECT 1, '', 1, 'x' FROM n;"
        "CREATE VIEW tbData (Data) AS {0} SELECT zeroblob(4) FROM n;",
        endless);
    const std::string generated =
        "ALTER TABLE tbHeader RENAME TO old;"
        "CREATE TABLE tbHeader (DatasetName TEXT, DatasetType INTEGER, Title TEXT AS (" +
        repeated("x", 1000) +
        "), Notes TEXT, Similarities INTEGER, MissingValue REAL, Binary INTEGER, nRows INTEGER, nCols INTEGER, "
        "nLevs INTEGER);"
        "INSERT INTO tbHeader (nRows, nCols, nLevs) SELECT nRows, nCols, nLevs FROM old; DROP TABLE old";
    const struct {
        std::string change, problem;
    } cases[] = {
        {views, "it has no table tbHeader of the expected columns."},
        {generated, "it has no table tbHeader of the expected columns."},
        {"ALTER TABLE tbData ADD COLUMN Extra BLOB", "it has no table tbData of the expected columns."},
        {"UPDATE tbHeader SET nRows = 0, nCols = 2147483647; UPDATE tbData SET Data = x'';"
         "UPDATE tbDims SET Size = 2147483647, HasLabels = 0 WHERE rowid = 1; UPDATE tbDims SET Size = 0 WHERE rowid = "
         "2",
         "tbData is too short for the 0 x 2147483647 x 2 cells that tbHeader announces."},
        {"UPDATE tbHeader SET nRows = 4294967298; UPDATE tbDims SET Size = 4294967298 WHERE rowid = 2",
         "tbHeader announces 4294967298 rows, which no dataset can have."},
        {"UPDATE tbHeader SET nCols = 'two'", "tbHeader gives no number of columns."},
        {"UPDATE tbHeader SET nLevs = 3000000; UPDATE tbDims SET Size = 3000000, HasLabels = 0 WHERE rowid = 3",
         "tbData is too short for the 1 x 2 x 3000000 cells that tbHeader announces."},
        {"UPDATE tbHeader SET nRows = 2; UPDATE tbDims SET Size = 2 WHERE rowid = 2",
         "tbData is too short for the 2 x 2 x 2 cells that tbHeader announces."},
        {"UPDATE tbDims SET Size = 3 WHERE rowid = 1", "tbDims does not give the 2 columns that tbHeader announces."},
        {"UPDATE tbDims SET Labels = " + repeated("|", 100'000) + " WHERE rowid = 1",
         "tbDims holds 100001 labels for 2 columns."},
        {"UPDATE tbHeader SET Title = " + repeated("x", (1 << 20) + 1), "a text in it is too long."},
    };
    const std::string made = read_bytes("net.kovdb");
    for (const auto& [change, problem] : cases) {
        write_bytes("net.kovdb", made);
        alter(change);
        const Transcript shown = display();
        EXPECT_THAT(shown.messages, ElementsAre("Problems loading net.kovdb: " + problem)) << change;
        EXPECT_THAT(shown.logs, IsEmpty());
    }
}

TEST_F(DatabaseStore, TheDisplayButtonRefusesADatabaseThatSQLiteFindsDamaged) {
    Rows wide(1);
    for (int j = 1; j <= 5000; ++j) wide[0].push_back(j);
    write_dataset("net", wide);
    play("command Converthtokovdb1Click\nset InputFn = net\nok");
    std::string bytes = read_bytes("net.kovdb");
    ASSERT_THAT(display().log(), HasSubstr("1 rows, 5000 columns, 1 levels."));

    // The cells run over several pages, each of which begins with the number of the next, the last with 0. Sending
    // the last one back to the one before it makes the chain loop.
    const std::size_t page_size = 256 * static_cast<unsigned char>(bytes[16]) + static_cast<unsigned char>(bytes[17]);
    const std::size_t last = bytes.size() / page_size;
    ASSERT_EQ(bytes.substr(bytes.size() - page_size, 4), std::string(4, '\0'));
    bytes[bytes.size() - page_size + 3] = static_cast<char>((last - 1) % 256);
    bytes[bytes.size() - page_size + 2] = static_cast<char>((last - 1) / 256);
    write_bytes("net.kovdb", bytes);
    const Transcript damaged = display();
    EXPECT_THAT(damaged.messages, ElementsAre("Problems loading net.kovdb: it is damaged."));
    EXPECT_THAT(damaged.logs, IsEmpty());
}

TEST_F(DatabaseStore, CutsLongLabelsAsEveryReaderDoes) {
    alter("UPDATE tbDims SET Labels = " + repeated("x", 20'000) + " || '|' || " + repeated("\u00e9", 100'000) +
          " WHERE rowid = 1");
    const tsmat3 m = loadtsmat3("net").matrices;
    std::string accents;
    for (int i = 0; i < 16383; ++i) accents += "\u00e9";
    EXPECT_THAT(m.cdvn, ElementsAre(std::string(16383, 'x'), accents));
}

// Where the matrices have no cells and no labels, SQLite does all the reading.
TEST_F(DatabaseStore, StopEndsTheReadingOfADatabase) {
    const std::string made = read_bytes("net.kovdb");
    for (const std::string& change :
         {std::string(), std::string("UPDATE tbHeader SET nRows = 0, nLevs = 300; UPDATE tbData SET Data = x'';"
                                     "UPDATE tbDims SET HasLabels = 0; UPDATE tbDims SET Size = 0 WHERE rowid = 2;"
                                     "UPDATE tbDims SET Size = 300 WHERE rowid = 3;"
                                     "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                                     " INSERT INTO tbData SELECT x'' FROM n")}) {
        write_bytes("net.kovdb", made);
        alter(change);
        const Transcript stopped = play("stop\nchoose net.##h\ncommand DisplayButtonClick");
        EXPECT_EQ(stopped.logs.size(), 0) << change;
        EXPECT_THAT(stopped.messages, IsEmpty());
        EXPECT_THAT(display().logs, SizeIs(1));
    }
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
