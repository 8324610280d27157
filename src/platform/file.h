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

namespace kovalt {

// Every name here is looked up with resolve_path, and every failure is a FileError that names the file.

/// An open file of the operating system, closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int number = -1) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor() { close(); }

    int number() const { return number_; }
    bool is_open() const { return number_ >= 0; }
    /// False if the system reports a write that failed late.
    bool close();

private:
    int number_;
};

/// Buffered binary input. It goes on reading the old contents when the file is replaced meanwhile.
class InputFile {
public:
    explicit InputFile(std::string_view path);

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

    /// Whether its path names the file it opened still.
    bool still_named() const;
    /// Names another file in messages: one whose contents this file holds for the moment.
    void name_as(std::string path);

private:
    void read_at(std::int64_t offset, std::span<std::byte> bytes) const;
    [[noreturn]] void throw_truncated() const;

    std::string path_;
    Descriptor file_;
    std::uint64_t device_ = 0, inode_ = 0;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    std::vector<std::byte> buffer_;
    std::int64_t buffer_start_ = 0;
};

/// Buffered binary output into a staging file beside the target. The target changes only on commit, keeping its
/// permissions; without a commit nothing is left behind: what a killed program staged goes with the next write into
/// the folder once that program has ended, or a day later if it ran on another system. A link is followed, and a
/// device is written directly.
class StagedFile {
public:
    explicit StagedFile(std::string_view path);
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

    /// A name under which a library that opens its output by name writes the staged file, in place of the writes
    /// here, from this process or a child of it; it names nothing after the commit. The file is nameless on the disk
    /// where the system allows, and so leaves nothing behind if the program is killed meanwhile.
    std::string name_for_writers() const;

    void commit();
    friend void commit_pair(StagedFile& first, StagedFile& second);

private:
    void swap(StagedFile& other) noexcept;
    void pass_on(std::span<const std::byte> bytes);
    void send_to_disk();
    void flush();
    void finish();
    bool give_staging_name();

    std::string path_;
    /// Absolute, as the current folder may change before the commit. Empty for a device.
    std::string target_;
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

/// Replaces both targets or neither, also when the program is killed or the power fails on the way: a small marker
/// beside the first target, named after it, lists the renames while they are made, and the next look at the first
/// target (complete_interrupted_pair) or the next write in its folder finishes them, or undoes them, also in a copy
/// of the folder. While another program commits the pair or holds it (PairHold), the commit waits as open_pair does,
/// so that one commit follows the other whole.
void commit_pair(StagedFile& first, StagedFile& second);
/// Holds the pair whose first target is `first` from construction to its end, for a save that reads the pair and
/// writes it back: another program's commit_pair of it, and its open_pair, wait meanwhile, while this program's own
/// open_pair and commit_pair of it go on at once. Taking it waits as commit_pair does. A hold on a pair that this
/// program holds already does nothing more. If the program is killed, the next look at the pair ends the hold.
class PairHold {
public:
    explicit PairHold(std::string_view first);
    ~PairHold();
    PairHold(const PairHold&) = delete;
    PairHold& operator=(const PairHold&) = delete;

private:
    /// Empty unless this hold took the marker.
    std::string marker_;
    Descriptor file_;
};
/// Finishes a commit_pair whose first target is `path` that its program did not live to finish, unless that program
/// still runs. True if there was such a commit and `path` names a file after it, or would once it is finished where
/// it cannot be finished here (see open_pair). Costs one look-up when there is none.
bool complete_interrupted_pair(std::string_view path);
/// The two files of a pair that commit_pair replaces, open for reading as one commit left them, never one file of
/// a commit with the other of another. A commit of the pair that another program is making is waited for, with the
/// waiting window open, which STOP ends by throwing Stopped; one whose program has ended is finished first, as by
/// complete_interrupted_pair; and one that begins while the files are opened has them opened again. A commit left half
/// done that cannot be finished here, as in a folder that this user may not change, is read as finishing it would leave
/// it, with nothing changed. `open` opens each file; what it throws stands unless a commit came meanwhile. With no
/// commit under way this costs one look at the marker's name.
struct InputPair {
    InputFile first, second;
};
InputPair open_pair(std::string_view first, std::string_view second,
                    InputFile (*open)(const std::string& path) = nullptr);
/// Waits as open_pair does while another program commits a pair whose first target is `path`, then finishes it if
/// that program has ended. True if there was a commit to wait for.
bool await_pair(std::string_view path);
/// For tests: called by open_pair at 1, when the first file is open and the second not yet, and at 2 each time it
/// looks again at a commit that another program is making.
extern void (*pair_reading_seam)(int step);

/// For tests: called at each numbered step of commit_pair (1: both files staged and synced, 2: marker in place,
/// 3: first renamed, 4: second renamed, 5: marker removed), so that a test can end the process there. Also called at
/// 6, before 2, when the marker is in place but the first target not yet kept aside; at 7 when a commit that failed
/// has put the first target back and its marker is still there; and at 8 after each change that finishing an
/// interrupted pair makes.
extern void (*commit_pair_seam)(int step);

std::string read_file(std::string_view path);
/// Replaces the file as a whole or not at all.
void write_file(std::string_view path, std::string_view bytes);
/// Creates the file if need be. After a failure it has its former length.
void append_to_file(std::string_view path, std::string_view bytes);

/// Replaces the target as a whole or not at all. A copy onto itself changes nothing; "prn" is the printer.
void CopyFileBuffered(std::string_view source, std::string_view target);
/// Replaces the target, also on another file system. Moving a file onto itself changes the case of its name at most.
void move_file(std::string_view source, std::string_view target);
/// False if there was no such file or it could not be removed.
bool remove_file(std::string_view path);

}  // namespace kovalt
