/*
 * Reads the list layouts, in which an ego is followed by its alters, and adds the ties of one
 * matrix per call. read_list chooses a routine by format and generation. The routines turn words
 * into indices, mostly through row and column, which look up labels or check numbers, and pass the
 * ties to the TieAccumulator. Those that work by lines get them from for_each_line or
 * for_each_ego, which also find where the matrix ends. The position in the text and the labels met
 * carry over to the next matrix; the ListReader does not.
 */
#include <fmt/format.h>

#include "formats/dl/data_line.h"
#include "formats/dl/reading.h"

namespace kovalt {
namespace {

/// Nothing for a word that is no number from 1 to n, if the user wants to read on.
std::optional<int> CheckDLItem(std::string_view word, int n) {
    // With n = 5, the word 5 passes, while 0, 6 and a word that is no number all lead to the
    // question.
    const std::optional<int> number = parse_integer(word);
    if (number && *number >= 1 && *number <= n) return number;
    ask_to_read_on(fmt::format("ERROR: Item [{}] is not a number between 1 and {}.", word, n));
    return std::nullopt;
}

// Made anew for each matrix. Its constants come from the record and the sizes, so the shape must
// be settled before one is constructed.
class ListReader {
public:
    ListReader(DLReading& reading, TieAccumulator& ties) : reading_(reading), ties_(ties) {}

    void ReadDLNodeList() {
        for_each_line(one_mode_ ? "!;" : "!", [&](std::string_view first, DataLine& line) {
            const std::optional<int> ego = row(first);
            // With one node set, the alters of an ego outside the rows are not even looked up, so
            // their labels are not met. With two, they still go through column.
            if (!ego || (one_mode_ && !is_row(*ego))) return;
            for (std::string_view word; !(word = line.word()).empty();) add(*ego, column(word), 1);
        });
    }

    void ReadDLEdgeList() {
        for_each_line(one_mode_ ? "!#;" : "!", [&](std::string_view first, DataLine& line) {
            // Looked up before the second word is known to exist, so a label that stands alone on
            // its line is met all the same.
            const std::optional<int> ego = row(first);
            const std::string_view second = line.word();
            if (second.empty() || (!ego && !one_mode_)) return;
            // Runs even if the ego was a bad number in one-mode data: the second id is still
            // checked, and the tie goes to row 0, which stands for no row.
            const int alter = column(second);
            add(ego.value_or(0), alter, line.value());
        });
    }

    /// Asks nothing, and lets either end of a tie be a number while the other is a label.
    void ReadDLNodeList1Checked() {
        const dlrecord& record = reading_.record;
        for_each_line("!", [&](std::string_view first, DataLine& line) {
            // A word that is no number becomes 0, so is_row drops its line without a message.
            const int ego = record.erl ? ties_.row_of(reading_.label(first)) : StrToIntDefault(first, 0);
            if (!is_row(ego)) return;
            while (const auto word = line.next()) {
                if (!word->empty())
                    add(ego, record.ecl ? ties_.column_of(reading_.label(*word)) : StrToIntDefault(*word, 0), 1);
            }
        });
    }

    /// A numbered node list whose bad ids are collected, not asked about.
    void ReportBadDLIds() {
        // Holds each bad number once, and 0 for all words that are no numbers. In a 5 by 5 matrix,
        // the line "2 7 x 7" leaves 7 and 0 here.
        ValueIndex<int> bad;
        const auto id = [&](std::string_view word, int n) {
            const int number = StrToIntDefault(word, 0);
            if (number >= 1 && number <= n) return number;
            bad.appendifnew(number);
            return 0;
        };
        for_each_line("!", [&](std::string_view first, DataLine& line) {
            const int ego = id(first, ties_.nr());
            // Alters behind a bad ego are not looked at, so bad ids among them are not reported.
            if (ego == 0) return;
            while (const auto word = line.next()) {
                if (!word->empty()) add(ego, id(*word, std::min(ties_.nr(), ties_.nc())), 1);
            }
        });
        std::vector<std::string>& messages = reading_.data.messages;
        if (bad.n() > 0) messages.emplace_back("ERROR: File contains the following bad IDs:");
        for (const int number : bad.values()) messages.push_back(std::to_string(number));
    }

    void ReadDLNodeList1B() {
        // The row count is tested first, so runs_out, which marks the data as ending early, is
        // asked only while a value is still due.
        for (int i = 0; i < ties_.nr() && !reading_.runs_out(); ++i) {
            // Each row is a count and that many alters, wherever the lines break: "2 4 5" at the
            // start gives the ties 1-4 and 1-5. A count of 0 or less leaves the row without ties.
            for (int left = ReadTextInteger(reading_.text); left > 0 && !reading_.runs_out(); --left) {
                add(i + 1, ReadTextInteger(reading_.text), 1);
            }
        }
    }

