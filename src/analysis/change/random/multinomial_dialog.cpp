/*
 * Asks for the size, number and probabilities of multinomial random graphs, in which a fixed total
 * of cases is spread over the cells. Whatever kind of probabilities is chosen, `probabilities`
 * turns it into a full n x n matrix that is 0 where no case may fall. MultinomialCells is built
 * from that matrix once and then draws every graph. The checks at the start of `run` protect the
 * divisions made later, so they must stay ahead of them.
 */
#include "analysis/change/random/commands.h"
#include "analysis/change/random/generator_dialog.h"
#include "analysis/change/random/multinomial.h"
#include "analysis/change/random/probability_fit.h"
#include "analysis/change/random/probability_sources.h"
#include "base/strings.h"
#include "dataset/older_matrix.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// What the probabilities are given for, in the order of kind_names.
enum class Kind { matrix, row, column, row_column, cell };
// The order must match Kind, since `activate` casts a Kind to the index of its name.
const ui::Texts kind_names{"Matrix", "Row", "Column", "Row*Column", "Cell"};

// Beyond this size a graph goes to the dataset but is not shown in the log.
constexpr int most_nodes_printed = 50;

// Copies the cells into doubles, the form in which the marginals are handed to the fitting.
std::vector<double> entries(const tsmat& column) { return {column.cells().begin(), column.cells().end()}; }

class TRandomMDlg final : public ui::Dialog {
public:
    TRandomMDlg() : Dialog("Random Multinomial", 1040) {
        add(NoNodes.hint("Enter size of graph to be created."),
            NoGraphs.hint("Enter no. of random matrices/relations to create."),
            NoTrials.hint("If more than 1, a valued graph consisting of frequencies will be generated."), SelfLoops,
            RandSeed.hint("Enter any number between 1 and 32000."), OutputFn.button("SpeedButton1"), WhatProbs);
        add(ui::row(column(RowProbFn.button("SpeedButton3"), RowCol1, WhichRowCol1),
                    column(ColProbFn.button("SpeedButton4"), RowCol2, WhichRowCol2)),
            CellFn.button("SpeedButton2"));
        OutputFn.notes_saved("Multinomial random graph saved as dataset ");
        WhatProbs.on_change([this] { enable_groups_of(WhatProbs.text()); });
        ask_again_after_error();
    }

private:
    void activate() override {
        SelfLoops.set_text(BoolToYesNo(SelfLoops.yes()));
        // A total of 0 is replaced by one case per admissible cell: 10 nodes give 90 without
        // self-loops and 100 with them. Text that is not a number reads as -1 and is therefore
        // left alone. The 64-bit n keeps the product from overflowing.
        if (NoTrials.integer_or(-1) == 0 && NoNodes.try_integer()) {
            const std::int64_t n = NoNodes.integer();
            NoTrials.set_integer(SelfLoops.yes() ? n * n : n * (n - 1));
        }
        WhichRowCol1.set_text("1");
        WhichRowCol2.set_text("1");
        // The empty name matches no kind and so disables all three groups, before the one that
        // belongs to the current choice is enabled again.
        enable_groups_of("");
        // Text that names no kind falls back to Matrix here, whereas `kind` throws for it.
        WhatProbs.set_index(static_cast<int>(WhatProbs.read().value_or(Kind::matrix)));
        enable_groups_of(WhatProbs.text());
    }

    // "Row*Column" enables both line groups; a name not listed disables everything.
    void enable_groups_of(const std::string& kind_name) {
        const bool rows = kind_name == "Row" || kind_name == "Row*Column";
        const bool columns = kind_name == "Column" || kind_name == "Row*Column";
        for (ui::Control* control : std::initializer_list<ui::Control*>{&RowProbFn, &RowCol1, &WhichRowCol1})
            control->set_enabled(rows);
        for (ui::Control* control : std::initializer_list<ui::Control*>{&ColProbFn, &RowCol2, &WhichRowCol2})
            control->set_enabled(columns);
        CellFn.set_enabled(kind_name == "Cell");
    }

    Kind kind() const { return probability_kind(WhatProbs); }

    // Called only for the Error it throws when the text names no kind.
    void validate() override { kind(); }

