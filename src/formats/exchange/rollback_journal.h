#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

// SQLite changes a database file in place, after it has saved the pages that the change overwrites, as they were, in
// a journal beside the file, named as the file with "-journal" after it; the change is done when the journal is gone
// or emptied. A program killed before that leaves pages of its change in the file, and a journal that SQLite reads
// before anything else, putting its pages back.

namespace kovalt::sqlite {

class JournalReader;

/// Set by a test to read as on a file system that keeps no locks of ranges of bytes. False outside tests.
extern bool no_range_locks_seam;

/// The bytes of a database file as SQLite reads them: the file as it stands, or, where a journal beside it holds a
/// change that was never finished, the file as undoing that change leaves it, without writing anything.
class CommittedBytes {
public:
    /// The file with the journal that SQLite reads beside it: its name with "-journal", in the folder that holds the
    /// file, where the links on its path lead, as SQLite finds it. Whoever may write that folder may put anything
    /// there, so the journal is opened through no link and only as a regular file of one name; and since its pages
    /// become the data, it is undone only where it is of the database file's owner, of this user or of the superuser.
    /// Where a journal that would change the data cannot be undone so, throws an Error that names it and says why:
    /// for another user's journal, whose.
    ///
    /// While it lives, it holds the lock with which SQLite's readers keep out a commit, where the file system keeps
    /// such locks, and it waits for a commit under way to end first (throwing Stopped on STOP). A writer's journal
    /// that the lock keeps from the file is then passed over, as SQLite passes it over.
    static CommittedBytes beside(InputFile database);
    /// The journal as SQLite reads a journal, whoever's and wherever it is; none for a journal that is not hot.
    CommittedBytes(InputFile database, std::optional<InputFile> journal);

    std::int64_t size() const { return size_; }
    /// Fills `into` from the offset on, within size().
    void read(std::int64_t offset, std::span<std::byte> into);
    /// Whether a journal is undone: one whose first header SQLite reads.
    bool undoes_a_change() const { return undoes_; }
    /// Whether what was read may mix two commits: false where the file system kept no lock and the file's change
    /// counter, or its journal, changed since `beside` found them.
    [[nodiscard]] bool unchanged_since_read();
    /// What stands beside the database file at its name with `suffix` (InputFile::beside).
    FileBeside file_beside(std::string_view suffix) const { return database_.beside(suffix); }

private:
    /// Where the journal holds a page as it was before the change.
    struct SavedPage {
        std::uint32_t number;
        std::int64_t offset;
    };

    /// Messages name the database file `name`.
    CommittedBytes(InputFile database, std::optional<InputFile> journal, std::string name);
    [[noreturn]] void refuse(std::string_view why) const;
    void undo();
    std::vector<SavedPage> saved_pages(JournalReader& journal);
    const SavedPage* saved(std::int64_t page) const;

    InputFile database_;
    std::optional<InputFile> journal_;
    std::string name_;
    /// Whether SQLite's lock of a reader is held; else the change counter as it was found, none for a file too short.
    bool locked_ = false;
    std::optional<std::uint32_t> counter_;
    std::int64_t size_ = 0;
    /// Of the database file, the bytes that the undo leaves.
    std::int64_t kept_ = 0;
    std::int64_t page_size_ = 0;
    /// Sorted by number, one for each page.
    std::vector<SavedPage> pages_;
    bool undoes_ = false;
};

}  // namespace kovalt::sqlite
