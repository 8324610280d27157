#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "driver/command_test.h"
#include "formats/exchange/database_store.h"
#include "formats/exchange/sqlite_database.h"
#include "platform/user.h"
#include "support/datasets.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

/// Runs the statements on a connection of SQLite itself, as anybody could, and then `meanwhile` before it closes.
/// Empty, or what went wrong.
std::string with_sqlite(const std::string& path, const std::string& sql, const std::function<void()>& meanwhile = {}) {
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    const int result = opened == SQLITE_OK ? sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) : opened;
    const std::string problem = result == SQLITE_OK ? "" : (error ? error : sqlite3_errstr(result)) + (" in " + sql);
    sqlite3_free(error);
    if (result == SQLITE_OK && meanwhile) meanwhile();
    sqlite3_close(handle);
    return problem;
}

/// Changes the database with SQLite itself.
void alter(const std::string& sql) { ASSERT_EQ(with_sqlite("net.kovdb", sql), ""); }

/// A copy of net.kovdb in WAL mode, changed by the statements, and the log of that change as it stands while the
/// connection that made it is open; its close would move the change into the file and remove the log.
struct LoggedChange {
    std::string file, log;
};
LoggedChange logged_change(const std::string& sql) {
    write_bytes("logged.kovdb", read_bytes("net.kovdb"));
    LoggedChange change;
    const std::string problem =
        with_sqlite("logged.kovdb", "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; " + sql, [&] {
            change = {read_bytes("logged.kovdb"), read_bytes("logged.kovdb-wal")};
        });
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(std::string("logged.kovdb") + end);
    if (!problem.empty()) throw std::runtime_error(problem);
    return change;
}

/// Every file of the folder with a hash of its contents.
std::map<std::string, std::size_t> files_here() {
    std::map<std::string, std::size_t> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename();
        files[name] = std::hash<std::string>()(entry.is_regular_file() ? read_bytes(name) : "");
    }
    return files;
}

/// A folder that others may write. On a drive that keeps no modes, where a change of them may fail, every folder is.
void share_folder() {
    std::error_code kept;
    std::filesystem::permissions("..", std::filesystem::perms(0755), kept);
    std::filesystem::permissions(".", std::filesystem::perms(01777), kept);
}

/// Does `work` as another user, expecting no failure.
void as_them(const std::function<void()>& work) {
    EXPECT_EQ(as_another_user([&] {
                  work();
                  return std::string();
              }),
              "");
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

// SQLite reads a journal or write-ahead log beside a database with it, and may write one there, under the name of
// the database and a suffix. Anybody who may write the folder may put one there.
TEST_F(DatabaseStore, TheDisplayButtonReadsTheDatabaseFileAloneAndWritesNothingBesideIt) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    share_folder();
    const auto table = [](const Transcript& shown) {
        const std::string log = shown.log();
        return log.substr(0, log.find("Running time"));
    };
    // The user's own title and cells, as the file shows them alone.
    const std::string own = table(display());
    ASSERT_THAT(own, HasSubstr("O'Hare"));
    const std::string made = read_bytes("net.kovdb");
    const std::string their_change =
        "UPDATE tbHeader SET Title = 'theirs'; UPDATE tbData SET Data = x'0000e0400000e040' WHERE rowid = 2";
    const std::string unread =
        "net.kovdb-wal beside net.kovdb is not read: changes to the database that it holds are left out.";
    struct Case {
        const char* what;
        std::function<void()> put;
        /// What the display tells beside the matrices.
        std::string word;
    };
    const Case cases[] = {
        {"another user's log of their own copy beside it",
         [&] { as_them([&] { write_bytes("net.kovdb-wal", logged_change(their_change).log); }); }},
        {"the file itself in WAL mode", [] { alter("PRAGMA journal_mode = WAL"); }},
        {"the file in WAL mode, with a change that stands in its log still",
         [&] {
             const auto [file, log] = logged_change(their_change);
             write_bytes("net.kovdb", file);
             write_bytes("net.kovdb-wal", log);
         },
         unread},
        {"another user's log beside it in WAL mode",
         [&] {
             alter("PRAGMA journal_mode = WAL");
             as_them([&] { write_bytes("net.kovdb-wal", logged_change(their_change).log); });
         },
         unread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* end : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(std::string("net.kovdb") + end);
        write_bytes("net.kovdb", made);
        c.put();
        const auto before = files_here();
        const Transcript shown = display();
        EXPECT_THAT(shown.messages, IsEmpty());
        std::string expected = own;
        if (!c.word.empty()) expected.insert(expected.find("O'Hare"), c.word + "\n");
        EXPECT_EQ(table(shown), expected);
        EXPECT_EQ(files_here(), before);
    }
    // Where the file holds no dataset yet, the refusal says where its changes may be.
    write_bytes("net.kovdb", "");
    ASSERT_EQ(with_sqlite("net.kovdb", "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t (x)",
                          [] { std::filesystem::copy_file("net.kovdb-wal", "kept-wal"); }),
              "");
    std::filesystem::rename("kept-wal", "net.kovdb-wal");
    EXPECT_THAT(display().messages,
                ElementsAre("Problems loading net.kovdb: it has no table tbHeader of the expected columns. " + unread));
}

// Where every file shows writable by all, a log beside the file may be anybody's too.
TEST_F(DatabaseStore, ReadsTheDatabaseFileAloneOnADriveThatKeepsNoModes) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const std::string made = read_bytes("net.kovdb");
    const std::string seen = on_drive_without_modes(std::nullopt, [&] {
        User no_windows;
        const UserScope scope(no_windows);
        write_bytes("net.kovdb", made);
        write_bytes("net.kovdb-wal", logged_change("UPDATE tbHeader SET Title = 'theirs'").log);
        const auto before = files_here();
        const std::string title = loadtsmat3("net").matrices.title;
        return fmt::format("{}, {}", title, files_here() == before ? "nothing written" : "written beside it");
    });
    EXPECT_EQ(seen, "O'Hare, nothing written");
}

// Opening a named pipe for reading waits for a writer, and STOP cannot end that wait.
TEST_F(DatabaseStore, TheDisplayButtonRefusesAtOnceWhatIsNoRegularFile) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    share_folder();
    struct Case {
        int (*put)();
        std::string problem;
    };
    const Case cases[] = {
        {[] { return mkfifo("net.kovdb", 0666); }, "it is a named pipe, not a regular file."},
        // A link is followed, as a reader follows it.
        {[] { return symlink("/dev/zero", "net.kovdb"); }, "it is a device, not a regular file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::filesystem::remove("net.kovdb");
        as_them([&] {
            if (c.put() != 0) throw std::runtime_error("not put");
        });
        const Transcript shown = display();
        EXPECT_THAT(shown.messages, ElementsAre("Problems loading net.kovdb: " + c.problem));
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
