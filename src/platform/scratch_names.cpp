#include "platform/scratch_names.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/file_calls.h"
#include "platform/paths.h"
#include "platform/update_lock.h"

namespace kovalt {
namespace {

constexpr std::string_view record_prefix = ".kovalt-scratch-";

/// A record's line for each file: a mark of what becomes of it at the end, a blank and the file's name.
constexpr char removed_mark = 'r';
constexpr char kept_mark = 'k';

/// A folder, under whatever path it is reached.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FolderIdentity&) const = default;
};

std::optional<FolderIdentity> identity_of(const std::string& folder) {
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return FolderIdentity{status.st_dev, status.st_ino};
}

/// What this program has taken in one folder.
struct FolderNames {
    std::string folder;
    std::string record;
    Descriptor file;
    /// Each file's name, and whether it stays at the end.
    std::map<std::string, bool> files;

    bool has(const std::vector<std::string>& names) const {
        return !names.empty() &&
               std::ranges::all_of(names, [this](const std::string& name) { return files.contains(name); });
    }

    std::string lines_for(const std::vector<std::string>& names, bool keep) const {
        std::string lines;
        for (const std::string& name : names) lines += fmt::format("{} {}\n", keep ? kept_mark : removed_mark, name);
        return lines;
    }

    bool append(std::string_view lines) const {
        return ::write(file.number(), lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
    }

    /// After a name that was recorded turned out to be another's.
    void rewrite() const {
        std::string lines;
        for (const auto& [name, keep] : files) lines += lines_for({name}, keep);
        if (ftruncate(file.number(), 0) == 0) append(lines);
    }
};

/// The names of this process. A child made by fork has none of its parent's: their records stay its parent's.
struct ProgramNames {
    pid_t owner = getpid();
    std::map<FolderIdentity, FolderNames> folders;
};

ProgramNames& program_names() {
    static ProgramNames names;
    if (names.owner != getpid()) {
        // Closing the inherited descriptors leaves the parent's locks alone; unlocking them would not.
        names = ProgramNames();
    }
    return names;
}

/// The folder, locked while a name is taken in it. Where a file system locks no folders, or a program of another user
/// who may read the folder keeps it locked, names are taken without the lock: a name that must be new is still
/// created only where nothing has it.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : folder_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (folder_.is_open()) [[maybe_unused]]
            const bool locked = lock_briefly(folder_.number());
    }

private:
    Descriptor folder_;
};

/// The lines of a record without the last one, if a killed program left it half written: the name that it was
/// recording then had no file yet.
std::vector<std::pair<char, std::string>> entries_of(const std::string& text) {
    std::vector<std::pair<char, std::string>> entries;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line = std::string_view(text).substr(start, end - start);
        const std::string_view name = line.substr(std::min<std::size_t>(2, line.size()));
        // A name is of a file in the folder itself.
        if (line.size() > 2 && line[1] == ' ' && name.find('/') == name.npos && name != "." && name != "..")
            entries.emplace_back(line[0], std::string(name));
    }
    return entries;
}

std::string contents_of(const Descriptor& file) {
    std::string text;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t got = pread(file.number(), buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(buffer, got);
        offset += got;
    }
}

/// Whether the file at `path` is one of this user's, and no link.
bool owned_here(const std::string& path) {
    const std::optional<struct stat> status = detail::status_of(path);
    return status && S_ISREG(status->st_mode) && status->st_uid == geteuid();
}

/// Whether something stands at one of the files of a name that is not this user's own file: whoever may write a
/// shared scratch folder may put a file or a link at any name, and a name where one stands is passed over.
bool others_at(const std::string& folder, const std::vector<std::string>& names) {
    return std::ranges::any_of(names, [&folder](const std::string& name) {
        const std::string path = join_path(folder, name);
        return detail::exists(path) && !owned_here(path);
    });
}

