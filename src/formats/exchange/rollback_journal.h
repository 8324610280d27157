#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/file.h"

// SQLite changes a database file in place, after it has saved the pages that the change overwrites, as they were, in
// a journal beside the file, named as the file with "-journal" after it; the change is done when the journal is gone
// or emptied. A program killed before that leaves pages of its change in the file, and a journal that SQLite reads
// before anything else, putting its pages back.

namespace kovalt::sqlite {

class JournalReader;

/// The bytes of a database file as SQLite reads them: the file as it stands, or, where a journal beside it holds a
/// change that was never finished, the file as undoing that change leaves it, without writing anything.
class CommittedBytes {
public:
    /// The file with the journal that SQLite reads beside it: its name with "-journal", in the folder where the file
    /// was opened. Whoever may write that folder may put anything there, so the journal is opened through no link and
    /// only as a regular file of one name; and since its pages become the data, it is undone only where it is of the
    /// database file's owner, of this user or of the superuser. Where a journal that would change the data cannot be
    /// undone so, throws an Error that names it and says why: for another user's journal, whose.
    static CommittedBytes beside(InputFile database);
    /// The journal as SQLite reads a journal, whoever's and wherever it is; none for a journal that is not hot.
    CommittedBytes(InputFile database, std::optional<InputFile> journal);

    std::int64_t size() const { return size_; }
    /// Fills `into` from the offset on, within size().
    void read(std::int64_t offset, std::span<std::byte> into);
    /// Whether a journal is undone: one whose first header SQLite reads.
    bool undoes_a_change() const { return undoes_; }

private:
    /// Where the journal holds a page as it was before the change.
    struct SavedPage {
        std::uint32_t number;
        std::int64_t offset;
    };

    void undo();
    std::vector<SavedPage> saved_pages(JournalReader& journal);
    const SavedPage* saved(std::int64_t page) const;

    InputFile database_;
    std::optional<InputFile> journal_;
    std::int64_t size_ = 0;
    /// Of the database file, the bytes that the undo leaves.
    std::int64_t kept_ = 0;
    std::int64_t page_size_ = 0;
    /// Sorted by number, one for each page.
    std::vector<SavedPage> pages_;
    bool undoes_ = false;
};

}  // namespace kovalt::sqlite
