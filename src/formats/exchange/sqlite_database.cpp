#include "formats/exchange/sqlite_database.h"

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

Database Database::in_memory() { return {":memory:", SQLITE_OPEN_READWRITE}; }

Database Database::read_only(std::string_view path) {
    return {absolute_path(resolve_path(path)), SQLITE_OPEN_READONLY};
}

Statement Database::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(handle_.get(), sql, -1, &statement, nullptr));
    return Statement(statement);
}

void Database::save_as(std::string_view path) {
    sqlite3_int64 size = 0;
    const std::unique_ptr<void, void (*)(void*)> image(sqlite3_serialize(handle_.get(), "main", &size, 0),
                                                       sqlite3_free);
    if (!image) check(SQLITE_NOMEM);
    write_file(path, {static_cast<const char*>(image.get()), static_cast<std::size_t>(size)});
}

}  // namespace kovalt::sqlite
