/*
 * Reads the layouts whose lines spread over several matrices, so one call covers them all and the
 * matrix number comes from the line instead of the reading. StackReader::read picks the routine
 * for the format. Words become indices through row, column and relation, and the ties go to the
 * accumulator together with their matrix. Labels of matrices gather in relations_ and are copied
 * to the description at the end.
 */
#include <map>

#include "formats/dl/data_line.h"
#include "formats/dl/reading.h"

namespace kovalt {
namespace {

class StackReader {
public:
    StackReader(DLReading& reading, TieAccumulator& ties) : reading_(reading), record_(reading.record), ties_(ties) {}

    void read() {
        if (record_.format == DLFormat::edgelist3) {
            ReadDLEdgeList3();
        } else if (record_.format == DLFormat::quila) {
            ReadDLQuila();
        } else {
            ReadDLEdgeArray();
        }
        // Done last, because relation may append labels until the final line.
        if (record_.ell) reading_.data.description.mdvn = relations_.values();
    }

private:
    void ReadDLEdgeList3() {
        for_each_pair([&](const std::string& first, const std::string& second, DataLine& line) {
            const std::string_view third = line.word();
            if (third.empty()) return;
            // The row and column are looked up before the matrix is tested, so their labels are
            // met even if the tie is dropped.
            const int i = row(first), j = column(second), k = relation(third);
            if (k != 0) ties_.add(i, j, line.value(), k);
        });
    }

    void ReadDLEdgeArray() {
        // The first line that is not blank names the matrices. It replaces the labels that
        // relations_ started with.
        if (record_.ell) {
            tstrvec labels(nm_);
            DataLine heading = next_line();
            for (std::string& label : labels) label = reading_.label(heading.word());
            relations_ = LabelIndex(labels);
        }
        // A short line makes the pair's further cells missing. Only those that were given a value need telling.
        std::map<std::pair<int, int>, int> values_given;
        for_each_pair([&](const std::string& first, const std::string& second, DataLine& line) {
            const int i = row(first), j = column(second);
            int count = 0;
            // The count is tested before the next word is taken, so words beyond the last matrix
            // are ignored. A word that is no number still uses up its place, as missing.
            for (std::optional<std::string_view> word; count < nm_ && (word = line.next());) {
                ties_.add(i, j, StrToFloatOrMissing(*word), ++count);
            }
            // If a pair first has three values and later only one, earlier is 3 and count is 1, so
            // matrices 2 and 3 become missing for it.
            const int earlier = std::exchange(values_given[{i, j}], count);
            for (int k = count + 1; k <= earlier; ++k) ties_.add(i, j, missing, k);
        });
    }

    void ReadDLQuila() {
        tivec columns;
        // The heading tells which column each place of the later lines belongs to; without it,
        // places are column numbers.
        if (record_.ecl) {
            DataLine heading = next_line();
            for (std::string_view word; columns.n() < ties_.nc() && !(word = heading.word()).empty();) {
                columns.append(column(word));
            }
        }
        // Blank lines do not count towards the rows, as exhausted skips them.
        for (int lines = 0; lines < ties_.nr() && !reading_.exhausted(); ++lines) {
            DataLine line = next_line();
            const int i = row(line.word());
            const int places = record_.ecl ? columns.n() : ties_.nc();
            std::optional<std::string_view> word;
            for (int place = 1; place <= places && (word = line.next()); ++place) {
                // The word names a matrix, not a value: a 2 in the third place of row 1 puts 1
                // into cell (1, 3) of matrix 2, if there is no heading and matrices are numbered.
                if (const int k = relation(*word)) ties_.add(i, record_.ecl ? columns[place] : place, 1, k);
            }
        }
    }

    /// The next one that is not blank.
    DataLine next_line() {
        reading_.poll();
        // At the end of the text this gives a line without words, so callers need not test for a
        // missing heading.
        return DataLine(reading_.exhausted() ? "" : *reading_.text.next_line());
    }

    /// Calls read(first word, second word, the others) for the lines that have both, up to a "!".
    template <class Read>
    void for_each_pair(Read read) {
        while (!reading_.exhausted()) {
            DataLine line = next_line();
            // The first word is held while the second is read: a label as it is kept.
            const std::string first(record_.erl ? reading_.label(line.word()) : line.word());
            const std::string second(record_.ecl ? reading_.label(line.word()) : line.word());
            // Nothing has been looked up in ties_ yet, so a closing line, or one with a single
            // word, adds no label there.
            if (first.starts_with('!')) return;
            if (!first.empty() && !second.empty()) read(first, second, line);
        }
    }

    int row(std::string_view word) {
        // An empty word gives 0 instead of being entered as a label.
        return record_.erl && !word.empty() ? ties_.row_of(reading_.label(word)) : StrToIntDefault(word, 0);
    }
    int column(std::string_view word) {
        return record_.ecl ? ties_.column_of(reading_.label(word)) : StrToIntDefault(word, 0);
    }

    /// 0 for none of the matrices.
    int relation(std::string_view word) {
        const int k = record_.ell && !word.empty() ? relations_.appendifnew(std::string(reading_.label(word)))
                                                   : StrToIntDefault(word, 0);
        // With three matrices, a fourth new label is still appended, but gives 0, so its ties are
        // dropped.
        return k >= 1 && k <= nm_ ? k : 0;
    }

    // The members below are initialized from this one and must stay behind it.
    DLReading& reading_;
    const dlrecord& record_;
    TieAccumulator& ties_;
    const int nm_ = reading_.data.description.nm();
    LabelIndex relations_{reading_.data.description.mdvn};
};

}  // namespace

void read_stack(DLReading& reading, TieAccumulator& ties) { StackReader(reading, ties).read(); }

}  // namespace kovalt
