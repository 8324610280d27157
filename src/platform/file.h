#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/descriptor.h"
#include "platform/place.h"

namespace kovalt {

struct FileBeside;

// Every name here is looked up with resolve_path, and every failure is a FileError that names the file.

/// Buffered binary input. It goes on reading the old contents when the file is replaced meanwhile.
class InputFile {
public:
    /// Looks at the path once with look_to_read and opens the file at the place found (at), through only the links
    /// that a write follows: through another user's link in a folder that others may write nothing is read (a
    /// RefusedWrite that names it and its owner).
    explicit InputFile(std::string_view path);
    /// Reads the file that `file` has open from its start, whatever stands at its name now; messages name it `path`.
    InputFile(std::string path, const Descriptor& file);
    /// Opens the file at the place that a look found, through no link at its name; messages name it as the place does.
    static InputFile at(const Place& place);

    const std::string& path() const { return path_; }
    std::int64_t size() const { return size_; }
    std::int64_t position() const { return position_; }
    std::int64_t remaining() const { return size_ - position_; }

    /// The position must lie within 0..size().
    void seek(std::int64_t position);
    void skip(std::int64_t bytes);
    /// Throws unless that many bytes remain. Ask before allocating what a file says it holds.
    void require(std::int64_t bytes) const;

    /// Fills the whole span, or throws.
    void read_bytes(std::span<std::byte> bytes);
    std::string read_string(std::int64_t bytes);

    template <class T, std::size_t Extent>
    void read_into(std::span<T, Extent> values) {
        read_bytes(std::as_writable_bytes(values));
    }

    template <class T>
    requires std::is_trivially_copyable_v<T> T read() {
        T value{};
        read_into(std::span(&value, 1));
        return value;
    }

    /// Empty for a regular file; else what it is, such as "a named pipe", which the open did not wait for.
    std::string_view special_kind() const;

    /// Whether its path names the file it opened still.
    bool still_named() const;
    /// Whether the name at `place` names the file it opened still, itself and no link to it.
    bool named_at(const Place& place) const;
    /// The file's place on the disk, as it was opened.
    std::uint64_t device() const { return device_; }
    std::uint64_t inode() const { return inode_; }
    /// Names another file in messages: one whose contents this file holds for the moment.
    void name_as(std::string path);

    /// The file's owner and how many names it has, as it was opened.
    std::uint32_t owner() const { return owner_; }
    std::uint64_t links() const { return links_; }
    /// The owner as a refusal names a user: by name, or by number where the system knows none.
    std::string owner_name() const;
    /// Whether the file is this user's or the superuser's.
    bool of_this_user_or_superuser() const;

    /// What stands beside this file at its own name with `suffix` after it: in the folder where this file's path still
    /// leads to it, and at the name that it has there, where links on that path lead, those of folders and those at
    /// the file's name alike (Found::replaced where the path leads elsewhere, which a link put in place of a folder on
    /// the path since cannot change). Whoever may write that folder may put anything at the name, so it is looked at
    /// through no link, and opened to read only where fstat finds that what was looked at is a regular file; anything
    /// else is only named, and nothing is waited for.
    FileBeside beside(std::string_view suffix) const;

    /// Locks of ranges of bytes that every program sees, as those with which SQLite keeps readers and writers of a
    /// database apart: held by this open file until it closes or unlocks them, whatever else of this program opens
    /// or closes the same file meanwhile. None waits.
    enum class RangeLock { taken, held_by_another, unsupported };
    /// A lock to read `length` bytes from `offset`, which other readers share and which keeps writers out.
    RangeLock lock_to_read(std::int64_t offset, std::int64_t length) const;
    void unlock(std::int64_t offset, std::int64_t length) const;
    /// Whether another open file holds a lock of any of those bytes, to read or to write.
    bool locked_by_another(std::int64_t offset, std::int64_t length) const;
    /// Takes the size, the owner and the number of names again, as they are now, and reads from the file afresh.
    void take_status_again();

private:
    InputFile() = default;
    void take_status();
    void read_at(std::int64_t offset, std::span<std::byte> bytes) const;
    [[noreturn]] void throw_truncated() const;

