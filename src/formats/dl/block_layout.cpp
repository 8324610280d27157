/*
 * Fills a matrix from the statements of a DL file in block layout, up to a "!" or the end of the
 * text. A statement selects rows, columns or diagonals on lines of their own and closes with a
 * value or a density. BlockReader reads one statement, fills its block, then its diagonals, and
 * goes on to the next. Later writes replace earlier ones, so a diagonal wins over the block of its
 * own statement.
 */
#include <fmt/format.h>

#include "base/parser.h"
#include "base/random.h"
#include "base/strings.h"
#include "dataset/number_lists.h"
#include "formats/dl/reading.h"
#include "platform/user.h"

namespace kovalt {
namespace {

constexpr int lines_of_statement = 3;
/// These boxes have no Cancel, so a file that is not in this layout at all must not raise them without end.
constexpr int most_complaints = 100;

struct BlockStatement {
    tivec rows;
    tivec columns;
    tivec offsets;
    /// The number is the probability of a 1.
    bool random = false;
};

/// The listed numbers within low..high, each once.
tivec distinct_within(const tivec& list, int low, int high) {
    // Numbers are kept once so that a cell named twice in a statement does not draw a second
    // random number.
    ValueIndex<int> distinct;
    for (const int number : list) {
        if (number >= low && number <= high) distinct.appendifnew(number);
    }
    return distinct.values();
}

class BlockReader {
public:
    BlockReader(DLReading& reading, tsmat& m) : reading_(reading), m_(m) {}

    void read() {
        while (!reading_.exhausted()) {
            const std::optional<BlockStatement> statement = ReadDLBlockStatement();
            if (!statement) return;
            fill_block(*statement);
            fill_diagonals(statement->offsets);
            checkpoint();
        }
    }

private:
    /// Nothing at the "!" that ends the matrix.
    std::optional<BlockStatement> ReadDLBlockStatement() {
        BlockStatement statement;
        for (int count = 1; count <= lines_of_statement; ++count) {
            // At the end of the text this is an empty line, which closes the statement just as a
            // blank line does.
            parser line = parser::over(reading_.text.next_line().value_or(""));
            const std::string word = line.nexttoken();
            if (word == "!") return std::nullopt;
            if (word.empty()) return statement;
            // In the newer generation a word in D is a density unless it starts with "DI", which
            // selects diagonals. The older one has no densities, so there this is false.
            statement.random = !reading_.older() && word.starts_with('D') && !word.starts_with("DI");
            if (statement.random || word.starts_with('V')) {
                read_number(line);
                return statement;
            }
            select(statement, word, line.getbuffer());
        }
        complain("ERROR:  Missing VALUE statement.");
        return statement;
    }

    void select(BlockStatement& statement, const std::string& word, const std::string& list) {
        if (word.starts_with('C')) {
            // The tests look at first letters, so their order matters. "DEN" can only arrive here
            // in the older generation, where it falls through to the complaint.
            statement.columns = ParseNumberList(list, 1, m_.nc());
        } else if (word.starts_with('R')) {
            statement.rows = ParseNumberList(list, 1, m_.nr());
        } else if (word.starts_with('D') && !word.starts_with("DEN")) {
            statement.offsets = ParseNumberList(list, 1 - m_.nc(), m_.nc() - 1);
        } else if (word.starts_with('N') && !reading_.older()) {
            statement.rows = statement.columns = ParseNumberList(list, 1, m_.nc());
        } else {
            complain(fmt::format("ERROR: Unexpected characters ({}) in file.", word));
        }
    }

    void read_number(parser& line) {
        const std::string word = line.nexttoken();
        const std::optional<double> number = parse_real_or_missing(word);
        if (!number) throw Error("Not a valid floating point value: " + word);
        // Whatever counts as missing is stored as the one value `missing`.
        number_ = is_missing(*number) ? missing : *number;
    }

    void complain(const std::string& complaint) {
        // The first 100 complaints are shown and reading goes on; the 101st is thrown and ends the
        // import.
        if (++complaints_ > most_complaints) throw Error(complaint);
        ErrorMessage(complaint);
    }

    void fill_block(const BlockStatement& statement) {
        // Without rows and columns there is no block, and a statement of diagonals alone must not
        // fill the whole matrix. If just one of the two is empty, it stands for all: rows 2
        // without columns fills row 2 from end to end.
        if (statement.rows.isempty() && statement.columns.isempty()) return;
        const auto chosen = [](const tivec& list, int n) {
            return list.isempty() ? one2n(n) : distinct_within(list, 1, n);
        };
        const tivec columns = chosen(statement.columns, m_.nc());
        for (const int i : chosen(statement.rows, m_.nr())) {
            // Each cell of a density block makes its own draw: at 0.3 it becomes 1 if the draw is
            // at most 0.3, else 0.
            for (const int j : columns)
                m_(i, j) = to_cell<float>(statement.random ? reading_.generator.real() <= number_ : number_);
        }
    }

    void fill_diagonals(const tivec& offsets) {
        // Offset d names the cells (i, i + d), with 0 the main diagonal. In a 4 by 4 matrix, 1
        // gives (1, 2), (2, 3), (3, 4) and -2 gives (3, 1), (4, 2).
        for (const int d : distinct_within(offsets, 1 - m_.nc(), m_.nc() - 1)) {
            const int last = std::min({m_.nr(), m_.nc(), m_.nc() - d});
            for (int i = std::max(1, 1 - d); i <= last; ++i) m_(i, i + d) = to_cell<float>(number_);
        }
    }

    DLReading& reading_;
    tsmat& m_;
    /// That of the last VALUE or DENSITY line; it serves a statement without one.
    double number_ = 0;
    int complaints_ = 0;
};

}  // namespace

void ReadDLBlockMatrix(DLReading& reading, tsmat& m) { BlockReader(reading, m).read(); }

}  // namespace kovalt
