/*
 * Fills one matrix from values whose cells follow from their order in the text: full matrices,
 * halves and questionnaires. ValueReader::read picks the routine for the format. A questionnaire's
 * routine seeds the shared generator from the text and draws the permutations again, which tell
 * the cell each answer belongs to. The number and order of these draws must not change, or later
 * answers land in the wrong cells. The text position and the generator's state carry on to the
 * next matrix.
 */
#include <fmt/format.h>

#include "base/number_text.h"
#include "base/random.h"
#include "base/strings.h"
#include "formats/dl/reading.h"
#include "numeric/random/permutations.h"

namespace kovalt {
namespace {

enum class Mirrored { no, yes };
enum class SeedWidth { bits16, bits32 };

struct Cell {
    int row;
    int column;
};

// A letter or a question mark takes the turn of its triad though it chooses no item. Spaces, line
// ends and other marks are passed over.
bool is_answer(char c) { return is_digit(c) || c == '?' || (upper_case(c) >= 'A' && upper_case(c) <= 'Z'); }

/// Reads one matrix. Where the text ends early, the remaining cells and labels stay as they were.
class ValueReader {
public:
    ValueReader(DLReading& reading, tsmat& m)
        : reading_(reading), text_(reading.text), record_(reading.record), m_(m), generator_(reading.generator) {}

    void read() {
        using enum DLFormat;
        switch (record_.format) {
            case lowerhalf: return ReadDLLowerHalf();
            case upperhalf: return ReadDLUpperHalf();
            case qvector: return ReadDLQVector();
            case q1lh:
            case q1fm: return ReadDLQ1();
            case q2: return ReadDLQ2();
            case qpr2: return ReadDLQPR2();
            case pairedcomparison: return ReadDLPairedComparison();
            case qpr1fm:
            case qpr1lh: return ReadDLQPR1();
            case triads: return ReadDLTriads();
            default: return ReadDLFullMatrix(one2n(m_.nr()), in_order_);
        }
    }

private:
    // rows and columns map places in the file to the matrix: if rows is 3 1 2, the first row of
    // the file goes to row 3.
    void ReadDLFullMatrix(const tivec& rows, const tivec& columns) {
        read_column_labels(columns, 1, m_.nc());
        for (int i = 1; i <= m_.nr(); ++i) {
            // A questionnaire may pass an order as long as the columns for its rows too. With 4
            // rows and 3 columns, the fourth row is refused before rows[4] is read.
            if (i > rows.n()) refuse_oblong();
            read_row_label(rows[i]);
            read_row(i, rows[i], columns, 1, m_.nc(), Mirrored::no);
        }
    }

    // For 4 nodes without a diagonal, the file labels columns 1 to 3 and has rows 2 to 4; row 2
    // gives one value and row 4 gives three.
    void ReadDLLowerHalf() {
        read_column_labels(in_order_, 1, m_.nc() - absent_);
        for (int i = 1 + absent_; i <= m_.nr(); ++i) {
            if (i > m_.nc()) refuse_oblong();
            read_row_label(i);
            read_row(i, i, in_order_, 1, i, Mirrored::yes);
        }
    }

    // For 4 nodes without a diagonal, the file labels columns 2 to 4 and has rows 1 to 3; row 1
    // gives three values and row 3 gives one.
    void ReadDLUpperHalf() {
        read_column_labels(in_order_, 1 + absent_, m_.nc());
        for (int i = 1; i <= m_.nr() - absent_; ++i) {
            read_row_label(i);
            read_row(i, i, in_order_, i, m_.nc(), Mirrored::yes);
        }
    }

    void ReadDLQVector() {
        read_column_labels(in_order_, 1, m_.nc());
        for (int i = 1; i <= m_.nr(); ++i) {
            read_row_label(i);
            // Each row has a seed of its own, behind its label, so each has its own order of
            // columns.
            if (!read_seed()) return;
            read_row(i, i, presentation_order(m_.nc()), 1, m_.nc(), Mirrored::no);
        }
    }