/// The names that the other running programs have taken in the folder. The records of this user's programs that have
/// ended go, with those of the files that they were to remove that are still this user's. Whoever may write a folder
/// may put anything at a record's name, so a record of another user is only a list of names to leave alone.
std::set<std::string> names_of_others(const std::string& folder, const std::string& own_record) {
    std::set<std::string> taken;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return taken;
    std::vector<std::string> records;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(record_prefix)) records.push_back(join_path(folder, name));
    }
    closedir(listing);
    for (const std::string& record : records) {
        if (record == own_record) continue;
        const Descriptor file(open(record.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat status {};
        if (!file.is_open() || fstat(file.number(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        const bool ended = status.st_uid == geteuid() && flock(file.number(), LOCK_SH | LOCK_NB) == 0;
        for (auto& [mark, name] : entries_of(contents_of(file))) {
            if (!ended) {
                taken.insert(std::move(name));
            } else if (const std::string path = join_path(folder, name); mark == removed_mark && owned_here(path)) {
                unlink(path.c_str());
            }
        }
        if (ended) unlink(record.c_str());
    }
    return taken;
}

/// This program's record in the folder, made and locked under the folder's lock, so that nobody takes it for the
/// record of a program that has ended.
bool make_record(FolderNames& names) {
    static int count = 0;
    for (;;) {
        std::string record = join_path(names.folder, fmt::format("{}{}-{}", record_prefix, getpid(), ++count));
        Descriptor file(open(record.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!file.is_open()) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
            unlink(record.c_str());
            return false;
        }
        names.record = std::move(record);
        names.file = std::move(file);
        return true;
    }
}

}  // namespace

int take_scratch_name(std::string_view folder_name, int first, const ScratchNameFiles& files, ScratchUse use) {
    const std::string folder = resolve_path(absolute_path(folder_name));
    const std::optional<FolderIdentity> identity = identity_of(folder);
    if (!identity) return first;
    ProgramNames& program = program_names();
    const auto known = program.folders.find(*identity);
    if (known != program.folders.end() && known->second.has(files(first)) && !others_at(folder, files(first)))
        return first;

    const FolderLock lock(folder);
    FolderNames& own = program.folders[*identity];
    if (!own.file.is_open()) {
        own.folder = folder;
        if (!make_record(own)) {
            program.folders.erase(*identity);
            return first;
        }
    }
    const std::set<std::string> others = names_of_others(folder, own.record);
    for (int k = first;; ++k) {
        const std::vector<std::string> names = files(k);
        if (others_at(folder, names)) continue;
        if (own.has(names)) return k;
        if (std::ranges::any_of(names, [&](const std::string& name) { return others.contains(name); })) continue;
        const std::string path = join_path(folder, names.front());
        if (use.create && detail::exists(path)) continue;
        if (!own.append(own.lines_for(names, use.keep))) return first;
        for (const std::string& name : names) own.files.emplace(name, use.keep);
        if (use.create) {
            const Descriptor created(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!created.is_open()) {
                const int failure = errno;
                for (const std::string& name : names) own.files.erase(name);
                own.rewrite();
                if (failure == EEXIST) continue;
                return first;
            }
        }
        return k;
    }
}

std::string numbered_name(std::string_view name, int number) {
    if (number == 1) return std::string(name);
    const std::string extension = extension_of(name);
    return fmt::format("{}-{}{}", name.substr(0, name.size() - extension.size()), number, extension);
}

std::string take_scratch_file(std::string_view path, ScratchUse use) {
    const std::string name = file_name_of(path);
    const int k = take_scratch_name(
        folder_of(absolute_path(path)), 1, [&name](int k) { return std::vector{numbered_name(name, k)}; }, use);
    return join_path(folder_of(path), numbered_name(name, k));
}

bool took_scratch_file(std::string_view path) {
    const std::string absolute = resolve_path(absolute_path(path));
    const std::optional<FolderIdentity> identity = identity_of(folder_of(absolute));
    if (!identity) return false;
    const ProgramNames& program = program_names();
    const auto known = program.folders.find(*identity);
    return known != program.folders.end() && known->second.files.contains(file_name_of(absolute));
}

void end_scratch_names() {
    ProgramNames& program = program_names();
    for (const auto& [identity, names] : program.folders) {
        for (const auto& [name, keep] : names.files) {
            if (!keep) unlink(join_path(names.folder, name).c_str());
        }
        unlink(names.record.c_str());
    }
    program.folders.clear();
}

}  // namespace kovalt
