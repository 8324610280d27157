/*
 * Merges rows, columns or both of every matrix in a dataset into blocks, and combines the cells
 * that fall together by sum, average, maximum or minimum. Each accepted instruction line opens one
 * block and assigns the listed positions to it; the positions left over then get blocks of their
 * own. The finished row and column blocks size the output, label it and route each input cell to
 * its output cell. They are built once and serve all matrices, so the instructions must be read
 * and closed before the first matrix is processed.
 */
#include <fmt/format.h>

#include "base/keywords.h"
#include "base/parser.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/number_lists.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "transform/normalize/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Numbered from 1 to agree with the positions in aggregate_keywords, where an index of 0 stands
// for no match.
enum class Aggregate { average = 1, sum, maximum, minimum };

constexpr std::string_view aggregate_keywords[] = {"a|me", "s|t", "ma", "mi"};
// run() tests these by position: 1 is rows, 2 columns, 3 nodes and 4 matrices, so their order must
// not change.
constexpr std::string_view dimension_keywords[] = {"r", "c", "b|n", "m|l"};
constexpr std::string_view dimension_names[] = {"Rows", "Columns", "Nodes", "Matrices"};

/// The block of each row or column, 0 until it is given one.
struct Blocks {
    tivec of;
    int count = 0;

    explicit Blocks(int n) : of(n) {}

    /// The rows or columns not named get blocks of their own, in order.
    void close() {
        // Numbering goes on from the blocks already opened: with 5 rows and rows 1 and 3 in block
        // 1, rows 2, 4 and 5 become blocks 2, 3 and 4.
        for (int& block : of) {
            if (block == 0) block = ++count;
        }
    }
    /// Whether every block is the position it came from.
    bool unmoved() const {
        for (int i = 1; i <= of.n(); ++i) {
            if (of[i] != i) return false;
        }
        // More blocks than positions means that some block has no members, so the labels cannot be
        // carried over.
        return count == of.n();
    }
    /// A block's label: its one member's, else "B" and its number. Kept as they were if nothing moved.
    tstrvec labels(const tstrvec& input, char prefix) const {
        if (unmoved()) return input;
        std::vector<int> size(count + 1, 0), member(count + 1, 0);
        for (int i = 1; i <= of.n(); ++i) {
            ++size[of[i]];
            // The last member overwrites earlier ones; it is read only for blocks of size 1, where
            // it is the sole one.
            member[of[i]] = i;
        }
        tstrvec result;
        for (int b = 1; b <= count; ++b) {
            const int i = member[b];
            // Without input labels, collapsing rows 1, 3 and 4 of 4 gives B1 and, for row 2, R2.
            result.append(size[b] == 1 ? (input.isempty() ? fmt::format("{}{}", prefix, i) : input.labelget(i))
                                       : fmt::format("B{}", b));
        }
        return result;
    }
};

