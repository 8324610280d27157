#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The little that the dataset store needs of SQLite. Failures throw Error.

namespace kovalt::sqlite {

/// A blob of zeros that is written in place afterwards, so that its bytes are never copied into a record.
struct ZeroBlob {
    std::int64_t size;
};

class Statement {
public:
    /// Runs a statement that yields no rows, with the values bound to its parameters in order.
    template <class... Values>
    void execute(const Values&... values) {
        int position = 0;
        (bind(++position, values), ...);
        next_row();
        reset();
    }

    /// False when there are no more.
    bool next_row();

    // The columns of the current row, from 0. A blob lasts until the next row.
    int integer(int column) const;
    std::string text(int column) const;
    std::span<const std::byte> blob(int column) const;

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

class Database {
public:
    /// Held in one buffer that grows as it fills; saving writes that buffer itself.
    static Database in_memory();
    static Database read_only(std::string_view path);

    [[nodiscard]] Statement prepare(const char* sql);
    /// Of the last row inserted.
    [[nodiscard]] std::int64_t last_rowid() const;
    /// Overwrites a blob from its start, without changing its size: the way to fill a ZeroBlob.
    void write_blob(const char* table, const char* column, std::int64_t rowid, std::span<const std::byte> bytes);
    /// Replaces the file as a whole or not at all.
    void save_as(std::string_view path);

private:
    Database(const std::string& location, int flags);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
};

}  // namespace kovalt::sqlite