    void run() override {
        // A text that does not convert ends the command here, before the log or the output dataset
        // is opened.
        if (!generator_texts_convert({&NoNodes, &NoGraphs, &NoTrials}, SelfLoops, RandSeed)) return;
        const int n = NoNodes.integer(), graphs = NoGraphs.integer(), cases = NoTrials.integer();
        const Diagonal diagonal = diagonal_if(SelfLoops.yes());
        if (n < 1 || graphs < 1) throw Error("ERROR: The numbers of nodes and graphs must be at least 1.");
        if (cases < 0) throw Error("ERROR: The number of cases cannot be negative.");
        // With its only cell excluded, such a graph would also make `off_diagonal` 0, by which the
        // line probabilities are divided.
        if (n == 1 && diagonal == Diagonal::excluded)
            throw Error("ERROR: A graph of one node without self-loops has no cell for a case.");
        RunSeed run_seed(RandSeed);
        Seed& seed = run_seed.seed;

        logfile log("Multinomial random graphs");
        log.footer.clear();
        log.putstr("# of nodes: ", n);
        log.putstr("# of graphs: ", graphs);
        log.putstr("# of trials: ", cases);
        log.putstr("Diagonal included?", SelfLoops.yes());
        log.putstr("Random seed: ", run_seed.shown);
        // The probabilities are worked out before SystemRandomize below, so any draws they take
        // from the seed come ahead of that call.
        const MultinomialCells cells(probabilities(log, n, diagonal, seed), n, diagonal);

        log.put("\nRANDOM GRAPHS:");
        // The cases continue from a stream seeded by the clock unless no draw has been made yet.
        SystemRandomize();
        // All cases may land in one cell, so the total decides the storage type: 40000 cases need
        // the wider integer.
        DatasetWriter writer(OutputFn.text(),
                             older_conventions(cases > INT16_MAX ? datatype::integerdt : datatype::smallintdt));
        for (int g = 0; g < graphs; ++g) {
            checkpoint(g, graphs);
            // The same cells serve every graph; only the seed moves on between draws.
            const timat counts = cells.draw(cases, seed);
            writer.append(counts);
            if (n <= most_nodes_printed) display(log, counts, {.w = 3, .d = 0});
        }
        writer.finish();
        settings.LastDataset = OutputFn.text();
        OutputFn.saved(log);
        log.browse();
    }