class TCollapseDlg final : public ui::Dialog {
public:
    TCollapseDlg() : Dialog("Collapse", 2010) {
        InputFn.echoes("Input dataset: ");
        Output.notes_saved("Collapsed data saved as dataset ");
        add(InputFn, Output, AggMethod, Diagonal, Input,

            ui::note(
                "In the space above, please indicate which rows and/or columns to collapse\n"
                "together. E.g. to collapse rows 1,3 and 4 into a single row, type: ROWS 1 3 4\n"
                "To collapse columns 1 and 2 and, separately, columns 3 4 and 5 type:\nCOLS 1 2\nCOLS 3 TO 5\n"
                "To simultaneously collapse rows and columns use the keywords NODES:\nNODES 1 to 3\nNODES 4 to 6"));
        propose(InputFn, Output);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    int method_index() const { return FindKeywordIndex(AggMethod.text(), aggregate_keywords); }

    void validate() override {
        if (method_index() == 0) throw Error("ERROR: " + AggMethod.text() + " is no aggregating operation.");
    }

    void run() override {
        const auto method = static_cast<Aggregate>(method_index());
        bool diagonal = Diagonal.settle(ui::AnswerShown::as_item);
        logfile log("Collapse", {});
        auto input = open_dataset(InputFn.text());
        // A matrix that is not square has no diagonal to leave out, so the answer is overruled
        // before it is logged.
        if (input.nr() != input.nc()) diagonal = true;
        log.putstr("Diagonal valid?", diagonal);
        ui::echo(log, InputFn);
        log.lf();

        Blocks rows(input.nr()), columns(input.nc());
        std::vector<std::string> accepted;
        for (const std::string& line : Input.lines()) {
            parser words(line);
            const std::string first = words.nexttoken();
            // Lines whose first word holds an asterisk are passed over, as are those that start
            // with no known keyword.
            if (first.find('*') != std::string::npos) continue;
            const int dimension = FindKeywordIndex(first, dimension_keywords);
            if (dimension == 0) continue;
            if (dimension == 4)
                throw Error("ERROR: Matrices cannot be collapsed; only rows, columns and nodes can: " + line);
            const std::string rest = Trim(words.rest());
            const int size = dimension == 1 ? input.nr() : input.nc();
            const std::string_view plural = dimension == 1 ? "rows" : dimension == 2 ? "columns" : "nodes";
            const tivec listed = ParseNumberList(rest, 1, size);
            for (const int position : listed) {
                // A node must exist as a row and as a column: with 3 rows and 5 columns, node 4 is
                // refused and the message speaks of 3 nodes.
                if (position < 1 || position > size || (dimension == 3 && position > input.nr()))
                    throw Error(fmt::format("ERROR: The list of {0} names {1}, but there are {2} {0}.", plural,
                                            position, dimension == 3 ? std::min(size, input.nr()) : size));
            }
            // One line opens one block, for nodes on both sides at once. A position listed again
            // by a later line moves to that line's block.
            if (dimension != 2) ++rows.count;
            if (dimension != 1) ++columns.count;
            for (const int position : listed) {
                if (dimension != 2) rows.of[position] = rows.count;
                if (dimension != 1) columns.of[position] = columns.count;
            }
            accepted.push_back(fmt::format("{} {}", dimension_names[dimension - 1], rest));
        }
        rows.close();
        columns.close();

        log.println("Collapsing instructions:");
        log.lf();
        for (const std::string& line : accepted) log.println("{}", line);
        log.lf();
        for (const auto& [heading, blocks] : {std::pair{"  ROW ", &rows}, std::pair{"COLUMN", &columns}}) {
            log.println("{}  BLOCK", heading);
            log.println("====== ======");
            for (int i = 1; i <= blocks->of.n(); ++i) log.println("{:>6} {:>6}", i, blocks->of[i]);
            log.lf();
        }

        tsmat output(rows.count, columns.count);
        output.rdvn = rows.labels(input.rdvn, 'R');
        output.cdvn = columns.labels(input.cdvn, 'C');
        output.mdvn = input.mdvn;
        timat counts(rows.count, columns.count);
        DatasetWriter writer(Output.text());
        for (const int k : input.matrices()) {
            checkpoint();
            const bool extremes = method == Aggregate::maximum || method == Aggregate::minimum;
            // Missing marks an extreme with no value yet, so the first valid cell replaces it and
            // a block without any stays missing. Sums start from 0.
            for (float& cell : output.cells()) cell = extremes ? missing : 0;
            for (int& count : counts.cells()) count = 0;
            for (int r = 1; r <= input.nr(); ++r) {
                for (int c = 1; c <= input.nc(); ++c) {
                    const float x = input(r, c);
                    // The diagonal skipped is the input's, not the output's: with it left out,
                    // merging nodes 1 and 2 where x(1, 2) = 3 and x(2, 1) = 5 gives a sum of 8.
                    if (is_missing(x) || (r == c && !diagonal)) continue;
                    float& cell = output(rows.of[r], columns.of[c]);
                    switch (method) {
                        case Aggregate::maximum:
                            if (is_missing(cell) || x > cell) cell = x;
                            break;
                        case Aggregate::minimum:
                            if (is_missing(cell) || x < cell) cell = x;
                            break;
                        // Sums and averages share this branch; the counts matter only for the
                        // average.
                        default: cell += x; ++counts(rows.of[r], columns.of[c]);
                    }
                }
            }
            if (method == Aggregate::average) {
                for (int i = 1; i <= output.nr(); ++i) {
                    for (int j = 1; j <= output.nc(); ++j) {
                        if (counts(i, j) > 0) output(i, j) /= static_cast<float>(counts(i, j));
                    }
                }
            }
            writer.append(output);
            if (input.nm() > 1) {
                log.lf();
                log.println("Matrix {}", input.mdvn.isempty() ? std::to_string(k) : input.mdvn.labelget(k));
            }
            display(log, output);
        }
        writer.finish(output);
        log.lf();
        Output.saved(log);

        settings.LastDataset = Output.text();
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Collapse"};
    ui::EditableComboBox AggMethod{
        "AggMethod", "Aggregating operation:", {"Sum", "Average", "Maximum", "Minimum"}, "Sum"};
    ui::YesNoCombo Diagonal{"Diagonal", "(For square mats.)  Include diagonal values?", "No", ui::FirstItem::no};
    ui::Memo Input{"Input", "Enter instructions for collapsing:"};
};

}  // namespace

void RunCollapse() { ui::show<TCollapseDlg>(); }

}  // namespace kovalt
