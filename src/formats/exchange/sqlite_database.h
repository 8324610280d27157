#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/exchange/rollback_journal.h"
#include "platform/error.h"

struct sqlite3;
struct sqlite3_blob;
struct sqlite3_stmt;

// The little that the dataset store needs of SQLite. Failures throw Failure, and STOP during a read throws Stopped.

namespace kovalt::sqlite {

/// "Database error: " and what went wrong, with SQLite's primary result code.
class Failure : public Error {
public:
    Failure(int code, const std::string& problem) : Error("Database error: " + problem), code(code) {}
    /// What is wrong with the file, as a sentence for its reader's message.
    std::string problem() const;

    int code;
};

/// A blob of zeros that is written in place afterwards, so that its bytes are never copied into a record.
struct ZeroBlob {
    std::int64_t size;
};

class Statement {
public:
    /// Binds the values to the parameters in order, for the rows that next_row yields from the first on.
    template <class... Values>
    Statement& with(const Values&... values) {
        reset();
        int position = 0;
        (bind(++position, values), ...);
        return *this;
    }

    /// Runs a statement that yields no rows, with the values bound to its parameters in order.
    template <class... Values>
    void execute(const Values&... values) {
        with(values...).next_row();
        reset();
    }

    /// False when there are no more.
    bool next_row();

    // The columns of the current row, from 0.
    bool is_integer(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    friend class Database;
    explicit Statement(sqlite3_stmt* handle);

    void bind(int position, int value);
    void bind(int position, double value);
    void bind(int position, std::string_view text);
    void bind(int position, std::span<const std::byte> blob);
    void bind(int position, ZeroBlob blob);
    void reset();

    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> handle_;
};

/// A text or blob read a piece at a time, so that no more of it is held than the reader asks for.
class Blob {
public:
    std::int64_t size() const;
    /// Bytes from the offset on, as many as fit, which are fewer than 2^31 like those of any field.
    void read(std::int64_t offset, std::span<std::byte> into) const;
    /// The same column of another row.
    void move_to(std::int64_t rowid);

private:
    friend class Database;
    explicit Blob(sqlite3_blob* handle);

    std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob*)> handle_;
};

class Database {
public:
    /// Held in one buffer that grows as it fills; saving writes that buffer itself.
    static Database in_memory();
    /// A file that may come from anyone, opened as SQLite advises for one: its schema runs no code of its own, no
    /// text read with a statement is longer than longest_text, SQLite takes no more than a bounded amount of memory,
    /// and a statement polls for STOP as it runs. Nothing is written, and only that file is read, as it stands but
    /// for a change that a program left unfinished in it, which is read as undone (CommittedBytes::beside): a
    /// write-ahead log beside it is passed over. While the Database lives, it holds the lock of SQLite's readers
    /// where the file system keeps one. Throws Error, saying what it is, for anything but a regular file and for a
    /// journal that cannot be undone, and FileError where it cannot be opened.
    static Database read_only(std::string_view path);
    /// For a file opened with read_only in WAL mode, where changes may stand in a log beside it, unread: the name of
    /// what stands at the log's name beside it, without its folder. None where nothing stands there.
    [[nodiscard]] const std::optional<std::string>& unread_log() const { return unread_log_; }
    /// For a file opened with read_only: false where another program may have committed a change while it was read,
    /// so that what was read may mix two commits, which is then to be read again (CommittedBytes).
    [[nodiscard]] bool unchanged_since_read();
    /// For a file opened with read_only: the field of its header that says how its texts are encoded (1 UTF-8, 2
    /// UTF-16 with the low byte first, 3 with the high byte first; 0 in a file that no table was ever made in), as
    /// the file holds it. None for another Database, or a file too short to hold it.
    [[nodiscard]] std::optional<std::uint32_t> text_encoding_field() const;
    static constexpr int longest_text = 1 << 20;

    [[nodiscard]] Statement prepare(const char* sql);
    /// Throws the Failure of a damaged file unless SQLite's quick check finds the file sound.
    void require_intact();
    /// Of the last row inserted.
    [[nodiscard]] std::int64_t last_rowid() const;
    /// Overwrites a blob from its start, without changing its size: the way to fill a ZeroBlob.
    void write_blob(const char* table, const char* column, std::int64_t rowid, std::span<const std::byte> bytes);
    /// For reading a text or blob field.
    [[nodiscard]] Blob open_blob(const char* table, const char* column, std::int64_t rowid);
    /// Replaces the file as a whole or not at all.
    void save_as(std::string_view path);

private:
    Database(const std::string& location, int flags, const char* vfs = nullptr);
    Blob open_field(const char* table, const char* column, std::int64_t rowid, bool writable);

    /// Puts the memory limit of SQLite back, after the connection has closed.
    std::shared_ptr<void> memory_limit_;
    /// The file that read_only opened, which SQLite reads; it outlives the connection.
    std::unique_ptr<CommittedBytes> file_;
    std::optional<std::string> unread_log_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
};

}  // namespace kovalt::sqlite
