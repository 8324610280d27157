#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/settings.h"
#include "driver/command_test.h"
#include "formats/exchange/database_store.h"
#include "formats/exchange/sqlite_database.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/user.h"
#include "support/datasets.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::ThrowsMessage;

/// Runs the statements on a connection of SQLite itself, as anybody could, and then `meanwhile` before it closes.
/// Empty, or what went wrong.
std::string with_sqlite(const std::string& path, const std::string& sql,
                        const std::function<void(sqlite3*)>& meanwhile = {}) {
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    const int result = opened == SQLITE_OK ? sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) : opened;
    const std::string problem = result == SQLITE_OK ? "" : (error ? error : sqlite3_errstr(result)) + (" in " + sql);
    sqlite3_free(error);
    if (result == SQLITE_OK && meanwhile) meanwhile(handle);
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
        with_sqlite("logged.kovdb", "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; " + sql, [&](sqlite3*) {
            change = {read_bytes("logged.kovdb"), read_bytes("logged.kovdb-wal")};
        });
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(std::string("logged.kovdb") + end);
    if (!problem.empty()) throw std::runtime_error(problem);
    return change;
}

/// The files that a change made with SQLite itself leaves where its program is killed before the commit: the
/// statements of each step run in one transaction on a copy of `file`, and after each step the pages that they
/// changed written into the copy, as SQLite writes them where its cache is full.
struct UnfinishedChange {
    std::string file, journal;
};
UnfinishedChange unfinished_change(const std::string& file, const std::vector<std::string>& steps) {
    write_bytes("changing.kovdb", file);
    UnfinishedChange change;
    const std::string problem = with_sqlite("changing.kovdb", "BEGIN", [&](sqlite3* handle) {
        for (const std::string& step : steps) {
            if (sqlite3_exec(handle, step.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
                sqlite3_db_cacheflush(handle) != SQLITE_OK)
                return;
        }
        change = {read_bytes("changing.kovdb"), read_bytes("changing.kovdb-journal")};
    });
    // The connection's close undid the change.
    std::filesystem::remove("changing.kovdb");
    if (!problem.empty() || change.journal.empty()) throw std::runtime_error("no change left unfinished " + problem);
    return change;
}

/// A change of the title and the cells of net.kovdb that also adds cells, left unfinished in two steps.
UnfinishedChange their_unfinished_change() {
    return unfinished_change(read_bytes("net.kovdb"), {"UPDATE tbHeader SET Title = 'theirs'",
                                                       "UPDATE tbData SET Data = x'0000e0400000e040' WHERE rowid = 2;"
                                                       "INSERT INTO tbData VALUES (zeroblob(20000))"});
}

void leave_at(const std::string& name, const UnfinishedChange& change) {
    write_bytes(name, change.file);
    write_bytes(name + "-journal", change.journal);
}

/// What SQLite itself reads of the file with the journal beside it: the file as undoing the journal leaves it.
std::string undone_by_sqlite(const UnfinishedChange& change) {
    leave_at("undone.kovdb", change);
    sqlite3* handle = nullptr;
    sqlite3_open_v2("undone.kovdb", &handle, SQLITE_OPEN_READWRITE, nullptr);
    // Its first read undoes the change, whatever it finds in the file then.
    sqlite3_exec(handle, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    std::string undone = read_bytes("undone.kovdb");
    for (const char* end : {"", "-journal"}) std::filesystem::remove(std::string("undone.kovdb") + end);
    return undone;
}

/// What the reader here reads of it.
std::string undone_here(const UnfinishedChange& change) {
    leave_at("ours.kovdb", change);
    sqlite::CommittedBytes bytes(InputFile("ours.kovdb"), InputFile("ours.kovdb-journal"));
    std::string read(static_cast<std::size_t>(bytes.size()), '\0');
    bytes.read(0, std::as_writable_bytes(std::span(read)));
    return read;
}

/// Puts a big-endian number of a journal's fields at the offset.
void put_number(std::string& bytes, std::size_t offset, std::uint32_t number) {
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(number >> (24 - 8 * i));
}

std::uint32_t number_at(const std::string& bytes, std::size_t offset) {
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < 4; ++i) number = number << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return number;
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

TEST_F(DatabaseStore, TheDisplayButtonTellsOfAnOddRecordOfLabelsAndShowsTheCells) {
    const auto all_shown = [](const Transcript& shown) {
        std::string text = shown.log();
        for (const std::string& message : shown.messages) text += message + '\n';
        return text;
    };
    const Transcript plain = display();
    // The column labels "a|b" and "c\\", stacked.
    const std::string heading = "\n         a c \n";
    ASSERT_THAT(plain.log(), HasSubstr(heading));
    EXPECT_THAT(all_shown(plain), testing::Not(HasSubstr("Problems")));
    const std::string made = read_bytes("net.kovdb");
    const struct {
        std::string change, word;
        bool labelled;
    } cases[] = {
        {"UPDATE tbDims SET Labels = NULL WHERE rowid = 1",
         "tbDims says that the columns have labels, but holds none; they are shown without.", false},
        {"UPDATE tbDims SET HasLabels = 'True' WHERE rowid = 1",
         "tbDims says whether the columns have labels as 'True', not as 1 or 0; the labels that it holds are shown.",
         true},
    };
    for (const auto& [change, word, labelled] : cases) {
        write_bytes("net.kovdb", made);
        alter(change);
        const Transcript shown = display();
        const std::string log = shown.log();
        EXPECT_THAT(all_shown(shown), HasSubstr("Problems loading net.kovdb: " + word)) << change;
        EXPECT_THAT(log, HasSubstr("1 rows, 2 columns, 2 levels.")) << change;
        EXPECT_EQ(log.find(heading) != std::string::npos, labelled) << change;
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
                          [](sqlite3*) { std::filesystem::copy_file("net.kovdb-wal", "kept-wal"); }),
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
        bool theirs = true;
    };
    const Case cases[] = {
        {[] { return mkfifo("net.kovdb", 0666); }, "it is a named pipe, not a regular file."},
        // The user's own link is followed, as every reader follows it; another user's is not.
        {[] { return symlink("/dev/zero", "net.kovdb"); }, "it is a device, not a regular file.", false},
        {[] { return symlink("/dev/zero", "net.kovdb"); },
         fmt::format("Unable to read net.kovdb: it is a link that user number {} made in a folder that others may "
                     "write, and nothing is read through another user's link there. Use another name, or have the "
                     "link removed first.",
                     another_user())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::filesystem::remove("net.kovdb");
        if (!c.theirs) {
            ASSERT_EQ(c.put(), 0);
        } else {
            as_them([&] {
                if (c.put() != 0) throw std::runtime_error("not put");
            });
        }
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

TEST_F(DatabaseStore, ReadsTheLabelsOfADatabaseWhoseTextsAreInUtf16) {
    // The tables of net.kovdb in a database made to hold its texts in UTF-16, as a program that opens it so makes it.
    const auto made_in = [](const char* encoding, const std::string& labels) {
        write_bytes("net.kovdb", "");
        ASSERT_EQ(with_sqlite("net.kovdb",
                              fmt::format("PRAGMA encoding = '{}';"
                                          "CREATE TABLE tbHeader (DatasetName TEXT, DatasetType INTEGER, Title TEXT, "
                                          "Notes TEXT, Similarities INTEGER, MissingValue REAL, Binary INTEGER, "
                                          "nRows INTEGER, nCols INTEGER, nLevs INTEGER);"
                                          "INSERT INTO tbHeader VALUES ('net', 1, 'Zoë', '', 1, 3.4e38, 0, 1, 2, 2);"
                                          "CREATE TABLE tbDims (Size INTEGER, ModeName TEXT, HasLabels INTEGER, "
                                          "Labels TEXT);"
                                          "INSERT INTO tbDims VALUES (2, 'Crew', 1, {}), (1, 'Crew', 0, NULL), "
                                          "(2, 'Relations', 1, 'Work|');"
                                          "CREATE TABLE tbData (Data BLOB);"
                                          "INSERT INTO tbData VALUES (x'0000803FFFFF7F7F'), (x'0000404000008040')",
                                          encoding, labels)),
                  "");
    };
    // The second label's first character is a pair of 16-bit units on either side of the first MiB of the field.
    const std::string pair_cut = repeated("x", (1 << 19) - 2) + " || '|𠮷ab'";
    const std::string made = read_bytes("net.kovdb");
    for (const char* encoding : {"UTF-16le", "UTF-16be"}) {
        made_in(encoding, "'Zoë|Андреј'");
        ASSERT_EQ(ask("PRAGMA encoding"), encoding);
        const Transcript shown = display();
        EXPECT_THAT(shown.messages, IsEmpty()) << encoding;
        // The labels' first characters, in cells of one.
        EXPECT_THAT(shown.log(), HasSubstr(" Z А \n")) << encoding;
        const StoredDataset stored = loadtsmat3("net");
        EXPECT_EQ(stored.matrices.title, "Zoë") << encoding;
        EXPECT_EQ(stored.notes.matrix_mode, "Relations") << encoding;
        EXPECT_THAT(stored.matrices.cdvn, ElementsAre("Zoë", "Андреј")) << encoding;
        EXPECT_THAT(stored.matrices.mdvn, ElementsAre("Work", "")) << encoding;
        EXPECT_TRUE(has_cells(stored.matrices.level(2), {{3, 4}})) << encoding;

        made_in(encoding, pair_cut);
        EXPECT_THAT(loadtsmat3("net").matrices.cdvn, ElementsAre(std::string(16383, 'x'), "𠮷ab")) << encoding;
    }

    // The header's field at offset 56 gives the encoding; one that no database has is refused.
    std::string bytes = made;
    put_number(bytes, 56, 4);
    write_bytes("net.kovdb", bytes);
    EXPECT_THAT(display().messages,
                ElementsAre("Problems loading net.kovdb: its header gives its texts an encoding numbered 4, which is "
                            "none of UTF-8 (1), UTF-16le (2) and UTF-16be (3)."));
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

// A journal that a crash cut short or left with bytes that were never written, or that anybody made to do harm, is
// read as SQLite itself reads it, field by field.
TEST_F(DatabaseStore, UndoesAChangeThatWasNeverFinishedAsSQLiteItselfDoes) {
    const UnfinishedChange made = their_unfinished_change();
    // The journal of the change: a header in a sector of 512 bytes, one record of a page of 4096 bytes, and after the
    // next multiple of 512 the header of the second step's records.
    constexpr std::size_t page = 4096, record = page + 8, first = 512, second = 5120;
    ASSERT_EQ(number_at(made.journal, 20), 512);
    ASSERT_EQ(number_at(made.journal, 24), page);
    ASSERT_EQ(number_at(made.journal, 8), 1);
    ASSERT_EQ(made.journal.substr(second, 8), made.journal.substr(0, 8));
    ASSERT_GE(number_at(made.journal, second + 8), 2);
    ASSERT_GT(made.file.size(), read_bytes("net.kovdb").size());
    // Undone, the change leaves the file as it was.
    EXPECT_TRUE(undone_here(made) == read_bytes("net.kovdb"));

    const auto put = [](std::size_t offset, std::uint32_t number) {
        return [=](UnfinishedChange& change) { put_number(change.journal, offset, number); };
    };
    const auto cut = [](std::size_t size) { return [=](UnfinishedChange& change) { change.journal.resize(size); }; };
    const auto flip = [](std::size_t offset) {
        return
            [=](UnfinishedChange& change) { change.journal[offset] = static_cast<char>(change.journal[offset] ^ 1); };
    };
    /// The name of another journal after the records, with the checksum of its bytes.
    const auto name_other_journal = [](std::uint32_t checksum_off) {
        return [=](UnfinishedChange& change) {
            const std::string name = "/nowhere/ch\xe9-mj0123";
            std::uint32_t sum = checksum_off;
            for (const char c : name) sum += static_cast<std::uint32_t>(static_cast<signed char>(c));
            std::string record(4, '\0'), length(8, '\0');
            put_number(record, 0, 262145);
            put_number(length, 0, static_cast<std::uint32_t>(name.size()));
            put_number(length, 4, sum);
            change.journal += record + name + length + change.journal.substr(0, 8);
        };
    };
    const struct {
        const char* what;
        std::function<void(UnfinishedChange&)> change;
    } cases[] = {
        {"cut to nothing", cut(0)},
        {"cut within the sector of its first header", cut(first - 1)},
        {"cut after its first header", cut(first)},
        {"cut within its first record", cut(first + 100)},
        {"cut within the checksum of its first record", cut(first + record - 2)},
        {"cut after its first step", cut(second)},
        {"cut within the second header", cut(second + 100)},
        {"cut within its last record", cut(second + first + 2 * record + 10)},
        {"with a first byte of 0", [](UnfinishedChange& change) { change.journal[0] = 0; }},
        {"without its magic", flip(1)},
        {"with records to its end", put(8, 0xffffffff)},
        {"with no records in the first step", put(8, 0)},
        {"with more records in the first step than it holds", put(8, 3)},
        {"with records to its end in the second step", put(second + 8, 0xffffffff)},
        {"with no records in the second step", put(second + 8, 0)},
        {"with another nonce", put(12, number_at(made.journal, 12) + 1)},
        {"of a file of no pages", put(16, 0)},
        {"of a file of one page", put(16, 1)},
        {"of a file of 100 pages", put(16, 100)},
        {"with sectors of 32 bytes", put(20, 32)},
        {"with sectors of 1024 bytes", put(20, 1024)},
        {"with sectors of 65536 bytes", put(20, 65536)},
        {"with sectors of 1000 bytes", put(20, 1000)},
        {"with sectors of 131072 bytes", put(20, 131072)},
        {"with pages of 1024 bytes", put(24, 1024)},
        {"with pages of 65536 bytes", put(24, 65536)},
        {"with pages of 1000 bytes", put(24, 1000)},
        {"with pages of 131072 bytes", put(24, 131072)},
        {"with a record of page 0", put(first, 0)},
        {"with a record of the page of the locked byte", put(first, 262145)},
        {"with a record of a page that the file did not have", put(first, 1000)},
        {"with a damaged checksum", flip(first + record - 1)},
        {"with a byte changed that the checksum counts", flip(first + 4 + page - 200)},
        {"with a byte changed that the checksum passes over", flip(first + 4 + 100)},
        {"with two records of one page", put(second + first, number_at(made.journal, first))},
        {"ending in the damaged name of another journal", name_other_journal(1)},
        {"beside the file cut short", [](UnfinishedChange& change) { change.file.resize(page + 100); }},
        {"beside an empty file", [](UnfinishedChange& change) { change.file.clear(); }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        UnfinishedChange changed = made;
        change(changed);
        const std::string here = undone_here(changed), by_sqlite = undone_by_sqlite(changed);
        EXPECT_TRUE(here == by_sqlite) << here.size() << " bytes, where SQLite reads " << by_sqlite.size();
    }

    // SQLite itself would look for another journal that a change of several databases names, and take the page size
    // of a journal without one from the file.
    const struct {
        std::function<void(UnfinishedChange&)> change;
        std::string why;
    } refused[] = {
        {name_other_journal(0), "it is part of a change to several databases"},
        {put(24, 0), "the journal gives no page size"},
    };
    for (const auto& [change, why] : refused) {
        UnfinishedChange changed = made;
        change(changed);
        try {
            undone_here(changed);
            ADD_FAILURE() << why;
        } catch (const Error& refusal) {
            EXPECT_EQ(refusal.what(),
                      "ours.kovdb-journal beside ours.kovdb holds a change that was never finished, "
                      "which cannot be undone here: " +
                          why + ".");
        }
    }
}

// A program that changes a database in place and is killed before its commit leaves pages of its change in the file.
TEST_F(DatabaseStore, TheDisplayButtonShowsTheDatabaseAsItWasBeforeAChangeThatWasNeverFinished) {
    const auto table = [](const Transcript& shown) {
        const std::string log = shown.log();
        return log.substr(0, log.find("Running time"));
    };
    const std::string own = table(display());
    const std::string made = read_bytes("net.kovdb");
    leave_at("net.kovdb", their_unfinished_change());
    const auto before = files_here();
    const Transcript shown = display();
    EXPECT_THAT(shown.messages, IsEmpty());
    EXPECT_EQ(table(shown), own);
    EXPECT_EQ(files_here(), before);

    // A journal that a commit emptied or cut to nothing holds no change: the file is what the commit left.
    const UnfinishedChange committed =
        unfinished_change(made, {"UPDATE tbHeader SET Title = 'theirs';"
                                 "UPDATE tbData SET Data = x'0000e0400000e040' WHERE rowid = 2"});
    write_bytes("net.kovdb", committed.file);
    for (const std::string& emptied : {std::string(), std::string(512, '\0') + committed.journal.substr(512)}) {
        write_bytes("net.kovdb-journal", emptied);
        const std::string seen = table(display());
        EXPECT_THAT(seen, HasSubstr("theirs"));
        EXPECT_THAT(seen, HasSubstr("1  7 7"));
    }
}

// Whoever may write the folder may put anything at the journal's name, such as a journal of a copy of the file that
// they changed, whose pages would become the data.
TEST_F(DatabaseStore, TheDisplayButtonUndoesOnlyAJournalOfTheFilesOwnerOrOfThisUser) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    share_folder();
    const auto table = [](const Transcript& shown) {
        return shown.logs.empty() ? std::string() : shown.log().substr(0, shown.log().find("Running time"));
    };
    const std::string own = table(display());
    const std::string made = read_bytes("net.kovdb");
    const UnfinishedChange change = their_unfinished_change();
    const std::string stem = "Problems loading net.kovdb: net.kovdb-journal beside net.kovdb ";
    const std::string refused = stem + "holds a change that was never finished, which cannot be undone here: ";
    const std::string unread = stem + "may hold a change that was never finished, but it is ";
    const std::string theirs = fmt::format("the journal is of another user, user number {}.", another_user());
    const auto put_theirs = [](int (*put)()) {
        as_them([&] {
            if (put() != 0) throw std::runtime_error("not put");
        });
    };
    struct Case {
        const char* what;
        std::function<void()> put;
        /// None where the dataset shows as it was before the change.
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"their change of a file of theirs", [&] { as_them([&] { leave_at("net.kovdb", change); }); }},
        {"this user's change of a file of theirs",
         [&] {
             as_them([&] {
                 write_bytes("net.kovdb", change.file);
                 std::filesystem::permissions("net.kovdb", std::filesystem::perms(0666));
             });
             write_bytes("net.kovdb-journal", change.journal);
         }},
        {"this user's change", [&] { leave_at("net.kovdb", change); }},
        {"their journal beside the file that this user left",
         [&] {
             write_bytes("net.kovdb", change.file);
             as_them([&] { write_bytes("net.kovdb-journal", change.journal); });
         },
         refused + theirs},
        {"their journal of a copy of theirs beside the file as it was",
         [&] {
             write_bytes("net.kovdb", made);
             as_them([&] { write_bytes("net.kovdb-journal", change.journal); });
         },
         refused + theirs},
        {"their empty journal",
         [&] {
             write_bytes("net.kovdb", made);
             as_them([] { write_bytes("net.kovdb-journal", ""); });
         }},
        {"their link to this user's journal",
         [&] {
             leave_at("net.kovdb", change);
             std::filesystem::rename("net.kovdb-journal", "kept-journal");
             put_theirs([] { return symlink("kept-journal", "net.kovdb-journal"); });
         },
         unread + "a link, which is not followed."},
        {"their named pipe",
         [&] {
             write_bytes("net.kovdb", made);
             put_theirs([] { return mkfifo("net.kovdb-journal", 0666); });
         },
         unread + "a named pipe, not a regular file."},
        {"their folder",
         [&] {
             write_bytes("net.kovdb", made);
             put_theirs([] { return mkdir("net.kovdb-journal", 0777); });
         },
         unread + "a folder, not a regular file."},
        {"a second name of this user's journal",
         [&] {
             leave_at("net.kovdb", change);
             std::filesystem::create_hard_link("net.kovdb-journal", "kept-journal");
         },
         refused + "the journal has a second name, and may be another file's."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"net.kovdb", "net.kovdb-journal", "kept-journal"}) std::filesystem::remove(name);
        c.put();
        const auto before = files_here();
        const Transcript shown = display();
        if (c.refusal) {
            EXPECT_THAT(shown.messages, ElementsAre(*c.refusal));
            EXPECT_THAT(shown.logs, IsEmpty());
        } else {
            EXPECT_THAT(shown.messages, IsEmpty());
            EXPECT_EQ(table(shown), own);
        }
        EXPECT_EQ(files_here(), before);
    }
}

/// What a test does between the open of a database file and the look for its journal.
std::function<void()> before_the_journal;

void act_before_the_journal(const std::string&) {
    if (before_the_journal) std::exchange(before_the_journal, {})();
}

// Whoever may write the folder may put another file at the database's name, or a link in place of its folder, while
// it is read: no journal beside what stands there then, not even one of this user's, is undone in the file opened.
TEST_F(DatabaseStore, TheDisplayButtonRefusesADatabaseThatWasReplacedWhileItWasOpened) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    share_folder();
    std::filesystem::permissions(".", std::filesystem::perms(0777));
    const std::string made = read_bytes("net.kovdb");
    const UnfinishedChange change = their_unfinished_change();
    open_beside_seam = act_before_the_journal;
    struct Unset {
        ~Unset() { open_beside_seam = nullptr; }
    } unset;

    before_the_journal = [&] {
        as_them([&] {
            leave_at("theirs.kovdb", change);
            std::filesystem::rename("theirs.kovdb", "net.kovdb");
            std::filesystem::rename("theirs.kovdb-journal", "net.kovdb-journal");
        });
    };
    const Transcript shown = display();
    EXPECT_FALSE(before_the_journal) << "the journal was never looked for";
    EXPECT_THAT(shown.messages, ElementsAre("Problems loading net.kovdb: it was replaced while it was opened."));
    EXPECT_THAT(shown.logs, IsEmpty());

    // This user's file with a journal of this user's in another folder, to which their link in place of the
    // folder leads.
    std::filesystem::create_directory("shared");
    write_bytes("shared/net.kovdb", made);
    std::filesystem::create_directory("other");
    leave_at("other/net.kovdb", change);
    before_the_journal = [&] {
        as_them([&] {
            std::filesystem::rename("shared", "old");
            std::filesystem::create_directory_symlink("other", "shared");
        });
    };
    EXPECT_THAT([] { (void)loadtsmat3("shared/net"); },
                ThrowsMessage<FileError>("Problems loading shared/net.kovdb: it was replaced while it was opened."));
    EXPECT_FALSE(before_the_journal) << "the journal was never looked for";
    EXPECT_EQ(read_bytes("other/net.kovdb-journal"), change.journal);
}

// SQLite looks for a journal or a log beside the file that a link leads to, under that file's own name, not beside
// the link.
TEST_F(DatabaseStore, TheDisplayButtonReadsTheJournalOrLogBesideTheFileThatALinkLeadsTo) {
    const auto table = [](const Transcript& shown) {
        const std::string log = shown.log();
        return log.substr(0, log.find("Running time"));
    };
    const std::string own = table(display());
    ASSERT_THAT(own, HasSubstr("O'Hare"));
    const UnfinishedChange unfinished = their_unfinished_change();
    const LoggedChange logged = logged_change(
        "UPDATE tbHeader SET Title = 'theirs'; UPDATE tbData SET Data = x'0000e0400000e040' WHERE rowid = 2");
    std::filesystem::create_directory("real");
    // In another folder, in another folder under another name, and under another name in the same folder.
    for (const std::string target : {"real/net.kovdb", "real/other.kovdb", "other.kovdb"}) {
        SCOPED_TRACE(target);
        for (const std::string& name : {std::string("net.kovdb"), target})
            for (const char* end : {"", "-journal", "-wal"}) std::filesystem::remove(name + end);
        leave_at(target, unfinished);
        std::filesystem::create_symlink(target, "net.kovdb");
        const Transcript undone = display();
        EXPECT_THAT(undone.messages, IsEmpty());
        EXPECT_EQ(table(undone), own);

        std::filesystem::remove(target + "-journal");
        write_bytes(target, logged.file);
        write_bytes(target + "-wal", logged.log);
        const std::string name = file_name_of(target);
        std::string told = own;
        told.insert(told.find("O'Hare"), fmt::format("{0}-wal beside {0} is not read: changes to the database that it "
                                                     "holds are left out.\n",
                                                     name));
        EXPECT_EQ(table(display()), told);
    }
}

// A commit of SQLite's ends with the removal of its journal: a journal that goes while it is looked at was that of a
// change that has ended, and the file holds what that left.
TEST_F(DatabaseStore, TheDisplayButtonReadsAJournalRemovedWhileItIsLookedAtAsNone) {
    const UnfinishedChange committed =
        unfinished_change(read_bytes("net.kovdb"), {"UPDATE tbHeader SET Title = 'theirs';"
                                                    "UPDATE tbData SET Data = x'0000e0400000e040' WHERE rowid = 2"});
    found_beside_seam = [](const std::string& path) {
        if (path.ends_with("-journal")) std::filesystem::remove(path);
    };
    struct Unset {
        ~Unset() {
            found_beside_seam = nullptr;
            sqlite::no_range_locks_seam = false;
        }
    } unset;
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "with SQLite's locks" : "on a file system that keeps no locks");
        sqlite::no_range_locks_seam = !locks;
        leave_at("net.kovdb", committed);
        const Transcript shown = display();
        EXPECT_THAT(shown.messages, IsEmpty());
        EXPECT_THAT(shown.log(), HasSubstr("theirs"));
        EXPECT_THAT(shown.log(), HasSubstr("1  7 7"));
        EXPECT_FALSE(std::filesystem::exists("net.kovdb-journal"));
    }
}

