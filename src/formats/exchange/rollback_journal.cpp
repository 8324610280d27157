#include "formats/exchange/rollback_journal.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/progress.h"

namespace kovalt::sqlite {

bool no_range_locks_seam = false;

namespace {

// A journal is a series of segments, each a header in a sector of its own followed by records: a page's number, the
// page as it was, and a checksum of it. Its numbers are big-endian. SQLite reads a journal as one that a crash may
// have cut short or left with bytes that were never written: whatever does not add up ends it, and what came before
// is undone. It is read here in just that way, so that the pages put back are those that SQLite itself puts back.

constexpr std::array<unsigned char, 8> journal_magic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
/// SQLite reads a first header only from a journal that fills the sector that it assumes for files of its own.
constexpr std::int64_t assumed_sector_size = 512;
constexpr std::int64_t largest_sector_size = 1 << 16;
constexpr std::int64_t smallest_page_size = 512, largest_page_size = 1 << 16;
/// The page of the byte that SQLite locks holds no data, and a record of it ends a journal.
constexpr std::int64_t locked_byte = 0x40000000;
/// After the records, a journal of a change to several databases names the journal of that change: the name, its
/// length, a checksum and the magic. SQLite reads a name shorter than its longest path.
constexpr std::int64_t longest_other_journal_name = 512;

bool is_power_of_two(std::int64_t n) { return (n & (n - 1)) == 0; }

std::uint32_t number_in(std::span<const std::byte> bytes) {
    std::uint32_t number = 0;
    for (const std::byte b : bytes.first(4)) number = number << 8 | std::to_integer<std::uint32_t>(b);
    return number;
}

}  // namespace

/// Reads a journal from outside by the offsets that it gives, each checked against its size before it is read.
class JournalReader {
public:
    explicit JournalReader(InputFile& journal) : journal_(journal) {}

