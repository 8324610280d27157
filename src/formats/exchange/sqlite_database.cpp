#include "formats/exchange/sqlite_database.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/progress.h"

namespace kovalt::sqlite {
namespace {

/// Interrupting is what the handler of read_only does on STOP.
void check(int result) {
    if (result == SQLITE_INTERRUPT) throw Stopped();
    if (result != SQLITE_OK) throw Failure(result, sqlite3_errstr(result));
}

/// What SQLite may take while it reads a file from outside: the pages it caches and the short texts it reads.
constexpr sqlite3_int64 most_memory = sqlite3_int64{64} << 20;
/// How many steps of a statement come between two polls for STOP.
constexpr int steps_between_polls = 100;

int poll_stop(void*) noexcept {
    try {
        return StopRequested() ? 1 : 0;
    } catch (...) {
        return 1;
    }
}

// A file from outside is read through a file system of its own that holds that one file, open already: SQLite opens
// nothing by name, so it reads the very file that was checked, and no journal, write-ahead log or shared memory
// beside it that anybody may have put there, and it writes nothing. The file is marked immutable, so SQLite takes no
// locks and looks for no journal: a journal that SQLite would undo is undone in what it reads (CommittedBytes).

struct CheckedFile {
    sqlite3_file base;
    CommittedBytes* file;
};

CommittedBytes& file_of(sqlite3_file* opened) { return *reinterpret_cast<CheckedFile*>(opened)->file; }

int read_checked(sqlite3_file* opened, void* into, int amount, sqlite3_int64 offset) noexcept {
    CommittedBytes& file = file_of(opened);
    const std::span bytes(static_cast<std::byte*>(into), static_cast<std::size_t>(amount));
    const std::int64_t there = std::clamp<std::int64_t>(file.size() - offset, 0, amount);
    try {
        if (there > 0) file.read(offset, bytes.first(there));
    } catch (...) {
        return SQLITE_IOERR_READ;
    }
    if (there == amount) return SQLITE_OK;
    // SQLite asks that the bytes past the end be zeros.
    std::fill(bytes.begin() + there, bytes.end(), std::byte{0});
    return SQLITE_IOERR_SHORT_READ;
}

const sqlite3_io_methods checked_methods = {
    .iVersion = 1,
    // The Database closes the file, after the connection.
    .xClose = [](sqlite3_file*) { return SQLITE_OK; },
    .xRead = read_checked,
    .xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; },
    .xTruncate = [](sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; },
    .xSync = [](sqlite3_file*, int) { return SQLITE_READONLY; },
    .xFileSize =
        [](sqlite3_file* opened, sqlite3_int64* size) {
            *size = file_of(opened).size();
            return SQLITE_OK;
        },
    .xLock = [](sqlite3_file*, int) { return SQLITE_OK; },
    .xUnlock = [](sqlite3_file*, int) { return SQLITE_OK; },
    .xCheckReservedLock =
        [](sqlite3_file*, int* reserved) {
            *reserved = 0;
            return SQLITE_OK;
        },
    .xFileControl = [](sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; },
    .xSectorSize = [](sqlite3_file*) { return 0; },
    .xDeviceCharacteristics = [](sqlite3_file*) { return SQLITE_IOCAP_IMMUTABLE; },
};

/// What read_only hands to the opening of its connection.
CommittedBytes* file_to_open = nullptr;

int open_checked(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* opened, int flags, int* out_flags) {
    opened->pMethods = nullptr;
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0) {
        // A sort or a temporary table may need a scratch file, which the system's files serve, nameless and away
        // from the database; no other file is opened.
        constexpr int scratch =
            SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL;
        if ((flags & scratch) == 0) return SQLITE_CANTOPEN;
        auto* system = static_cast<sqlite3_vfs*>(vfs->pAppData);
        return system->xOpen(system, name, opened, flags, out_flags);
    }
    CommittedBytes* const file = std::exchange(file_to_open, nullptr);
    if (!file) return SQLITE_CANTOPEN;
    auto* checked = reinterpret_cast<CheckedFile*>(opened);
    checked->file = file;
    checked->base.pMethods = &checked_methods;
    if (out_flags) *out_flags = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY;
    return SQLITE_OK;
}

constexpr const char* checked_vfs = "kovalt-checked-file";

void register_checked_vfs() {
    static const bool registered = [] {
        static sqlite3_vfs vfs = *sqlite3_vfs_find(nullptr);  // randomness, sleep and clock are the system's
        sqlite3_vfs* const system = sqlite3_vfs_find(nullptr);
        vfs.pNext = nullptr;
        vfs.zName = checked_vfs;
        vfs.pAppData = system;
        vfs.szOsFile = std::max(system->szOsFile, static_cast<int>(sizeof(CheckedFile)));
        vfs.xOpen = open_checked;
        vfs.xDelete = [](sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; };
        // No journal, log or lock file stands beside the file for SQLite.
        vfs.xAccess = [](sqlite3_vfs*, const char*, int, int* result) {
            *result = 0;
            return SQLITE_OK;
        };
        vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* into) {
            sqlite3_snprintf(size, into, "%s", name);
            return SQLITE_OK;
        };
        check(sqlite3_vfs_register(&vfs, 0));
        return true;
    }();
    (void)registered;
}

}  // namespace

std::string Failure::problem() const {
    switch (code) {
        case SQLITE_NOTADB: return "it is not a database.";
        case SQLITE_CORRUPT: return "it is damaged.";
        case SQLITE_TOOBIG: return "a text in it is too long.";
        case SQLITE_NOMEM: return "reading it would take too much memory.";
        default: return std::string(sqlite3_errstr(code)) + ".";
    }
}

Statement::Statement(sqlite3_stmt* handle) : handle_(handle, sqlite3_finalize) {}