/// Another program that commits to net.kovdb, one change after another, until it is told to stop: the kth gives the
/// title "k" and the value k to each of the `cells` cells of every matrix.
class CommitsInALoop {
public:
    explicit CommitsInALoop(int cells) {
        if (pipe(stop_.data()) != 0) throw std::runtime_error("no pipe");
        child_ = fork();
        if (child_ == 0) {
            close(stop_[1]);
            _exit(commit_until_stopped(stop_[0], cells));
        }
        close(stop_[0]);
    }
    ~CommitsInALoop() { (void)stop(); }
    CommitsInALoop(const CommitsInALoop&) = delete;
    CommitsInALoop& operator=(const CommitsInALoop&) = delete;

    /// Stops it after the change under way; false if it failed or committed nothing.
    bool stop() {
        if (child_ < 0) return false;
        close(stop_[1]);
        int status = 0;
        return waitpid(std::exchange(child_, -1), &status, 0) > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    static int commit_until_stopped(int stop, int cells) {
        fcntl(stop, F_SETFL, O_NONBLOCK);
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2("net.kovdb", &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
        // It waits for readers, as another program would.
        sqlite3_busy_timeout(handle, 600'000);
        sqlite3_stmt* title = nullptr;
        sqlite3_stmt* data = nullptr;
        sqlite3_prepare_v2(handle, "UPDATE tbHeader SET Title = ?", -1, &title, nullptr);
        sqlite3_prepare_v2(handle, "UPDATE tbData SET Data = ?", -1, &data, nullptr);
        int k = 1;
        for (char byte = 0; read(stop, &byte, 1) < 0 && errno == EAGAIN; ++k) {
            const std::string number = std::to_string(k);
            const std::vector<float> values(static_cast<std::size_t>(cells), static_cast<float>(k));
            sqlite3_bind_text(title, 1, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(data, 1, values.data(), static_cast<int>(values.size() * sizeof(float)),
                              SQLITE_TRANSIENT);
            const bool committed = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                                   sqlite3_step(title) == SQLITE_DONE && sqlite3_step(data) == SQLITE_DONE &&
                                   sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_reset(title);
            sqlite3_reset(data);
            if (!committed) return 2;
            // A short pause between two commits, so that a reader that starts again can finish.
            usleep(100);
        }
        sqlite3_finalize(title);
        sqlite3_finalize(data);
        sqlite3_close(handle);
        return k > 1 ? 0 : 3;
    }

    std::array<int, 2> stop_{};
    pid_t child_ = -1;
};

// While another program commits, a reader sees one commit whole: the title and the cells of one change, not the title
// of one with the cells of the one before.
TEST_F(DatabaseStore, TheDisplayButtonShowsOneCommitWholeWhileAnotherProgramCommits) {
    constexpr int cells = 20000, matrices = 20;
    write_stack("net", std::vector<Rows>(matrices, Rows(1, std::vector<double>(cells, 0))));
    play("command Converthtokovdb1Click\nset InputFn = net\nok");
    alter("UPDATE tbHeader SET Title = '0'");
    const std::string made = read_bytes("net.kovdb");
    struct Unset {
        ~Unset() { sqlite::no_range_locks_seam = false; }
    } unset;
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "with SQLite's locks" : "on a file system that keeps no locks");
        sqlite::no_range_locks_seam = !locks;
        write_bytes("net.kovdb", made);
        CommitsInALoop commits(cells);
        int mixed = 0;
        std::set<std::string> titles;
        for (int run = 0; run < 150; ++run) {
            tsmat3 m;
            try {
                m = loadtsmat3("net").matrices;
            } catch (const FileError& refusal) {
                // Two commits mixed may show damage that neither has.
                ADD_FAILURE() << refusal.what();
                continue;
            }
            titles.insert(m.title);
            const float k = std::stof(m.title);
            for (int level = 1; level <= m.nm(); ++level) {
                if (std::ranges::any_of(m.level(level).cells(), [&](auto x) { return x != k; })) {
                    ++mixed;
                    break;
                }
            }
        }
        EXPECT_TRUE(commits.stop());
        EXPECT_EQ(mixed, 0);
        EXPECT_GT(titles.size(), 1u) << "no commit came between two reads";
    }
}

// Where every file shows writable by all, and of one owner, the journal beside a file is undone.
TEST_F(DatabaseStore, UndoesAChangeThatWasNeverFinishedOnADriveThatKeepsNoModes) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const UnfinishedChange change = their_unfinished_change();
    const std::string seen = on_drive_without_modes(std::nullopt, [&] {
        User no_windows;
        const UserScope scope(no_windows);
        leave_at("net.kovdb", change);
        const auto before = files_here();
        const std::string title = loadtsmat3("net").matrices.title;
        return fmt::format("{}, {}", title, files_here() == before ? "nothing written" : "written beside it");
    });
    EXPECT_EQ(seen, "O'Hare, nothing written");
}

}  // namespace
}  // namespace kovalt::test
