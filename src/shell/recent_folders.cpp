#include "shell/recent_folders.h"

#include "base/keywords.h"
#include "base/settings.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/update_lock.h"

namespace kovalt {
namespace {

constexpr std::string_view data_folder_words = "@%datafiles%|@kovalt data|@$kovalt|@$home|@home|@datafiles|@$datafiles";

auto find_folder(const std::vector<std::string>& entries, const std::string& folder) {
    return std::ranges::find(entries, fold_case(folder), fold_case);
}

}  // namespace

void RecentFolders::load() {
    entries_ = {settings.DataFiles};
    unsaved_.clear();
    if (file_exists(settings.FoldersFile)) {
        read(read_file(settings.FoldersFile));
    } else if (settings.DataFiles.starts_with('/')) {
        // At the first start the suite begins in a folder of the user's own, not wherever it was started from.
        // One that cannot be made leaves the start folder current.
        [[maybe_unused]] const bool made = create_folders(settings.DataFiles);
    }
    loaded_ = true;
}

void RecentFolders::read(std::string bytes) {
    const Encoding encoding = detect_encoding(bytes);
    marked_encoding_.reset();
    if (encoding != Encoding::windows1252 && bytes.starts_with(byte_order_mark(encoding))) marked_encoding_ = encoding;
    entries_ = split(RemoveChar(decode_detected(bytes), '\r'), '\n');
    if (entries_.back().empty()) entries_.pop_back();
    read_bytes_ = std::move(bytes);
}

bool RecentFolders::enter(const std::string& folder, std::string* refusal) {
    if (folder.empty()) return false;
    try {
        enter_folder(MatchKeywords(folder, data_folder_words) ? settings.DataFiles : folder);
    } catch (const RefusedWrite& refused) {
        if (refusal != nullptr) *refusal = refused.what();
        return false;
    } catch (const FileError&) {
        return false;
    }
    // The list holds full paths, as a relative one would lead elsewhere the next time.
    change({Change::Kind::removal, folder});
    move_to_top(current_folder());
    try {
        if (loaded_) save();
    } catch (const FileError&) {
        // The list is only a convenience.
    }
    return true;
}

void RecentFolders::move_to_top(std::string folder) { change({Change::Kind::to_top, std::move(folder)}); }

void RecentFolders::include(const std::string& folder) { change({Change::Kind::inclusion, folder}); }

void RecentFolders::change(Change change) {
    change.apply_to(entries_);
    unsaved_.push_back(std::move(change));
}

void RecentFolders::Change::apply_to(std::vector<std::string>& entries) const {
    const auto entry = find_folder(entries, folder);
    if (kind == Kind::inclusion) {
        if (entry == entries.end()) entries.push_back(folder);
        return;
    }
    if (entry != entries.end()) entries.erase(entry);
    if (kind == Kind::to_top) entries.insert(entries.begin(), folder);
}

void RecentFolders::save() {
    const UpdateLock lock(settings.FoldersFile);
    // Another program may have saved its changes since this one read the file or wrote it.
    if (file_exists(settings.FoldersFile)) {
        if (std::string standing = read_file(settings.FoldersFile); standing != read_bytes_) {
            read(std::move(standing));
            for (const Change& change : unsaved_) change.apply_to(entries_);
        }
    }
    std::string text;
    for (const std::string& folder : entries_) text += folder + "\r\n";
    const Encoding encoding =
        marked_encoding_.value_or(fits_windows1252(text) ? Encoding::windows1252 : Encoding::utf8);
    std::string bytes = std::string(byte_order_mark(encoding)) + encode(text, encoding);
    write_file(settings.FoldersFile, bytes);
    read_bytes_ = std::move(bytes);
    unsaved_.clear();
}

}  // namespace kovalt