bool Statement::next_row() {
    const int result = sqlite3_step(handle_.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE) check(result);
    return result == SQLITE_ROW;
}

bool Statement::is_integer(int column) const { return sqlite3_column_type(handle_.get(), column) == SQLITE_INTEGER; }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(handle_.get(), column); }

std::string Statement::text(int column) const {
    const unsigned char* first = sqlite3_column_text(handle_.get(), column);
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

Blob::Blob(sqlite3_blob* handle) : handle_(handle, sqlite3_blob_close) {}

std::int64_t Blob::size() const { return sqlite3_blob_bytes(handle_.get()); }

void Blob::read(std::int64_t offset, std::span<std::byte> into) const {
    check(sqlite3_blob_read(handle_.get(), into.data(), static_cast<int>(into.size()), static_cast<int>(offset)));
}

void Blob::move_to(std::int64_t rowid) { check(sqlite3_blob_reopen(handle_.get(), rowid)); }

Database::Database(const std::string& location, int flags, const char* vfs) : handle_(nullptr, sqlite3_close_v2) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(location.c_str(), &handle, flags, vfs);
    handle_.reset(handle);
    check(result);
}

// The database is one growing buffer, so that saving it writes that buffer out instead of a copy of it.
bool Database::unchanged_since_read() { return !file_ || file_->unchanged_since_read(); }

std::optional<std::uint32_t> Database::text_encoding_field() const {
    constexpr std::int64_t offset = 56;
    std::array<std::uint8_t, 4> field{};
    if (!file_ || file_->size() < offset + std::ssize(field)) return std::nullopt;
    file_->read(offset, std::as_writable_bytes(std::span(field)));
    // Numbers in the header are big-endian.
    return std::uint32_t{field[0]} << 24 | std::uint32_t{field[1]} << 16 | std::uint32_t{field[2]} << 8 | field[3];
}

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
    // Opened without waiting, and only as a regular file: a named pipe that nobody writes would hold the program for
    // ever. A link is followed, as by every reader, since reading writes nothing.
    InputFile opened(path);
    if (const std::string_view kind = opened.special_kind(); !kind.empty())
        throw Error(fmt::format("it is {}, not a regular file.", kind));
    auto file = std::make_unique<CommittedBytes>(CommittedBytes::beside(std::move(opened)));
    // Bytes 18 and 19 of the header, SQLite's versions for writing and reading, are 2 in WAL mode.
    bool in_wal_mode = false;
    if (file->size() >= 20) {
        std::array<std::uint8_t, 2> versions{};
        file->read(18, std::as_writable_bytes(std::span(versions)));
        in_wal_mode = versions[0] == 2 || versions[1] == 2;
    }
    // SQLite looks for the log beside the file that the links on its path lead to, as for a journal.
    std::optional<std::string> unread_log;
    if (in_wal_mode) {
        const FileBeside log = file->file_beside("-wal");
        if (log.found == FileBeside::Found::replaced) throw Error("it was replaced while it was opened.");
        if (log.found != FileBeside::Found::nothing) unread_log = log.name;
    }
    register_checked_vfs();
    file_to_open = file.get();
    const std::shared_ptr<void> handed(nullptr, [](void*) { file_to_open = nullptr; });
    Database database("file:checked?mode=ro&immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, checked_vfs);
    database.file_ = std::move(file);
    database.unread_log_ = std::move(unread_log);
    sqlite3* const handle = database.handle_.get();
    check(sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr));
    check(sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr));
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, longest_text);
    sqlite3_progress_handler(handle, steps_between_polls, poll_stop, nullptr);
    // The limit is the whole process's; nothing else uses SQLite while a file is read. Setting it lowers the soft
    // limit too, which is put back as well.
    const sqlite3_int64 soft = sqlite3_soft_heap_limit64(-1);
    const sqlite3_int64 hard = sqlite3_hard_heap_limit64(most_memory);
    database.memory_limit_ = std::shared_ptr<void>(nullptr, [soft, hard](void*) {
        sqlite3_hard_heap_limit64(hard);
        sqlite3_soft_heap_limit64(soft);
    });
    return database;
}

Statement Database::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(handle_.get(), sql, -1, &statement, nullptr));
    return Statement(statement);
}

void Database::require_intact() {
    Statement check = prepare("PRAGMA quick_check(1)");
    if (!check.next_row() || check.text(0) != "ok") throw Failure(SQLITE_CORRUPT, sqlite3_errstr(SQLITE_CORRUPT));
}

std::int64_t Database::last_rowid() const { return sqlite3_last_insert_rowid(handle_.get()); }

Blob Database::open_field(const char* table, const char* column, std::int64_t rowid, bool writable) {
    sqlite3_blob* opened = nullptr;
    const int result = sqlite3_blob_open(handle_.get(), "main", table, column, rowid, writable ? 1 : 0, &opened);
    Blob blob(opened);
    check(result);
    return blob;
}

Blob Database::open_blob(const char* table, const char* column, std::int64_t rowid) {
    return open_field(table, column, rowid, false);
}

void Database::write_blob(const char* table, const char* column, std::int64_t rowid, std::span<const std::byte> bytes) {
    const Blob blob = open_field(table, column, rowid, true);
    // The offsets and lengths of a blob's writes are ints.
    constexpr std::size_t chunk = std::size_t{1} << 30;
    for (std::size_t offset = 0; offset < bytes.size(); offset += chunk) {
        const std::span<const std::byte> part = bytes.subspan(offset, std::min(chunk, bytes.size() - offset));
        check(sqlite3_blob_write(blob.handle_.get(), part.data(), static_cast<int>(part.size()),
                                 static_cast<int>(offset)));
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