    std::string path_;
    Descriptor file_;
    std::uint64_t device_ = 0, inode_ = 0;
    unsigned type_ = 0;
    std::uint32_t owner_ = 0;
    std::uint64_t links_ = 0;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    std::vector<std::byte> buffer_;
    std::int64_t buffer_start_ = 0;
};

/// What InputFile::beside found at a name.
struct FileBeside {
    enum class Found {
        nothing,
        /// A regular file, open in `file`.
        regular_file,
        /// A regular file that this user may not read, or what could not be looked at.
        unreadable,
        link,
        folder,
        /// A named pipe, a device or a socket.
        special_file,
        /// The path of the file beside which it looked no longer leads to that file.
        replaced,
    };

    Found found = Found::nothing;
    std::optional<InputFile> file;
    /// What stands there where it is no regular file: "a link", "a folder", or as InputFile::special_kind names it.
    std::string_view kind;
    /// The name that was looked at, without its folder.
    std::string name;
};

/// Buffered binary output into a staging file beside the target. The target changes only on commit, keeping its
/// permissions where it was this user's file; one that replaces another user's file has a new file's (0666 under the
/// umask), and so no more open than this user's other new files; without a commit nothing is left behind: what a killed
/// program staged goes with the next write into the folder once that program has ended, or a day later if it ran on
/// another system. A link is followed, also in place of a folder on the path, but in a folder that others may write
/// only this user's and the superuser's (detail::write_target); nothing is written through another, nor into a named
/// pipe, a device or a socket: the constructor throws a RefusedWrite that names the file and the owner of what stands
/// there.
class StagedFile {
public:
    /// Stages a file for the target that look_to_save finds at `path`.
    explicit StagedFile(std::string_view path);
    /// Stages a file for the target at the place that a save's look found (look_to_save); messages name it as the
    /// place does.
    explicit StagedFile(Place target);
    StagedFile(StagedFile&& other) noexcept { swap(other); }
    StagedFile& operator=(StagedFile&& other) noexcept {
        swap(other);
        return *this;
    }
    ~StagedFile();

    const std::string& path() const { return path_; }
    /// The bytes written so far.
    std::int64_t size() const { return size_; }

    void write_bytes(std::span<const std::byte> bytes);
    void write(std::string_view bytes) { write_all(std::span(bytes)); }

    template <class T, std::size_t Extent>
    void write_all(std::span<T, Extent> values) {
        write_bytes(std::as_bytes(values));
    }

    template <class T>
    requires std::is_trivially_copyable_v<T>
    void write_value(const T& value) { write_all(std::span(&value, 1)); }

    /// Copies what remains of the source, or no more than `bytes` of it.
    void write_rest_of(InputFile& source, std::optional<std::int64_t> bytes = {});
    /// Stages the existing file at the place that a look found (look_at_name) itself, before anything is written: a
    /// second link to it, or for a symbolic link one that leads to the same file. False, with nothing changed, where
    /// nothing stands there or the file system allows no such link, as when the file lies on another one; the bytes
    /// are then to be written. Another user's link at the name, in a folder that others may write, is refused as the
    /// constructor refuses one.
    bool stage_link_to(const Place& existing);

    /// A name under which a library that opens its output by name writes the staged file, in place of the writes
    /// here, from this process or a child of it; it names nothing after the commit. The file is nameless on the disk
    /// where the system allows, and so leaves nothing behind if the program is killed meanwhile.
    std::string name_for_writers() const;

    /// The staged file open to read, which reads the committed file whatever comes to stand at its name since, as
    /// another user's link or file in a folder that others may write. Not open after the commit, nor where the
    /// system cannot open the file again.
    Descriptor open_to_read() const;

    void commit();
    /// Commits two staged files as one pair (platform/pair_commit.h).
    friend void commit_pair(StagedFile& first, StagedFile& second);
    /// Commits a file that another program may hold (platform/pair_commit.h).
    friend void commit_held(StagedFile& file);

private:
    void swap(StagedFile& other) noexcept;
    void pass_on(std::span<const std::byte> bytes);
    void send_to_disk();
    void flush();
    void finish();
    bool give_staging_name();