    void ReadDLQ1() {
        if (!read_seed()) return;
        // Drawn once and used for both dimensions; a second draw would give the columns another
        // order than the rows.
        const tivec order = presentation_order(m_.nc());
        ReadDLFullMatrix(order, order);
    }

    void ReadDLQ2() {
        if (!read_seed()) return;
        // The rows are drawn in a statement of their own because they must come before the
        // columns.
        const tivec rows = presentation_order(m_.nr());
        ReadDLFullMatrix(rows, presentation_order(m_.nc()));
    }

    void ReadDLQPR2() {
        if (!read_seed()) return;
        for (const int number : presentation_order(m_.nr() * m_.nc())) {
            if (reading_.runs_out()) return;
            // The permutation counts from 1, the cells from 0.
            m_.cells()[number - 1] = read_value();
        }
    }

    void ReadDLPairedComparison() {
        const std::vector<Cell> pairs = lower_cells(Diagonal::excluded);
        read_column_labels(in_order_, 1, m_.nc());
        if (!read_seed()) return;
        for (const int number : presentation_order(static_cast<int>(pairs.size()))) {
            if (reading_.runs_out()) return;
            const auto [a, b] = pairs[number - 1];
            const int choice = ReadTextInteger(text_);
            // Drawn even if the choice is neither 1 nor 2, so that the generator stays in step for
            // the next pair.
            const tivec sides = presentation_order(2);
            // For the pair (3, 1) with sides 2 1, choice 1 sets cell (1, 3) and choice 2 sets cell
            // (3, 1). The other cell stays as it was.
            if (choice == 1 || choice == 2) (sides[choice] == 1 ? m_(a, b) : m_(b, a)) = 1;
        }
    }

    void ReadDLQPR1() {
        const bool half = record_.format == DLFormat::qpr1lh;
        const Diagonal diagonal = diagonal_if(record_.diagonal);
        const std::vector<Cell> pairs = half ? lower_cells(diagonal) : square_cells(diagonal);
        if (!read_seed()) return;
        const bool shuffled = !generator_.unseeded();
        for (const int number : presentation_order(static_cast<int>(pairs.size()))) {
            if (reading_.runs_out()) return;
            auto [i, j] = pairs[number - 1];
            // One draw per pair decides whether it was asked the other way round. Testing shuffled
            // first leaves an unseeded generator untouched.
            if (shuffled && generator_.real() < 0.5) std::swap(i, j);
            m_(i, j) = read_value();
            // Both cells get the value, so the swap makes no difference here, but its draw still
            // moves the generator on.
            if (half) m_(j, i) = m_(i, j);
        }
    }

    void ReadDLTriads() {
        for (int i = 1; i <= m_.nr(); ++i) {
            read_row_label(i);
            if (!read_seed(SeedWidth::bits32)) return;
            for (const int triad : presentation_order(m_.nc())) {
                // Drawn before the answer is read and needed for each triad, whatever the answer
                // is.
                const tivec items = presentation_order(3);
                const std::optional<char> answer = read_answer();
                if (!answer) return;
                // The answer is the place of the chosen item: with items 3 1 2, the answer 2
                // stores 1. Other answers store 0.
                m_(i, triad) = static_cast<float>(*answer >= '1' && *answer <= '3' ? items[*answer - '0'] : 0);
            }
        }
    }

    /// Row by row from the second, so never the cell (1, 1).
    std::vector<Cell> lower_cells(Diagonal diagonal) const {
        std::vector<Cell> cells;
        // The columns bound the rows as well; settle_shape has seen to it that there are at least
        // as many rows. For 3 nodes without the diagonal, the cells are (2, 1), (3, 1) and (3, 2).
        for (int i = 2; i <= m_.nc(); ++i) {
            for (int j = 1; j <= (diagonal == Diagonal::included ? i : i - 1); ++j) cells.push_back({i, j});
        }
        return cells;
    }

    std::vector<Cell> square_cells(Diagonal diagonal) const {
        std::vector<Cell> cells;
        for (int i = 1; i <= m_.nc(); ++i) {
            for (int j = 1; j <= m_.nc(); ++j) {
                if (i != j || diagonal == Diagonal::included) cells.push_back({i, j});
            }
        }
        return cells;
    }