    std::int64_t size() const { return journal_.size(); }
    std::span<const std::byte> bytes(std::int64_t offset, std::int64_t count) {
        buffer_.resize(static_cast<std::size_t>(count));
        journal_.seek(offset);
        journal_.read_bytes(buffer_);
        return buffer_;
    }
    std::uint32_t number(std::int64_t offset) { return number_in(bytes(offset, 4)); }
    bool magic_at(std::int64_t offset) {
        return std::ranges::equal(bytes(offset, 8), journal_magic,
                                  [](std::byte b, unsigned char c) { return std::to_integer<unsigned char>(b) == c; });
    }

private:
    InputFile& journal_;
    std::vector<std::byte> buffer_;
};

namespace {

/// Whether the journal ends in the name of the journal of a change to several databases, as SQLite finds it there.
bool names_other_journal(JournalReader& journal) {
    const std::int64_t end = journal.size();
    if (end < 16) return false;
    const std::int64_t length = journal.number(end - 16);
    if (length == 0 || length > longest_other_journal_name || length > end - 16 || !journal.magic_at(end - 8))
        return false;
    std::uint32_t sum = journal.number(end - 12);
    const std::span<const std::byte> name = journal.bytes(end - 16 - length, length);
    // SQLite takes away each byte of the name as a char, which is signed here.
    for (const std::byte b : name) sum -= static_cast<std::uint32_t>(static_cast<signed char>(b));
    return sum == 0 && name.front() != std::byte{0};
}

/// The offset of the first header at or after `offset`: headers begin at multiples of the sector size.
std::int64_t header_at_or_after(std::int64_t offset, std::int64_t sector_size) {
    return offset == 0 ? 0 : ((offset - 1) / sector_size + 1) * sector_size;
}

/// A page's checksum: the segment's nonce and every 200th byte, counted back from the page's end.
std::uint32_t checksum(std::uint32_t nonce, std::span<const std::byte> page) {
    std::uint32_t sum = nonce;
    for (std::int64_t i = std::ssize(page) - 200; i > 0; i -= 200) sum += std::to_integer<std::uint32_t>(page[i]);
    return sum;
}

[[noreturn]] void refuse_unread(const std::string& journal, std::string_view database, std::string_view why) {
    throw Error(fmt::format("{} beside {} may hold a change that was never finished, but {}.", journal, database, why));
}

/// The name that a file beside the database has, without the suffix that was looked for: the database file's own.
std::string own_name(const FileBeside& beside, std::string_view suffix) {
    return beside.name.substr(0, beside.name.size() - suffix.size());
}

/// The journal at the database file's name with "-journal", in the folder that holds the file, where links lead; none
/// where no journal stands there.
std::optional<InputFile> journal_beside(const InputFile& database, std::string& database_name) {
    constexpr std::string_view suffix = "-journal";
    using enum FileBeside::Found;
    FileBeside journal = database.beside(suffix);
    if (journal.found != replaced) database_name = own_name(journal, suffix);
    switch (journal.found) {
        case nothing: return std::nullopt;
        case regular_file: return std::move(journal.file);
        case replaced: throw Error("it was replaced while it was opened.");
        case link: refuse_unread(journal.name, database_name, "it is a link, which is not followed");
        case folder:
        case special_file:
            refuse_unread(journal.name, database_name, fmt::format("it is {}, not a regular file", journal.kind));
        case unreadable: break;
    }
    refuse_unread(journal.name, database_name, "it cannot be read");
}

// SQLite's readers hold a lock of the bytes from the second after the first gigabyte on, shared among them, while they
// read; a writer takes them whole before it writes the file, which they keep out. A writer takes the byte before them
// once it has begun a change, and the first byte while it waits for the readers, which keeps new ones out.
constexpr std::int64_t reserved_byte = locked_byte + 1, shared_first = locked_byte + 2, shared_size = 510;

/// Takes SQLite's lock of a reader, waiting while a writer keeps it out. False where the file system keeps no such
/// locks. Throws Stopped on STOP.
bool take_readers_lock(const InputFile& database) {
    if (no_range_locks_seam) return false;
    std::optional<WaitingMessage> window;
    for (;;) {
        InputFile::RangeLock taken = database.lock_to_read(locked_byte, 1);
        if (taken == InputFile::RangeLock::taken) {
            taken = database.lock_to_read(shared_first, shared_size);
            database.unlock(locked_byte, 1);
        }
        if (taken == InputFile::RangeLock::unsupported) return false;
        if (taken == InputFile::RangeLock::taken) return true;
        if (!window)
            window.emplace(
                fmt::format("Waiting for another program to finish changing {} ...", file_name_of(database.path())));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        checkpoint();
    }
}

/// The change counter in the header of a database file, as the file holds it now; none for a file too short for one.
std::optional<std::uint32_t> change_counter(InputFile& database) {
    if (database.size() < 28) return std::nullopt;
    std::array<std::byte, 4> counter{};
    database.seek(24);
    database.read_bytes(counter);
    return number_in(counter);
}

}  // namespace

CommittedBytes CommittedBytes::beside(InputFile database) {
    const bool locked = take_readers_lock(database);
    // What a commit changed before the lock was taken is read.
    database.take_status_again();
    const std::optional<std::uint32_t> counter = change_counter(database);
    std::string name = file_name_of(database.path());
    std::optional<InputFile> journal;
    // SQLite passes over a journal beside an empty file, which no change can have left, and one of a writer that is
    // still at work: it has changed nothing in the file that the lock keeps it out of.
    if (database.size() > 0 && !(locked && database.locked_by_another(reserved_byte, 1)))
        journal = journal_beside(database, name);
    // A journal that was removed since it was found was that of a change that has ended, with the commit or with
    // its undoing; the file holds what it left.
    if (journal && journal->links() == 0) journal.reset();
    const bool trusted = !journal || journal->owner() == database.owner() || journal->of_this_user_or_superuser();
    CommittedBytes bytes(std::move(database), std::move(journal), std::move(name));
    bytes.locked_ = locked;
    bytes.counter_ = counter;
    if (!bytes.undoes_a_change()) return bytes;
    // Another user's journal may hold any pages, such as those of a copy of the file that they changed; and which
    // change it holds cannot be told, since the superuser's program writes its journal into another user's file too. A
    // second name may have been made to a journal of another file. A drive that keeps no modes has neither.
    if (!trusted) bytes.refuse(fmt::format("the journal is of another user, user {}", bytes.journal_->owner_name()));
    if (bytes.journal_->links() != 1) bytes.refuse("the journal has a second name, and may be another file's");
    return bytes;
}

CommittedBytes::CommittedBytes(InputFile database, std::optional<InputFile> journal)
    : CommittedBytes(std::move(database), std::move(journal), {}) {}

CommittedBytes::CommittedBytes(InputFile database, std::optional<InputFile> journal, std::string name)
    : database_(std::move(database)),
      journal_(std::move(journal)),
      name_(name.empty() ? file_name_of(database_.path()) : std::move(name)),
      size_(database_.size()),
      kept_(size_) {
    if (journal_) undo();
}

void CommittedBytes::refuse(std::string_view why) const {
    throw Error(fmt::format("{} beside {} holds a change that was never finished, which cannot be undone here: {}.",
                            file_name_of(journal_->path()), name_, why));
}

bool CommittedBytes::unchanged_since_read() {
    if (locked_) return true;
    database_.take_status_again();
    if (change_counter(database_) != counter_) return false;
    // A journal found or gone since, or grown or cut, is a change that began or ended meanwhile.
    const FileBeside now = database_.beside("-journal");
    if (now.found == FileBeside::Found::replaced) return false;
    const bool there = now.found == FileBeside::Found::regular_file && now.file->links() > 0;
    if (there != journal_.has_value()) return false;
    return !there || (now.file->inode() == journal_->inode() && now.file->device() == journal_->device() &&
                      now.file->size() == journal_->size());
}

// As SQLite rolls back a hot journal: a journal whose first byte is 0 is none; the first header gives the page size
// and the sector size, and the number of pages that the file had, to which it is cut or grown; each segment's header
// gives the number of its records (all that follow for 0xffffffff) and the nonce of their checksums; and the records
// are put back in order, a later one of a page over an earlier one, until a record or a header does not add up. A
// record of a page that the file did not have is passed over.
void CommittedBytes::undo() {
    JournalReader journal(*journal_);
    if (size_ == 0 || journal.size() == 0 || journal.bytes(0, 1).front() == std::byte{0}) return;
    if (names_other_journal(journal)) refuse("it is part of a change to several databases");
    std::vector<SavedPage> saved = saved_pages(journal);
    // One page for each number, the last of its records.
    std::ranges::stable_sort(saved, {}, &SavedPage::number);
    for (auto last = saved.rbegin(); last != saved.rend(); ++last) {
        if (pages_.empty() || pages_.back().number != last->number) pages_.push_back(*last);
    }
    std::ranges::reverse(pages_);
    if (!pages_.empty()) size_ = std::max(size_, page_size_ * pages_.back().number);
}

std::vector<CommittedBytes::SavedPage> CommittedBytes::saved_pages(JournalReader& journal) {
    const std::int64_t end = journal.size();
    std::int64_t sector_size = assumed_sector_size;
    std::uint32_t pages_before = 0;
    std::vector<SavedPage> saved;
    std::int64_t offset = 0;
    for (bool first = true;; first = false) {
        offset = header_at_or_after(offset, sector_size);
        if (offset + sector_size > end || !journal.magic_at(offset)) return saved;
        std::uint32_t records = journal.number(offset + 8);
        const std::uint32_t nonce = journal.number(offset + 12);
        if (first) {
            pages_before = journal.number(offset + 16);
            const std::int64_t sector = journal.number(offset + 20);
            const std::int64_t page_size = journal.number(offset + 24);
            // Only the oldest versions of SQLite wrote a journal without a page size.
            if (page_size == 0) refuse("the journal gives no page size");
            // A header with sizes that SQLite never writes was itself never written whole.
            if (page_size < smallest_page_size || page_size > largest_page_size || !is_power_of_two(page_size) ||
                sector < 32 || sector > largest_sector_size || !is_power_of_two(sector))
                return saved;
            sector_size = sector;
            page_size_ = page_size;
            undoes_ = true;
            const std::int64_t size_before = page_size * pages_before;
            // SQLite grows the file only where it lacks a whole page, with zeros.
            if (size_ > size_before || size_ + page_size <= size_before) size_ = size_before;
            kept_ = std::min(kept_, size_);
        }
        offset += sector_size;
        const std::int64_t record_size = page_size_ + 8;
        if (records == 0xffffffff) records = static_cast<std::uint32_t>((end - sector_size) / record_size);
        for (std::uint32_t record = 0; record < records; ++record) {
            if (record % 1024 == 0) checkpoint();
            if (offset + record_size > end) return saved;
            const std::uint32_t number = journal.number(offset);
            const std::int64_t at = offset + 4;
            offset += record_size;
            if (number == 0 || number == locked_byte / page_size_ + 1) return saved;
            if (number > pages_before) continue;
            const std::uint32_t sum = checksum(nonce, journal.bytes(at, page_size_));
            if (sum != journal.number(at + page_size_)) return saved;
            saved.push_back({number, at});
        }
    }
}

const CommittedBytes::SavedPage* CommittedBytes::saved(std::int64_t page) const {
    const auto found = std::ranges::lower_bound(pages_, page, {}, &SavedPage::number);
    return found != pages_.end() && found->number == page ? &*found : nullptr;
}

void CommittedBytes::read(std::int64_t offset, std::span<std::byte> into) {
    if (!undoes_) {
        database_.seek(offset);
        database_.read_bytes(into);
        return;
    }
    while (!into.empty()) {
        const std::int64_t within = offset % page_size_;
        const std::span<std::byte> part =
            into.first(std::min(into.size(), static_cast<std::size_t>(page_size_ - within)));
        if (const SavedPage* page = saved(offset / page_size_ + 1)) {
            journal_->seek(page->offset + within);
            journal_->read_bytes(part);
        } else {
            const std::int64_t kept = std::clamp<std::int64_t>(kept_ - offset, 0, std::ssize(part));
            if (kept > 0) {
                database_.seek(offset);
                database_.read_bytes(part.first(kept));
            }
            std::fill(part.begin() + kept, part.end(), std::byte{0});
        }
        offset += std::ssize(part);
        into = into.subspan(part.size());
    }
}

}  // namespace kovalt::sqlite