    /// n x n, zero where no case may fall.
    tsmat probabilities(Log& log, int n, Diagonal diagonal, Seed& seed) const {
        const bool loops = diagonal == Diagonal::included;
        // The number of admissible cells in one row or column, over which a line's probability is
        // shared.
        const float off_diagonal = static_cast<float>(loops ? n : n - 1);
        tsmat p(n, n);
        // Calls `cell` row by row and only where a case may fall, so a callable that keeps a
        // running sum leaves out an excluded diagonal.
        const auto fill = [&](auto cell) {
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) p(i, j) = i != j || loops ? cell(i, j) : 0.0f;
            }
        };
        switch (kind()) {
            case Kind::matrix: {
                // The cast comes before the product, which could overflow an int for large n. With
                // 10 nodes and no self-loops each of 90 cells gets about 0.01111.
                const double cells = static_cast<double>(n) * (loops ? n : n - 1);
                const double each = 1 / cells;
                log.println("\nProbability of a tie occurring in any particular cell: {}", FloatToStrPad(each, 0, 5));
                fill([&](int, int) { return static_cast<float>(each); });
                break;
            }
            case Kind::row: {
                const tsmat row = line(log, "Row", row_source(), n, seed);
                // A row's probability is split evenly over its cells: 0.3 with 4 nodes and no
                // self-loops puts 0.1 in each of three.
                fill([&](int i, int) { return row(i, 1) / off_diagonal; });
                break;
            }
            case Kind::column: {
                const tsmat column = line(log, "Col.", column_source(), n, seed);
                fill([&](int, int j) { return column(j, 1) / off_diagonal; });
                break;
            }
            case Kind::row_column: {
                // The row line is obtained before the column line; both take the same seed, so
                // swapping them could change what a seed produces.
                const tsmat row = line(log, "Row", row_source(), n, seed);
                const tsmat column = line(log, "Col.", column_source(), n, seed);
                fill([&](int i, int j) { return static_cast<float>(double{row(i, 1)} * column(j, 1)); });
                // Leaving out the diagonal lowers the sums of the products. With two nodes and all
                // four marginals 0.5, each remaining cell holds 0.25, half of what its row and
                // column call for, and the fit works on p to bring the sums back.
                if (!loops) FitMarginalsIpf(p, entries(row), entries(column));
                break;
            }
            case Kind::cell: {
                const tsmat given = cell_probabilities(log, CellFn.given() ? CellFn.text() : "", n, seed);
                double sum = 0;
                fill([&](int i, int j) {
                    const float cell = zero_if_missing(given(i, j));
                    // The sum covers admissible cells only, so what the dataset holds on an
                    // excluded diagonal has no effect on the scaling.
                    sum += cell;
                    return cell;
                });
                // The negated test refuses a NaN as well as 0, either of which would spoil the
                // division that follows.
                if (!(sum > 0)) throw Error("ERROR: The cell probabilities do not sum to more than 0.");
                // Only the proportions count: admissible cells of 2 and 6 become 0.25 and 0.75.
                for (float& cell : p.cells()) cell = static_cast<float>(cell / sum);
                break;
            }
        }
        return p;
    }

    // The label does double duty: it goes to the report as given, and anything but "Row" makes
    // normalised_to_one receive the word "column".
    static tsmat line(Log& log, const std::string& label, const LineSource& source, int n, Seed& seed) {
        return normalised_to_one(line_probabilities(log, label, source, n, seed), n, label == "Row" ? "row" : "column");
    }

    // An empty source stands for no dataset. A line number that is not a whole number is passed on
    // as 0 instead of stopping here.
    LineSource row_source() const {
        if (!RowProbFn.given()) return {};
        return {RowProbFn.text(), left_chars(RowCol1.text(), 6), WhichRowCol1.integer_or(0)};
    }
    LineSource column_source() const {
        if (!ColProbFn.given()) return {};
        return {ColProbFn.text(), left_chars(RowCol2.text(), 6), WhichRowCol2.integer_or(0)};
    }

    ui::Edit NoNodes{"NoNodes", "Number of nodes:", "10"};
    ui::Edit NoGraphs{"NoGraphs", "Number of graphs:", "1"};
    // The starting 0 is what makes `activate` fill in the number of admissible cells.
    ui::Edit NoTrials{"NoTrials", "Total no. of cases (sum of values):", "0"};
    ui::YesNoCombo SelfLoops{"SelfLoops", "Generate self-loops:", "NO"};
    ui::SeedEdit RandSeed{"RandSeed", "Random generator seed:", 999};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "MultinomialRandomGraph"};
    ui::KeywordCombo<Kind> WhatProbs{"WhatProbs",
                                     "What probabilities will you supply:",
                                     kind_names,
                                     "Matrix",
                                     {{"m|w", Kind::matrix},
                                      {"row*|*|rc|b", Kind::row_column},
                                      {"ce", Kind::cell},
                                      {"r", Kind::row},
                                      {"c", Kind::column}}};
    ui::InputDataset RowProbFn{"RowProbFn", "Row probabilities dataset:"};
    ui::EditableComboBox RowCol1{"RowCol1", "Probs are Row or Column of this dataset:", {"Row", "Column"}, "Column"};
    ui::Edit WhichRowCol1{"WhichRowCol1", "Which Row/Column:", "1"};
    ui::InputDataset ColProbFn{"ColProbFn", "Column probabilities dataset:"};
    ui::EditableComboBox RowCol2{"RowCol2", "Probs are Row or Column of this dataset:", {"Row", "Column"}, "Column"};
    ui::Edit WhichRowCol2{"WhichRowCol2", "Which Row/Column:", "1"};
    ui::InputDataset CellFn{"CellFn", "Cell probabilities dataset:"};
};

}  // namespace

void RunMultinomialRandomGraphs() { ui::show<TRandomMDlg>(); }

}  // namespace kovalt
