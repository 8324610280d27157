/*
 * Turns lines that group items, or list what a respondent mentions, into matrix cells. PARTITION
 * and PILESORT gather each line into Members, and count_pairs adds every pair of members to the
 * current matrix. The other two layouts pass single ties to a TieAccumulator, with the respondent
 * as row and the item or word as column. Closing marks at the ends of lines steer the loops: they
 * end a matrix or the data, or make the next line a respondent's name.
 */
#include <map>

#include "base/strings.h"
#include "dataset/number_lists.h"
#include "formats/dl/data_line.h"
#include "formats/dl/reading.h"
#include "platform/encoding.h"

// The layouts in which a line is a group or a respondent's answer: PARTITION, PILESORT, FREELIST and WORDLIST.

namespace kovalt {
namespace {

/// How often each member of a group is listed.
using Members = std::map<int, int>;

// Both orders of a pair and each member with itself are counted, so the result is symmetric and
// the diagonal fills too. For the group 1 2 2, cells (1,2) and (2,1) gain 2, (2,2) gains 4 and
// (1,1) gains 1. The counts are multiplied as floats, which keeps large ones from overflowing an
// int.
void count_pairs(tsmat& m, const Members& members) {
    for (const auto& [a, times_a] : members) {
        for (const auto& [b, times_b] : members) {
            if (m.inrange(a, b)) m(a, b) += static_cast<float>(times_a) * static_cast<float>(times_b);
        }
    }
    checkpoint();
}

// A node that no group lists has unknown ties rather than none, so its row and column become
// missing. Its diagonal cell is left alone.
void blank_out_unlisted(tsmat& m, const tbvec& listed) {
    for (int i = 1; i <= std::min(listed.n(), m.nr()); ++i) {
        for (int j = 1; j <= listed.n(); ++j) {
            if (i != j && !(listed[i] && listed[j])) m(i, j) = missing_as<float>;
        }
    }
}

/// Removes the marks from the end of the line, and says whether there were any.
bool strip_closing(std::string& line, char mark) {
    // The mark must be the very last character, so callers trim the white space off the end first.
    if (!line.ends_with(mark)) return false;
    line = Trim(TrimRightSet(line, {&mark, 1}));
    return true;
}

/// Beyond ASCII, all but the blocks of punctuation and symbols count as letters.
bool is_letter_or_digit(char32_t c) {
    if (c < 0x80) return std::isalnum(static_cast<int>(c)) != 0;
    // So é (U+00E9) counts as a letter, while a bullet (U+2022) does not.
    return c >= 0xC0 && (c < 0x2000 || c > 0x303F);
}

/// The line without the mark, such as "#", that may precede the name.
std::string respondent_name(std::string_view line) {
    const std::string first = left_chars(line, 1);
    const std::u32string characters = to_code_points(first);
    // Only one leading character goes, and it may take several bytes: "# Ann" gives "Ann" and "12"
    // stays "12". A lone "#" gives an empty name, which callers have to handle.
    if (!characters.empty() && !is_letter_or_digit(characters.front())) line.remove_prefix(first.size());
    return Trim(line);
}

// Sets a member to 1 instead of counting it, so an item repeated within a pile weighs no more than
// once, unlike in PARTITION. Positions outside 1 to n are dropped.
template <class Position>
Members members_of_pile(const std::string& line, int n, Position position_of) {
    Members members;
    PlainWords words(line);
    for (std::string_view word; !(word = words.word()).empty();) {
        if (const int item = position_of(word); item >= 1 && item <= n) members[item] = 1;
    }
    return members;
}

/// A label that the header lists for matrix k stays, unless it also says that they are embedded.
void name_matrix(DLReading& reading, const std::string& respondent) {
    if (respondent.empty()) return;
    tsmat& description = reading.data.description;
    // The list needs an entry for every matrix before it is indexed by k.
    if (description.mdvn.n() != description.nm()) description.mdvn.reallocsize(description.nm());
    std::string& label = description.mdvn[reading.k];
    if (label.empty() || reading.record.ell) label = reading.label(respondent);
}

// A word that occurs twice adds 1 twice. The rest of the line is given up as soon as add returns
// false.
void count_words(DLReading& reading, TieAccumulator& ties, int respondent, const std::string& line) {
    PlainWords words(line);
    for (std::string_view word; !(word = words.word()).empty();) {
        if (!ties.add(respondent, ties.column_of(reading.label(word)), 1, reading.k)) return;
    }
}

}  // namespace

void ReadDLPartition(DLReading& reading, tsmat& m) {
    if (reading.exhausted()) throw Error("ERROR:  Unexpected end of file.");
    tbvec listed(reading.older() ? m.nc() : m.calcn());
    for (bool last = false; !last && !reading.exhausted();) {
        std::string line = ReadContinuedLine(reading.text);
        // Most lines have no white space left at their ends, and a long one is not copied again.
        if (const std::string_view kept = trimmed_view(line); kept.size() != line.size()) line = std::string(kept);
        if (line.empty() || line.starts_with('"')) continue;
        last = is_one_of(line.back(), "#;|");
        line = TrimLeftSet(line, token_delimiters);
        // Such a line ends the groups of this matrix and may carry its name, which is kept only
        // when both row and matrix labels are embedded.
        if (line.starts_with('#')) {
            const std::string name = TrimLeftSet(line.substr(1), token_delimiters);
            if (!name.empty() && reading.record.erl && reading.record.ell)
                reading.data.description.mdvn[reading.k] = reading.label(name);
            break;
        }
        // Only the one closing mark is cut off. The line can be empty by now, since the delimiters
        // at its start were trimmed after the mark was looked up.
        if (last && !line.empty()) line.pop_back();
        Members members;
        for (const int node : ParseNumberList(line, 1, listed.n())) {
            if (node < 1 || node > listed.n()) continue;
            // Repeats are counted here, so a node listed twice doubles its pairs with the others.
            ++members[node];
            listed[node] = true;
        }
        count_pairs(m, members);
    }
    // This has to wait for the last group, because only then is it known which nodes were never
    // listed.
    blank_out_unlisted(m, listed);
}

void ReadDLPileSort(DLReading& reading, tsmat& m) {
    if (reading.exhausted()) throw Error(std::string(dl_data_problem));
    tsmat& description = reading.data.description;
    const bool labelled = ids_are_labels(reading.record, Dimension::rows);
    // Starting from the labels already known keeps an item at the same position from one
    // respondent's matrix to the next.
    LabelIndex items(description.rdvn.isempty() ? description.cdvn : description.rdvn);
    const auto position_of = [&](std::string_view word) {
        // A word that is no number becomes 0, which members_of_pile drops.
        return labelled ? items.appendifnew(std::string(reading.label(word))) : StrToIntDefault(word, 0);
    };

    // The first line is taken as the name, and the lines after it are piles until one ends in ";"
    // or the next starts with "#". With "#Ann", "1 2", "3 4;", "#Bob", the two piles go to Ann's
    // matrix, and "#Bob" is left for the next call.
    bool named = false, name_is_due = true;
    for (bool last = false; !last && !reading.exhausted();) {
        const std::int64_t start = reading.text.position();
        std::string line = ReadContinuedLine(reading.text);
        // Most lines have no white space left at their ends, and a long one is not copied again.
        if (const std::string_view kept = trimmed_view(line); kept.size() != line.size()) line = std::string(kept);
        if (line.starts_with('!') || line.starts_with(';')) break;
        if (line.starts_with('/')) continue;
        // "!" is stripped before ";" so that a pile ending in ";!" loses both.
        last = strip_closing(line, '!');
        if (!name_is_due && !line.starts_with('#')) {
            name_is_due = strip_closing(line, ';');
            count_pairs(m, members_of_pile(line, m.nr(), position_of));
        } else if (named) {
            // This line names the next respondent. Going back to the position noted before it was
            // read lets the next call find it again.
            reading.text.rewind();
            reading.text.skip(start);
            break;
        } else {
            if (reading.older()) name_matrix(reading, respondent_name(line));
            named = true;
            name_is_due = false;
        }
    }
    // The items stand on both sides of the matrix, so rows and columns get the same labels.
    if (labelled) description.rdvn = description.cdvn = items.values();
}

void read_mentions(DLReading& reading, TieAccumulator& ties) {
    const bool of_words = reading.record.format == DLFormat::wordlist;
    int respondent = 0, rank = 0;
    bool name_is_due = true;
    for (bool last = false; !last && !reading.exhausted();) {
        reading.poll();
        std::string line = TrimRightSet(reading.text.next_line().value_or(""), " \t,");
        if (line.starts_with('!')) return;
        if (line.starts_with(';')) name_is_due = true;
        // Lines starting with "/" are skipped for WORDLIST alone; in FREELIST they count as
        // answers.
        if (line.empty() || line.starts_with(';') || (of_words && line.starts_with('/'))) continue;
        last = strip_closing(line, '!');
        // The exchange clears the flag whether or not it was set, so the lines after a name are
        // read as answers. A "#" line starts a new respondent even if no ";" closed the one
        // before.
        if (std::exchange(name_is_due, false) || line.starts_with('#')) {
            const std::string name = respondent_name(line);
            // A respondent without a name is numbered after the rows known so far: with four of
            // them, it becomes R5.
            respondent = name.empty() ? ties.row_of("R" + std::to_string(ties.row_labels().n() + 1))
                                      : ties.row_of(reading.label(name));
            rank = 0;
            continue;
        }
        name_is_due = strip_closing(line, ';');
        if (of_words) {
            // Words are counted, while a free list stores the order of mention: the first item
            // gets 1, the second 2. The rank rises only if add accepts the tie, so a refused item
            // leaves no gap.
            count_words(reading, ties, respondent, line);
        } else if (ties.add(respondent, ties.column_of(reading.label(line)), rank + 1, reading.k)) {
            ++rank;
        }
    }
}

}  // namespace kovalt
