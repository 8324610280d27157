#include "formats/exchange/sqlite_database.h"

#include <algorithm>
#include <limits>

#include <sqlite3.h>

#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace kovalt::sqlite {
namespace {

void check(int result) {
    if (result != SQLITE_OK) throw Error(std::string("Database error: ") + sqlite3_errstr(result));
}

}  // namespace

Statement::Statement(sqlite3_stmt* handle) : handle_(handle, sqlite3_finalize) {}

bool Statement::next_row() {
    const int result = sqlite3_step(handle_.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE) check(result);
    return result == SQLITE_ROW;
}

int Statement::integer(int column) const { return sqlite3_column_int(handle_.get(), column); }

std::string Statement::text(int column) const {
    const unsigned char* first = sqlite3_column_text(handle_.get(), column);
    return {first, first + sqlite3_column_bytes(handle_.get(), column)};
}

std::span<const std::byte> Statement::blob(int column) const {
    const auto* first = static_cast<const std::byte*>(sqlite3_column_blob(handle_.get(), column));
    return {first, first + sqlite3_column_bytes(handle_.get(), column)};
}

void Statement::bind(int position, int value) { check(sqlite3_bind_int(handle_.get(), position, value)); }

void Statement::bind(int position, double value) { check(sqlite3_bind_double(handle_.get(), position, value)); }

void Statement::bind(int position, std::string_view text) {
    check(sqlite3_bind_text64(handle_.get(), position, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

void Statement::bind(int position, std::span<const std::byte> blob) {
    check(sqlite3_bind_blob64(handle_.get(), position, blob.data(), blob.size(), SQLITE_STATIC));
}

void Statement::bind(int position, ZeroBlob blob) {
    check(sqlite3_bind_zeroblob64(handle_.get(), position, static_cast<sqlite3_uint64>(blob.size)));
}

void Statement::reset() {
    check(sqlite3_reset(handle_.get()));
    check(sqlite3_clear_bindings(handle_.get()));
}

Database::Database(const std::string& location, int flags) : handle_(nullptr, sqlite3_close_v2) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(location.c_str(), &handle, flags, nullptr);
    handle_.reset(handle);
    check(result);
}

// The database is one growing buffer, so that saving it writes that buffer out instead of a copy of it.
Database Database::in_memory() {
    Database database("file:staged?vfs=memdb", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
    // The buffer may grow past its default gigabyte.
    sqlite3_int64 limit = std::numeric_limits<sqlite3_int64>::max() / 4;
    check(sqlite3_file_control(database.handle_.get(), "main", SQLITE_FCNTL_SIZE_LIMIT, &limit));
    // Without a journal, pages leave the cache for the buffer as they are written; a failed save discards both.
    database.prepare("PRAGMA journal_mode = OFF").execute();
    return database;
}

Database Database::read_only(std::string_view path) {
    return {absolute_path(resolve_path(path)), SQLITE_OPEN_READONLY};
}

Statement Database::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(handle_.get(), sql, -1, &statement, nullptr));
    return Statement(statement);
}

std::int64_t Database::last_rowid() const { return sqlite3_last_insert_rowid(handle_.get()); }

void Database::write_blob(const char* table, const char* column, std::int64_t rowid, std::span<const std::byte> bytes) {
    sqlite3_blob* opened = nullptr;
    const int result = sqlite3_blob_open(handle_.get(), "main", table, column, rowid, 1, &opened);
    const std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob*)> blob(opened, sqlite3_blob_close);
    check(result);
    // The offsets and lengths of a blob's writes are ints.
    constexpr std::size_t chunk = std::size_t{1} << 30;
    for (std::size_t offset = 0; offset < bytes.size(); offset += chunk) {
        const std::span<const std::byte> part = bytes.subspan(offset, std::min(chunk, bytes.size() - offset));
        check(sqlite3_blob_write(blob.get(), part.data(), static_cast<int>(part.size()), static_cast<int>(offset)));
    }
}

void Database::save_as(std::string_view path) {
    sqlite3_int64 size = 0;
    if (const auto* held = sqlite3_serialize(handle_.get(), "main", &size, SQLITE_SERIALIZE_NOCOPY)) {
        write_file(path, {reinterpret_cast<const char*>(held), static_cast<std::size_t>(size)});
        return;
    }
    const std::unique_ptr<void, void (*)(void*)> image(sqlite3_serialize(handle_.get(), "main", &size, 0),
                                                       sqlite3_free);
    if (!image) check(SQLITE_NOMEM);
    write_file(path, {static_cast<const char*>(image.get()), static_cast<std::size_t>(size)});
}

}  // namespace kovalt::sqlite