    // The ego stands on a line of its own, whose further words are ignored. The lines "3", "1 2",
    // "4" and "#" give the ties 3-1, 3-2 and 3-4.
    void ReadDLNodeList2B() {
        for_each_ego([&](int ego, PlainWords&) {
            while (!reading_.exhausted()) {
                reading_.poll();
                const std::string_view line = *reading_.text.next_line();
                if (line == "#" || line == "NEXT ROW") return;
                PlainWords words(line);
                for (std::string_view word; !(word = words.word()).empty();) add(ego, column(word), 1);
            }
        });
    }

    void ReadDLRankedList() {
        for_each_ego([&](int ego, PlainWords& words) {
            if (one_mode_ && !is_row(ego)) return;
            int rank = 1;
            for (std::string_view word; !(word = words.word()).empty();) {
                // An alter that is turned down uses up no rank: if the second of three is refused,
                // the third gets rank 2. This calls the accumulator directly, so ranks are not
                // mirrored.
                if (ties_.add(ego, column(word), rank, reading_.k)) ++rank;
            }
        });
    }

private:
    /// Calls read(first word, the others) up to a first word that begins with one of the closing marks.
    template <class Read>
    void for_each_line(std::string_view closing_marks, Read read) {
        const bool another_is_due = reading_.k < reading_.data.description.nm();
        while (const auto text = reading_.text.next_line()) {
            reading_.poll();
            DataLine line(*text);
            const std::optional<std::string_view> first = line.next();
            // A line that has characters but no word separates matrices, so it counts as an end
            // only if another matrix follows. An entirely empty line is passed over.
            if (!first && !text->empty() && another_is_due) return;
            if (!first || first->empty()) continue;
            // A quoted first word may begin with a closing mark and is still data. The closing
            // line itself has been consumed, so the next matrix starts behind it.
            if (!line.quoted() && is_one_of(first->front(), closing_marks)) return;
            read(*first, line);
        }
    }

    /// Calls read(ego, the other words of its line) up to a "!".
    template <class Read>
    void for_each_ego(Read read) {
        while (!reading_.exhausted()) {
            reading_.poll();
            PlainWords words(*reading_.text.next_line());
            const std::string_view first = words.word();
            if (first.starts_with('!')) return;
            if (first.empty()) continue;
            if (const std::optional<int> ego = row(first)) read(*ego, words);
        }
    }

    /// Nothing for a bad number; 0 for a label beyond the size, whose alters may still count as labels met.
    std::optional<int> row(std::string_view word) {
        return labelled_rows_ ? ties_.row_of(reading_.label(word)) : CheckDLItem(word, one_mode_ ? nodes_ : ties_.nr());
    }

    int column(std::string_view word) {
        return labelled_columns_ ? ties_.column_of(reading_.label(word))
                                 : CheckDLItem(word, one_mode_ ? nodes_ : ties_.nc()).value_or(0);
    }

    bool is_row(int i) const { return i >= 1 && i <= ties_.nr(); }

    /// Mirrored, a tie of a node to itself counts twice.
    void add(int ego, int alter, double value) {
        // The tie back is tried only if the tie itself was taken.
        if (ties_.add(ego, alter, value, reading_.k) && reading_.data.mirrors) ties_.add(alter, ego, value, reading_.k);
    }

    // Members are initialized in this order, and the constants below use both references, so these
    // must stay first.
    DLReading& reading_;
    TieAccumulator& ties_;
    const bool one_mode_ = has_one_node_set(reading_.record.format);
    const bool labelled_rows_ = ids_are_labels(reading_.record, Dimension::rows);
    const bool labelled_columns_ = ids_are_labels(reading_.record, Dimension::columns);
    // The highest id in one-mode data. With 4 rows and 6 columns it is 6 for the older generation
    // and 4 for the newer, so an id that passed the check may still lie beyond the rows; hence the
    // is_row tests.
    const int nodes_ = reading_.older() ? ties_.nc() : std::min(ties_.nr(), ties_.nc());
};

}  // namespace

void read_list(DLReading& reading, TieAccumulator& ties) {
    using enum DLFormat;
    const DLFormat format = reading.record.format;
    ListReader reader(reading, ties);
    // The newer generation asks nothing about a nodelist1. Both routines add the ties; they differ
    // in whether the rows are labels or numbers.
    if (format == nodelist1 && !reading.older()) {
        return ids_are_labels(reading.record, Dimension::rows) ? reader.ReadDLNodeList1Checked()
                                                               : reader.ReportBadDLIds();
    }
    switch (format) {
        case nodelist1:
        case nodelist2: return reader.ReadDLNodeList();
        case nodelist1b: return reader.ReadDLNodeList1B();
        case nodelist2b: return reader.ReadDLNodeList2B();
        case rankedlist1:
        case rankedlist2: return reader.ReadDLRankedList();
        default: return reader.ReadDLEdgeList();
    }
}

}  // namespace kovalt
