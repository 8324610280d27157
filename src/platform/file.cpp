#include "platform/file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/file_calls.h"
#include "platform/folder_tidy.h"
#include "platform/link_rule.h"
#include "platform/paths.h"
#include "platform/place.h"
#include "platform/programs.h"
#include "platform/staging_names.h"

namespace kovalt {

void (*open_beside_seam)(const std::string& path) = nullptr;
void (*found_beside_seam)(const std::string& path) = nullptr;

namespace {

using namespace detail;
namespace fs = std::filesystem;

constexpr std::int64_t buffer_size = 1 << 18;
/// How much of a large file may wait in memory for the disk: see StagedFile::send_to_disk.
constexpr std::int64_t sync_chunk = std::int64_t{1} << 25;

std::string handle_of(const Descriptor& file) { return fmt::format("/proc/self/fd/{}", file.number()); }

/// The file that `file` has open, opened again to read through the system's name for the open file, which no name in
/// a folder can lead elsewhere.
Descriptor open_again_to_read(const Descriptor& file) {
    return Descriptor(file.is_open() ? open(handle_of(file).c_str(), O_RDONLY | O_CLOEXEC) : -1);
}

/// What InputFile::special_kind says of a file of the type.
std::string_view special_kind_of(unsigned type) {
    if (type == S_IFREG) return {};
    const std::string_view kind = kind_of(type);
    return kind.empty() ? "a special file" : kind;
}

/// Appends as append_to_file does, keeping the file open to read where `keep` asks.
Descriptor append(std::string_view path, std::string_view bytes, bool keep) {
    const std::string name = resolve_path(path);
    Descriptor file = open_to_write_in_place(name, O_APPEND);
    const off_t former_length = lseek(file.number(), 0, SEEK_END);
    if (const int failure = write_fully(file, std::as_bytes(std::span(bytes))); failure != 0) {
        [[maybe_unused]] const int undone = ftruncate(file.number(), former_length);
        fail("write", name, failure);
    }
    Descriptor kept = keep ? open_again_to_read(file) : Descriptor();
    if (!file.close()) fail("write", name);
    return kept;
}

/// A file in the folder that has no name yet, and so vanishes if the program is killed. Not open where the system
/// cannot make one, or could not name it later.
Descriptor nameless_file_in(int folder) {
    Descriptor file(openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.is_open() && access(handle_of(file).c_str(), F_OK) != 0) file.close();
    return file;
}

/// Refuses to `doing` (rename, move) the link at `place` where it is another user's, in a folder that others may
/// write, in the words of a refusal of a link on the way.
void refuse_others_link_at(const Place& place, std::string_view doing) {
    const std::optional<struct stat> link = place.status();
    struct stat folder {};
    if (!link || !S_ISLNK(link->st_mode) || link->st_uid == geteuid() || link->st_uid == 0 ||
        fstat(place.at(), &folder) != 0 || (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return;
    WriteTarget target{.path = place.path(), .others_link = link->st_uid, .link = place.path()};
    refuse_unwritable(target, doing, place.path());
}

/// What a link at `to` must point to, to lead where the link `from`, which points to `aim`, leads: an aim relative to
/// the link's own folder holds in that folder alone, and elsewhere becomes the full path of its file.
fs::path aim_of_link_at(const std::string& to, const std::string& from, const fs::path& aim) {
    const fs::path folder = fs::path(absolute_path(from)).parent_path();
    if (aim.is_absolute() || folder == fs::path(absolute_path(to)).parent_path()) return aim;
    return (folder / aim).lexically_normal();
}

/// The link at `from`, as read at its folder. Empty where none can be read.
std::string aim_of(const Place& from) {
    std::string aim(PATH_MAX, '\0');
    const ssize_t length = readlinkat(from.at(), from.name().c_str(), aim.data(), aim.size());
    aim.resize(length < 0 ? 0 : length);
    return aim;
}

/// A link that names its file relative to its own folder would point elsewhere from another one, so it moves as a link
/// with the full path of that file; and so does any link onto another file system (`anyway`), where no rename
/// reaches. False when the link at `from` is no such link or stays in its folder, and a rename moves it as it is.
bool move_link(const Place& from, const Place& to, const std::string& moving, bool anyway) {
    const std::string aim = aim_of(from);
    if (aim.empty()) return false;
    const fs::path aim_there = aim_of_link_at(to.path(), from.path(), aim);
    if (aim_there == aim && !anyway) return false;
    // The new link would be this user's, and lead where another user's led.
    refuse_others_link_at(from, "rename");
    const std::string link = make_beside(to.path(), {}, "rename", to.path(), [&](const std::string& name) {
        return symlinkat(aim_there.c_str(), to.at(), file_name_of(name).c_str()) == 0;
    });
    if (link.empty()) fail("move", moving);
    const Place made = to.beside(file_name_of(link));
    if (renameat(made.at(), made.name().c_str(), to.at(), to.name().c_str()) != 0) {
        const int number = errno;
        made.remove();
        fail("move", moving, number);
    }
    if (!from.remove()) {
        const int number = errno;
        to.remove();
        fail("move", moving, number);
    }
    return true;
}

/// Where a removal or a move of the name `name`, as resolve_path spells it, acts: the name itself in its folder as a
/// write reaches that folder. Refuses to `doing` it as name_target does.
Place place_of_name(const std::string& name, std::string_view doing) {
    const std::optional<WriteTarget> target = name_target(name);
    refuse_unwritable(target, doing, name);
    return place_of(*target, name);
}

/// Refuses to replace the file of the status `status` at `path`, where this user may not write it (for the system's
/// reason `number`), or, for 0, where its folder's sticky bit keeps it. Another user's file is theirs to keep: the user
/// hears whose it is, and why it stays. `folder` is the status of its folder, where known.
[[noreturn]] void refuse_replacing(std::string_view path, const struct stat& status, const struct stat* folder,
                                   int number) {
    if ((number != 0 && number != EACCES) || status.st_uid == geteuid()) fail("replace", path, number ? number : EPERM);
    const std::string name = user_name(status.st_uid);
    const bool sticky = folder != nullptr && sticky_bit_keeps(geteuid(), status.st_uid, *folder);
    throw RefusedWrite(
        fmt::format("Unable to save {}: it is a file of user {}{}{}. Save it under another name, or ask "
                    "user {} to remove it.",
                    path, name, number != 0 ? ", which this user may not write" : "",
                    sticky ? ", in a folder that lets only a file's owner, the folder's owner and the "
                             "superuser replace files there"
                           : "",
                    name));
}

/// A save's look at its target, before anything is made: refuses what no save may replace.
WriteTarget look_before_save(const std::string& path) {
    std::optional<WriteTarget> target = write_target(path);
    refuse_unwritable(target, "save", path);
    if (const Place place = place_of(*target);
        target->status && faccessat(place.at(), place.name().c_str(), W_OK, 0) != 0) {
        const int number = errno;
        struct stat folder {};
        refuse_replacing(path, *target->status, fstat(place.at(), &folder) == 0 ? &folder : nullptr, number);
    }
    return *std::move(target);
}

void refuse_folder_name(const std::string& path) {
    if (file_name_of(path).empty()) fail("create", path, path.empty() ? ENOENT : EISDIR);
}

Place look_to_read(const std::string& name, bool seam);

}  // namespace

InputFile::InputFile(std::string_view path) : InputFile(at(look_to_read(resolve_path(path), false))) {}

InputFile::InputFile(std::string path, const Descriptor& file)
    : path_(std::move(path)), file_(file.is_open() ? fcntl(file.number(), F_DUPFD_CLOEXEC, 0) : -1) {
    take_status();
}

InputFile InputFile::at(const Place& place) {
    InputFile file;
    file.path_ = place.named();
    file.file_ = place.open(O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    file.take_status();
    return file;
}

void InputFile::take_status() {
    struct stat status {};
    if (!file_.is_open() || fstat(file_.number(), &status) != 0) fail("open", path_);
    if (S_ISDIR(status.st_mode)) fail("open", path_, EISDIR);
    size_ = status.st_size;
    owner_ = status.st_uid;
    links_ = status.st_nlink;
    device_ = status.st_dev;
    inode_ = status.st_ino;
    type_ = status.st_mode & S_IFMT;
}

std::string_view InputFile::special_kind() const { return special_kind_of(type_); }

void InputFile::name_as(std::string path) { path_ = std::move(path); }

std::string InputFile::owner_name() const { return user_name(owner_); }

bool InputFile::of_this_user_or_superuser() const { return owner_ == geteuid() || owner_ == 0; }

namespace {

/// How many links a look beside a file follows from its path to the file, as the system follows them.
constexpr int most_links = 40;

/// The folder part of a link's text and its last component, split at its last "/" alone, as the system reads it.
std::pair<std::string, std::string> split_link(const std::string& text) {
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos) return {".", text};
    return {slash == 0 ? "/" : text.substr(0, slash), text.substr(slash + 1)};
}

}  // namespace

FileBeside InputFile::beside(std::string_view suffix) const {
    using Found = FileBeside::Found;
    if (open_beside_seam != nullptr) open_beside_seam(path_);
    std::string folder_name = folder_of(path_);
    Descriptor folder(open(folder_name.empty() ? "." : folder_name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string own_name = file_name_of(path_);
    // Where a link stands at the name, the file is that which it leads to, in the folder where its text leads: each
    // link is read in the folder that holds it, so that the file found is the one that the path led to.
    struct stat file {};
    for (int links = 0;; ++links) {
        if (!folder.is_open() || fstatat(folder.number(), own_name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0)
            return {Found::replaced};
        if (!S_ISLNK(file.st_mode) || links == most_links) break;
        std::string text(PATH_MAX, '\0');
        const ssize_t length = readlinkat(folder.number(), own_name.c_str(), text.data(), text.size());
        if (length <= 0 || std::size_t(length) == text.size()) return {Found::replaced};
        text.resize(std::size_t(length));
        auto [link_folder, link_name] = split_link(text);
        folder = Descriptor(openat(folder.number(), link_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        folder_name = text.front() == '/' ? link_folder : join_path(folder_name, link_folder);
        own_name = std::move(link_name);
    }
    if (Identity::of(file) != Identity{device_, inode_}) return {Found::replaced};
    // A descriptor of the name alone holds a link itself, a named pipe without waiting for a writer, and a file that
    // this user may not read; what it holds is then opened to read, and nothing else can stand in its place meanwhile.
    const std::string name = own_name + std::string(suffix);
    const Descriptor looked(openat(folder.number(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!looked.is_open()) return {errno == ENOENT ? Found::nothing : Found::unreadable, {}, {}, name};
    if (found_beside_seam != nullptr) found_beside_seam(join_path(folder_name, name));
    if (fstat(looked.number(), &status) != 0) return {Found::unreadable, {}, {}, name};
    if (S_ISLNK(status.st_mode)) return {Found::link, {}, "a link", name};
    if (S_ISDIR(status.st_mode)) return {Found::folder, {}, "a folder", name};
    if (!S_ISREG(status.st_mode)) return {Found::special_file, {}, special_kind_of(status.st_mode & S_IFMT), name};
    const Descriptor opened = open_again_to_read(looked);
    if (!opened.is_open()) return {Found::unreadable, {}, {}, name};
    return {Found::regular_file, InputFile(join_path(folder_name, name), opened), {}, name};
}

namespace {

/// Open file description locks, which a close of another descriptor of the file leaves in place.
struct flock range_lock(short type, std::int64_t offset, std::int64_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = length;
    return lock;
}

}  // namespace

InputFile::RangeLock InputFile::lock_to_read(std::int64_t offset, std::int64_t length) const {
    struct flock lock = range_lock(F_RDLCK, offset, length);
    while (fcntl(file_.number(), F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EACCES ? RangeLock::held_by_another : RangeLock::unsupported;
    }
    return RangeLock::taken;
}

void InputFile::unlock(std::int64_t offset, std::int64_t length) const {
    struct flock lock = range_lock(F_UNLCK, offset, length);
    (void)fcntl(file_.number(), F_OFD_SETLK, &lock);
}

bool InputFile::locked_by_another(std::int64_t offset, std::int64_t length) const {
    struct flock lock = range_lock(F_WRLCK, offset, length);
    return fcntl(file_.number(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

void InputFile::take_status_again() {
    take_status();
    buffer_.clear();
    buffer_start_ = 0;
    position_ = std::min(position_, size_);
}

bool InputFile::still_named() const {
    struct stat status {};
    return stat(path_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_;
}

bool InputFile::named_at(const Place& place) const {
    const std::optional<struct stat> status = place.status();
    return status && !S_ISLNK(status->st_mode) && status->st_dev == device_ && status->st_ino == inode_;
}

void InputFile::throw_truncated() const {
    throw FileError(fmt::format("File {} is truncated or damaged: it ends too soon.", path_));
}

void InputFile::seek(std::int64_t position) {
    if (position < 0 || position > size_) throw_truncated();
    position_ = position;
}

void InputFile::skip(std::int64_t bytes) {
    if (bytes > 0) require(bytes);
    seek(position_ + bytes);
}

void InputFile::require(std::int64_t bytes) const {
    if (bytes < 0 || bytes > remaining()) throw_truncated();
}

void InputFile::read_at(std::int64_t offset, std::span<std::byte> bytes) const {
    while (!bytes.empty()) {
        const ssize_t count = pread(file_.number(), bytes.data(), bytes.size(), offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) fail("read", path_);
        if (count == 0) throw_truncated();
        bytes = bytes.subspan(count);
        offset += count;
    }
}

void InputFile::read_bytes(std::span<std::byte> bytes) {
    const std::int64_t count = std::ssize(bytes);
    require(count);
    if (count == 0) return;
    const std::int64_t buffer_end = buffer_start_ + std::ssize(buffer_);
    const bool buffered = position_ >= buffer_start_ && position_ + count <= buffer_end;
    constexpr std::int64_t page = 4096;
    if (!buffered && count >= 2 * page) {
        read_at(position_, bytes);
    } else {
        if (!buffered) {
            // Reading far ahead pays only when the reads follow each other; a column is read in jumps.
            const bool sequential = position_ >= buffer_start_ && position_ <= buffer_end;
            std::vector<std::byte> block = std::exchange(buffer_, {});
            block.resize(std::min(remaining(), sequential ? buffer_size : std::max(count, page)));
            read_at(position_, block);
            buffer_ = std::move(block);
            buffer_start_ = position_;
        }
        std::memcpy(bytes.data(), buffer_.data() + (position_ - buffer_start_), count);
    }
    position_ += count;
}

std::string InputFile::read_string(std::int64_t bytes) {
    require(bytes);
    std::string text(bytes, '\0');
    read_into(std::span(text));
    return text;
}

Place look_to_save(std::string_view path) {
    const std::string name = resolve_path(path);
    refuse_folder_name(name);
    // Whatever stands at the folder's path since the walk, the save goes on in the folder that the walk opened.
    const std::optional<WriteTarget> target = write_target(name);
    refuse_unwritable(target, "save", name);
    if (look_and_open_seam != nullptr) look_and_open_seam(name);
    Place place = place_of(*target, name);
    if (!place.is_open()) fail("create", name);
    return place;
}

namespace {

/// look_to_read, of the resolved `name`; `seam` tells whether a writer's test seam is called between the look and
/// what follows, as for a copy.
Place look_to_read(const std::string& name, bool seam) {
    const std::optional<WriteTarget> target = write_target(name);
    refuse_unwritable(target, "read", name);
    if (!target->creates_through.empty()) fail("open", name, ENOENT);
    if (seam && look_and_open_seam != nullptr) look_and_open_seam(name);
    Place place = place_of(*target, name);
    if (!place.is_open()) fail("open", name);
    return place;
}

}  // namespace

Place look_to_read(std::string_view path) { return look_to_read(resolve_path(path), true); }

StagedFile::StagedFile(std::string_view path) : StagedFile(look_to_save(path)) {}

StagedFile::StagedFile(Place target) : path_(target.named()), target_(std::move(target)) {
    // A link at the name itself, as one to a file yet to be made or one put there after the look, is replaced on
    // commit, not followed, and so has no mode to keep.
    std::optional<struct stat> status = target_.status();
    if (status && S_ISLNK(status->st_mode)) status.reset();
    if (status && faccessat(target_.at(), target_.name().c_str(), W_OK, 0) != 0) {
        const int number = errno;
        struct stat folder {};
        refuse_replacing(path_, *status, fstat(target_.at(), &folder) == 0 ? &folder : nullptr, number);
    }
    tidy_folder(target_);
    file_ = nameless_file_in(target_.at());
    if (!file_.is_open()) {
        staging_ = make_beside(target_.path(), {}, "save", path_, [this](const std::string& name) {
            file_ = Descriptor(openat(target_.at(), file_name_of(name).c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            return file_.is_open();
        });
    }
    if (!file_.is_open()) fail("create", path_);
    // The new file is this user's. Another user's mode, which may let that user write it, is no choice of this user's.
    if (status && status->st_uid == geteuid()) fchmod(file_.number(), status->st_mode & 0777);
}

StagedFile::~StagedFile() {
    if (!staging_.empty()) unlinkat(target_.at(), file_name_of(staging_).c_str(), 0);
}

void StagedFile::swap(StagedFile& other) noexcept {
    std::swap(path_, other.path_);
    std::swap(target_, other.target_);
    std::swap(staging_, other.staging_);
    std::swap(file_, other.file_);
    std::swap(buffer_, other.buffer_);
    std::swap(size_, other.size_);
    std::swap(passed_, other.passed_);
    std::swap(sent_, other.sent_);
    std::swap(settled_, other.settled_);
    std::swap(failure_, other.failure_);
}

void StagedFile::pass_on(std::span<const std::byte> bytes) {
    if (failure_ == 0) failure_ = write_fully(file_, bytes);
    if (failure_ != 0) fail("write", path_, failure_);
    passed_ += std::ssize(bytes);
    if (passed_ - sent_ >= sync_chunk) send_to_disk();
}

// A large file goes to the disk while it is written, at most a chunk behind, so that the sync before its commit waits
// for a chunk and not for gigabytes, and the command that writes it keeps hearing STOP. Errors are the final sync's
// to report.
void StagedFile::send_to_disk() {
    if (sent_ > settled_) {
        sync_file_range(file_.number(), settled_, sent_ - settled_,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        settled_ = sent_;
    }
    sync_file_range(file_.number(), sent_, passed_ - sent_, SYNC_FILE_RANGE_WRITE);
    sent_ = passed_;
}

void StagedFile::flush() {
    pass_on(buffer_);
    buffer_.clear();
}

void StagedFile::write_bytes(std::span<const std::byte> bytes) {
    if (std::ssize(buffer_) + std::ssize(bytes) > buffer_size) flush();
    if (std::ssize(bytes) >= buffer_size) {
        pass_on(bytes);
    } else {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
    size_ += std::ssize(bytes);
}

void StagedFile::write_rest_of(InputFile& source, std::optional<std::int64_t> bytes) {
    for (std::int64_t left = std::min(source.remaining(), bytes.value_or(source.remaining())); left > 0;) {
        const std::int64_t count = std::min(left, buffer_size);
        write(source.read_string(count));
        left -= count;
    }
}

std::string StagedFile::name_for_writers() const { return handle_of(file_); }

Descriptor StagedFile::open_to_read() const { return open_again_to_read(file_); }

void StagedFile::finish() {
    flush();
    if (!file_.is_open()) return;
    // A file renamed into place must hold its bytes after a power failure too.
    if (fdatasync(file_.number()) != 0) failure_ = errno;
    if (failure_ == 0 && (!give_staging_name() || !file_.close())) failure_ = errno;
    if (failure_ != 0) fail("write", path_, failure_);
}

bool StagedFile::give_staging_name() {
    if (!staging_.empty()) return true;
    staging_ = make_beside(target_.path(), {}, "save", path_, [this](const std::string& name) {
        return linkat(AT_FDCWD, handle_of(file_).c_str(), target_.at(), file_name_of(name).c_str(),
                      AT_SYMLINK_FOLLOW) == 0;
    });
    return !staging_.empty();
}

bool StagedFile::stage_link_to(const Place& existing) {
    if (size_ > 0) return false;
    const std::optional<struct stat> status = existing.status();
    if (!status) return false;
    const bool is_link = S_ISLNK(status->st_mode);
    std::string aim;
    if (is_link) {
        // The staged link would be this user's, and lead where another user's led.
        refuse_others_link_at(existing, "rename");
        aim.assign(PATH_MAX, '\0');
        const ssize_t length = readlinkat(existing.at(), existing.name().c_str(), aim.data(), aim.size());
        if (length < 0) return false;
        aim.resize(length);
        aim = aim_of_link_at(target_.path(), existing.path(), aim);
    }
    const std::string link = make_beside(target_.path(), {}, "rename", path_, [&](const std::string& staged) {
        const std::string link_name = file_name_of(staged);
        return is_link ? symlinkat(aim.c_str(), target_.at(), link_name.c_str()) == 0
                       : linkat(existing.at(), existing.name().c_str(), target_.at(), link_name.c_str(), 0) == 0;
    });
    if (link.empty()) return false;
    file_.close();
    if (!staging_.empty()) unlinkat(target_.at(), file_name_of(staging_).c_str(), 0);
    staging_ = link;
    return true;
}

void StagedFile::commit() {
    finish();
    if (!staging_.empty() &&
        renameat(target_.at(), file_name_of(staging_).c_str(), target_.at(), target_.name().c_str()) != 0)
        fail("replace", path_);
    staging_.clear();
}

std::optional<ReplacedFile> file_a_save_replaces(std::string_view path) {
    const std::string name = resolve_path(path);
    refuse_folder_name(name);
    const WriteTarget target = look_before_save(name);
    // At the folder that the walk opened, whatever stands at its path since.
    const Place place = place_of(target);
    if (!place.is_open()) fail("create", name, ENOENT);
    if (faccessat(place.at(), ".", W_OK | X_OK, 0) != 0) fail("create", name);
    if (!target.status) return std::nullopt;
    struct stat folder {};
    if (fstat(place.at(), &folder) == 0 && sticky_bit_keeps(geteuid(), target.status->st_uid, folder))
        refuse_replacing(name, *target.status, &folder, 0);
    ReplacedFile file;
    if (target.path != absolute_path(name)) file.leads_to = target.path;
    if (target.status->st_uid != geteuid()) file.other_owner = user_name(target.status->st_uid);
    return file;
}

std::string read_file(std::string_view path) {
    InputFile file(path);
    return file.read_string(file.size());
}

void write_file(std::string_view path, std::string_view bytes) {
    StagedFile file(path);
    file.write(bytes);
    file.commit();
}

void append_to_file(std::string_view path, std::string_view bytes) { append(path, bytes, false); }

Descriptor append_to_file_and_keep(std::string_view path, std::string_view bytes) { return append(path, bytes, true); }

void CopyFileBuffered(std::string_view source, std::string_view target) {
    InputFile from(source);
    if (target == "prn") return send_to_printer(source);
    if (same_file(source, target)) return;
    StagedFile to(target);
    to.write_rest_of(from);
    to.commit();
}

void move_file(const Place& from, const Place& to) {
    const std::string moving = from.path() + " to " + to.path();
    const std::optional<struct stat> source = from.status();
    if (!source) fail("move", moving, ENOENT);
    if (S_ISLNK(source->st_mode)) {
        // A link moved onto the file that it leads to would take that file's place.
        struct stat led_to {};
        const std::optional<struct stat> there = to.status();
        if (there && fstatat(from.at(), from.name().c_str(), &led_to, 0) == 0 && led_to.st_dev == there->st_dev &&
            led_to.st_ino == there->st_ino)
            return;
        if (move_link(from, to, moving, false)) return;
    }
    if (renameat(from.at(), from.name().c_str(), to.at(), to.name().c_str()) == 0) return;
    if (const int failure = errno; failure != EXDEV) fail("move", moving, failure);
    if (S_ISLNK(source->st_mode)) {
        if (move_link(from, to, moving, true)) return;
        fail("move", moving);
    }
    // Between file systems: a copy of the file that was open, staged at the target, and then the source removed where
    // it names that file still; where it stays, the copy goes again.
    const Descriptor moved = from.open(O_PATH | O_NOFOLLOW);
    InputFile bytes = InputFile::at(from);
    StagedFile copy(to);
    copy.write_rest_of(bytes);
    const Descriptor copied = copy.open_to_read();
    copy.commit();
    if (moved.is_open() && from.remove_if_names(moved)) return;
    const int failure = errno;
    if (copied.is_open()) to.remove_if_names(copied);
    fail("remove", from.path(), failure);
}

bool remove_file_or_throw(std::string_view path) {
    const std::string name = resolve_path(path);
    return remove_file_or_throw(place_of_name(name, "remove"));
}

bool remove_file_or_throw(const Place& place) {
    if (!place.is_open()) fail("remove", place.named());
    if (!place.status()) return false;
    if (place.remove()) return true;
    if (errno == ENOENT) return false;
    const int number = errno;
    struct stat folder {};
    if (const std::optional<struct stat> status = place.status(); number == EPERM && status &&
                                                                  fstat(place.at(), &folder) == 0 &&
                                                                  sticky_bit_keeps(geteuid(), status->st_uid, folder))
        refuse_sticky_removal("remove", place.named(), status->st_uid, place.folder_path());
    fail("remove", place.named(), number);
}

bool remove_file(std::string_view path) {
    try {
        return remove_file_or_throw(path);
    } catch (const FileError&) {
        return false;
    }
}

bool is_reserved_name(std::string_view file_name) {
    const auto same = [](char c, char prefix) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == prefix; };
    return file_name.size() >= staging_prefix.size() &&
           std::ranges::equal(file_name.substr(0, staging_prefix.size()), staging_prefix, same);
}

}  // namespace kovalt