    float read_value() {
        const double x = ReadTextReal(text_);
        // Whatever counts as missing becomes the one value missing before it is narrowed.
        return to_cell<float>(is_missing(x) ? missing : x);
    }

    /// One character; nothing at the end of the text.
    std::optional<char> read_answer() {
        while (!reading_.runs_out()) {
            // There is a character to look at, because runs_out has just skipped white space and
            // found more text.
            const char c = text_.rest().front();
            text_.skip(1);
            if (is_answer(c)) return c;
        }
        return std::nullopt;
    }

    /// The order in which a questionnaire presented n things, continuing the generator.
    tivec presentation_order(int n) {
        tivec order(n);
        random_permutation(order, generator_);
        return order;
    }

    /// Starts the generator as the questionnaire's was. False at the end of the text.
    bool read_seed(SeedWidth width = SeedWidth::bits16) {
        if (reading_.runs_out()) return false;
        const std::string_view word = ReadTextWord(text_);
        const std::optional<std::int64_t> seed = parse_int64(word);
        if (!seed) throw Error(fmt::format("ERROR: The seed [{}] is not a whole number.", left_chars(word, 255)));
        // At 16 bits the seed wraps and keeps its sign when widened: 40000 becomes -25536 and then
        // 4294941760. At 32 bits it stays 40000.
        generator_.seed(
            static_cast<std::uint32_t>(width == SeedWidth::bits16 ? static_cast<std::int16_t>(*seed) : *seed));
        return true;
    }

    void read_label(Dimension d, int position) {
        // The flag is tested first, so a file without labels is not marked as ending early for
        // lack of them.
        if (!record_.embeds(d) || reading_.runs_out()) return;
        if (position > m_.size(d)) refuse_oblong();
        tstrvec& labels = reading_.data.description.labels(d);
        // The list belongs to the description, not to one matrix, so labels in a later matrix
        // overwrite the earlier ones.
        if (labels.n() != m_.size(d)) labels.reallocsize(m_.size(d));
        labels[position] = reading_.read_label();
    }

    void read_row_label(int row) { read_label(Dimension::rows, row); }

    void read_column_labels(const tivec& columns, int first, int last) {
        // Labels stand in the order of the file, so the first one may belong to another column
        // than the first.
        for (int j = first; j <= last; ++j) read_label(Dimension::columns, columns[j]);
    }

    /// Places first..last of the i-th row of the file, which is `row` of the matrix.
    void read_row(int i, int row, const tivec& columns, int first, int last, Mirrored mirrored) {
        for (int j = first; j <= last; ++j) {
            // Tested before any reading, as a missing diagonal has no value in the file. It
            // compares places in the file, not matrix indices.
            if (j == i && !record_.diagonal) continue;
            if (reading_.runs_out()) return;
            const float x = read_value();
            put(row, columns[j], x);
            if (mirrored == Mirrored::yes) put(columns[j], row, x);
        }
    }

    void put(int i, int j, float x) {
        // A mirrored half puts values on both sides of the diagonal, so an oblong matrix may lack
        // one of the two cells.
        if (!m_.inrange(i, j)) refuse_oblong();
        m_(i, j) = x;
    }

    [[noreturn]] void refuse_oblong() const {
        throw Error(fmt::format("ERROR: The {} format needs as many rows as columns.", DLFormatName(record_.format)));
    }

    DLReading& reading_;
    TextReader& text_;
    const dlrecord& record_;
    tsmat& m_;
    SystemGenerator& generator_;
    // Place j is column j, which lets unshuffled layouts use the same routines as shuffled ones.
    const tivec in_order_ = one2n(m_.nc());
    /// Without its diagonal, a half matrix lacks one row and one column.
    const int absent_ = record_.diagonal ? 0 : 1;
};

}  // namespace

void read_values(DLReading& reading, tsmat& m) { ValueReader(reading, m).read(); }

}  // namespace kovalt
