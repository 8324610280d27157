#include "shell/recent_folders.h"

#include "base/keywords.h"
#include "base/settings.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

constexpr std::string_view data_folder_words = "@%datafiles%|@kovalt data|@$kovalt|@$home|@home|@datafiles|@$datafiles";

auto find_folder(const std::vector<std::string>& entries, const std::string& folder) {
    return std::ranges::find(entries, fold_case(folder), fold_case);
}

}  // namespace

void RecentFolders::load() {
    entries_ = {settings.DataFiles};
    if (file_exists(settings.FoldersFile)) {
        read();
    } else if (settings.DataFiles.starts_with('/')) {
        // At the first start the suite begins in a folder of the user's own, not wherever it was started from.
        // One that cannot be made leaves the start folder current.
        [[maybe_unused]] const bool made = create_folders(settings.DataFiles);
    }
    loaded_ = true;
}

void RecentFolders::read() {
    const std::string bytes = read_file(settings.FoldersFile);
    const Encoding encoding = detect_encoding(bytes);
    if (encoding != Encoding::windows1252 && bytes.starts_with(byte_order_mark(encoding))) marked_encoding_ = encoding;
    entries_ = split(RemoveChar(decode_detected(bytes), '\r'), '\n');
    if (entries_.back().empty()) entries_.pop_back();
}

bool RecentFolders::enter(const std::string& folder) {
    if (folder.empty()) return false;
    if (!ChangeDirIfExists(MatchKeywords(folder, data_folder_words) ? settings.DataFiles : folder)) return false;
    // The list holds full paths, as a relative one would lead elsewhere the next time.
    if (const auto typed = find_folder(entries_, folder); typed != entries_.end()) entries_.erase(typed);
    move_to_top(current_folder());
    try {
        if (loaded_) save();
    } catch (const FileError&) {
        // The list is only a convenience.
    }
    return true;
}

void RecentFolders::move_to_top(std::string folder) {
    if (const auto entry = find_folder(entries_, folder); entry != entries_.end()) entries_.erase(entry);
    entries_.insert(entries_.begin(), std::move(folder));
}

void RecentFolders::include(const std::string& folder) {
    if (find_folder(entries_, folder) == entries_.end()) entries_.push_back(folder);
}

void RecentFolders::save() const {
    std::string text;
    for (const std::string& folder : entries_) text += folder + "\r\n";
    const Encoding encoding =
        marked_encoding_.value_or(fits_windows1252(text) ? Encoding::windows1252 : Encoding::utf8);
    write_file(settings.FoldersFile, std::string(byte_order_mark(encoding)) + encode(text, encoding));
}

}  // namespace kovalt