    std::string path_;
    /// The target in its folder as the look opened it, where the file is staged and committed.
    Place target_;
    /// Empty while the staging file has no name, and after the commit.
    std::string staging_;
    Descriptor file_;
    std::vector<std::byte> buffer_;
    std::int64_t size_ = 0;
    /// The bytes handed to the system, and how many of them it was told to send to the disk, and was waited for.
    std::int64_t passed_ = 0, sent_ = 0, settled_ = 0;
    /// The system's number for the first failed write. A file that lost bytes can never be committed.
    int failure_ = 0;
};

/// A save's one look at its target `path`: the name where a write of it lands, in its folder as the look opened it,
/// where every later step of the save acts; words name it as resolve_path spells `path`. Refuses what a StagedFile
/// refuses on its way: another user's link, a named pipe, a device or a socket at the name (a RefusedWrite), and a
/// folder there (a FileError).
Place look_to_save(std::string_view path);

/// A read's one look at `path`, as every read looks, by the rule of a copy, which puts what it reads where others may
/// read it: the name
/// where the file that the links on the way lead to stands, in its folder as the look opened it, followed as a write
/// follows links, so that through another user's link in a folder that others may write nothing is read (a
/// RefusedWrite); words name it as resolve_path spells `path`. InputFile::at and open_pair_at then open it there.
Place look_to_read(std::string_view path);

/// A file that a save would replace, as a question before the save names it.
struct ReplacedFile {
    /// Where links of this user's at the name lead to another name, the file that they lead to; else empty.
    std::string leads_to;
    /// The name of its owner, such as "nobody", where that is another user; else empty.
    std::string other_owner;
};

/// What a save at `path` would replace: none where no file stands there. It looks as a StagedFile looks and opens
/// nothing, so that it writes through no link and waits on no pipe, and refuses what a save there would refuse or fail
/// on: a RefusedWrite, in the words of a StagedFile, for another user's link on the way or a named pipe, a device or a
/// socket at the name; a FileError for a folder at the name, a folder that is not there or that this user may not
/// write, and a file that this user may not replace, also in a sticky folder.
std::optional<ReplacedFile> file_a_save_replaces(std::string_view path);

std::string read_file(std::string_view path);
/// Replaces the file as a whole or not at all.
void write_file(std::string_view path, std::string_view bytes);
/// Creates the file if need be. After a failure it has its former length. A link is followed, and a file refused, as
/// by StagedFile; in a folder that others may write, also a file with a second link.
void append_to_file(std::string_view path, std::string_view bytes);
/// The same, returning the file appended to open to read, as StagedFile::open_to_read.
Descriptor append_to_file_and_keep(std::string_view path, std::string_view bytes);

/// Called between a writer's look at its target and the open of what it looked at, where a test may act. None outside
/// tests.
extern void (*look_and_open_seam)(const std::string& path);
/// Called as each walk to a name, part by part at handles, has reached its end, with the path walked, before anything
/// acts at what it found: where a test may put another folder or a link at a path that the walk has passed. None
/// outside tests.
extern void (*walked_seam)(const std::string& path);
/// Gives the random bits of the hidden names beside files in place of the system, where a test foresees those names as
/// nobody else can. None outside tests.
extern std::uint64_t (*staging_bits_seam)();
/// Called as InputFile::beside begins, with the path of the open file, before its folder is looked at, where a test
/// may act. None outside tests.
extern void (*open_beside_seam)(const std::string& path);
/// Called as InputFile::beside has found something at the name that it looks at, before it looks at what that is,
/// with its path, where a test may act. None outside tests.
extern void (*found_beside_seam)(const std::string& path);

/// Replaces the target as a whole or not at all. A copy onto itself changes nothing; "prn" is the printer.
void CopyFileBuffered(std::string_view source, std::string_view target);
/// Gives the file at the place that a Rename's look found (look_at_name) the name at that of its new name
/// (look_at_new_name), which it replaces, in the folders that the looks opened, also on another file system: there the
/// file is copied from the file open at `from`, staged at `to`, and the copy goes again where the source cannot be
/// removed. A link is moved, not its file, and one that names its file from its own folder leads there from its new
/// one; moving a link onto the file that it leads to changes nothing, and a file onto itself changes the letter case
/// of its name at most.
void move_file(const Place& from, const Place& to);
/// Removes the file, or the link, at the name, in its folder as a write reaches that folder (StagedFile), so that no
/// link of another user's in place of a folder leads the removal to this user's files elsewhere. False if nothing
/// stood there. Throws a FileError where something stays, a RefusedWrite where such a link stands on the way.
bool remove_file_or_throw(std::string_view path);
/// The same at the place that a Delete's look found (look_at_name), in the folder that the look opened; a FileError
/// also where no folder stood there.
bool remove_file_or_throw(const Place& place);
/// The same, false where nothing was removed.
bool remove_file(std::string_view path);

/// Whether a file name is one of the hidden names that the file code keeps for its own files beside the others, as
/// for a save's staged files and markers: those that begin with ".kovalt-", in any case.
bool is_reserved_name(std::string_view file_name);

}  // namespace kovalt
