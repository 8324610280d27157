#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The little that the dataset store needs of SQLite. Failures throw Error.

namespace kovalt::sqlite {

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
    void reset();

    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> handle_;
};

class Database {
public:
    static Database in_memory();
    static Database read_only(std::string_view path);

    [[nodiscard]] Statement prepare(const char* sql);
    /// Replaces the file as a whole or not at all.
    void save_as(std::string_view path);

private:
    Database(const std::string& location, int flags);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
};

}  // namespace kovalt::sqlite
