/*
 * Asks for the size, number and probabilities of Bernoulli random graphs, generates them and
 * writes them to one dataset. The kind of probabilities chosen decides which inputs are enabled
 * and which source `probabilities` reads. Whatever the source, the result is a matrix that
 * bernoulli_graph can index or stretch to all nodes. One seed variable passes by reference through
 * the probabilities and then every graph, so the order of those steps shapes the output.
 */
#include <numeric>

#include "analysis/change/random/bernoulli.h"
#include "analysis/change/random/commands.h"
#include "analysis/change/random/generator_dialog.h"
#include "analysis/change/random/probability_sources.h"
#include "base/strings.h"
#include "core/transpose.h"
#include "dataset/older_matrix.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// What one probability is given for, in the order of kind_names.
enum class Kind { matrix, row, column, cell };
// The order must match Kind, since `activate` casts a Kind to the index of its name.
const ui::Texts kind_names{"Matrix", "Row", "Column", "Cell"};

// Larger graphs are still written to the dataset, but neither their cells nor their total are
// logged.
constexpr int most_nodes_printed = 50;

void GenerateBernoulliGraphs(Log& log, const std::string& output, int graphs, const tsmat& probabilities,
                             const BernoulliOptions& options, Seed& seed) {
    log.put("\nRANDOM GRAPHS:");
    // A cell can count as many successes as there are trials, so the trials decide the storage
    // type: 32767 still fits the small integer, 32768 does not.
    const datatype type = options.trials > INT16_MAX ? datatype::integerdt : datatype::smallintdt;
    DatasetWriter writer(output, older_conventions(type));
    for (int g = 0; g < graphs; ++g) {
        checkpoint(g, graphs);
        // The seed is carried on from graph to graph; resetting it here would make the graphs
        // repeat.
        const timat counts = bernoulli_graph(probabilities, options, seed);
        writer.append(counts);
        if (options.nodes <= most_nodes_printed) {
            display(log, counts, {.w = RangeFieldWidth(0, options.trials, 0), .d = 0});
            // The 64-bit start value keeps the total from overflowing when many cells hold large
            // counts.
            log.println("Matrix total: {}",
                        std::accumulate(counts.cells().begin(), counts.cells().end(), std::int64_t{0}));
        }
        log.lf();
    }
    writer.finish();
}

class TRandomBDlg final : public ui::Dialog {
public:
    TRandomBDlg() : Dialog("Random Bernoulli", 1030) {
        add(NoNodes.hint("Size of graph to be created."), NoGraphs.hint("No. of random matrices/relations to create."),
            NoTrials.hint("If more than 1, a valued graph consisting of frequencies will be generated."), SelfLoops,
            RandSeed.hint("Enter any number between 1 and 32000."), OutputFn.button("SpeedButton1"));
        add(WhatProbs, ProbTie, RowColProbFn, RowCol, WhichRowCol, CellProbFn);
        OutputFn.notes_saved("Bernoulli random graph saved as dataset ");
        WhatProbs.on_change([this] { enable_inputs_of(WhatProbs.text()); });
        // A double click switches between the two words; any text other than "Row" becomes "Row".
        RowCol.on_double_click([this] { RowCol.set_text(RowCol.text() == "Row" ? "Column" : "Row"); });
        ask_again_after_error();
    }

private:
    // Rewrites the inputs in their standard form and clears the line source back to column 1 of no
    // dataset. The index is set before the inputs are enabled, so that the text read for enabling
    // is a full name from the list.
    void activate() override {
        SelfLoops.set_text(BoolToYesNo(SelfLoops.yes()));
        ProbTie.set_text(FloatToStrPad(ProbTie.real_or(missing), 0, 5));
        RowColProbFn.set_text("");
        RowCol.set_text("Column");
        WhichRowCol.set_text("1");
        WhatProbs.set_index(static_cast<int>(kind()));
        enable_inputs_of(WhatProbs.text());
    }

    void enable_inputs_of(const std::string& kind_name) {
        // Text that is not one of the listed names, such as a half-typed one, leaves the inputs as
        // they were.
        if (std::ranges::count(kind_names, kind_name) == 0) return;
        const bool by_line = kind_name == "Row" || kind_name == "Column";
        ProbTie.set_enabled(kind_name == "Matrix");
        RowColProbFn.set_enabled(by_line);
        RowCol.set_enabled(by_line);
        WhichRowCol.set_enabled(by_line);
        CellProbFn.set_enabled(kind_name == "Cell");
        // The first three letters give "Row probabilities dataset:" or "Col probabilities
        // dataset:".
        if (by_line) RowColProbFn.set_caption(kind_name.substr(0, 3) + " probabilities dataset:");
    }

    Kind kind() const { return probability_kind(WhatProbs); }

    // Called only for the Error it throws when the text names no kind.
    void validate() override { kind(); }

    void run() override {
        // From here on the number texts are known to convert, which the calls to `integer` below
        // rely on.
        if (!generator_texts_convert({&NoNodes, &NoGraphs, &NoTrials}, SelfLoops, RandSeed)) return;
        const BernoulliOptions options{NoNodes.integer(), NoTrials.integer(), diagonal_if(SelfLoops.yes())};
        const int graphs = NoGraphs.integer();
        if (options.nodes < 1 || graphs < 1) throw Error("ERROR: The numbers of nodes and graphs must be at least 1.");
        RunSeed run_seed(RandSeed);
        Seed& seed = run_seed.seed;

        logfile log("Bernoulli random graphs");
        log.putstr("# of nodes: ", options.nodes);
        log.putstr("# of graphs: ", graphs);
        log.putstr("# of trials: ", options.trials);
        log.putstr("Diagonal included?", SelfLoops.yes());
        log.putstr("Random seed: ", run_seed.shown);
        // Must come before the graphs: it takes the same seed, and any draws made for the
        // probabilities shift those that follow.
        const tsmat p = probabilities(log, options.nodes, seed);
        GenerateBernoulliGraphs(log, OutputFn.text(), graphs, p, options, seed);
        settings.LastDataset = OutputFn.text();
        OutputFn.saved(log);

        log.browse();
    }

    tsmat probabilities(Log& log, int n, Seed& seed) const {
        if (kind() == Kind::row) return line_probabilities(log, "Row", line_source(), n, seed);
        // Transposing makes the line's entries run across the columns, so bernoulli_graph picks
        // the probability by j instead of i.
        if (kind() == Kind::column) return transposeof(line_probabilities(log, "Col.", line_source(), n, seed));
        if (kind() == Kind::cell) return cell_probabilities(log, CellProbFn.given() ? CellProbFn.text() : "", n, seed);
        return tie_probability(log);
    }

    LineSource line_source() const {
        // Without a dataset the source stays empty, and the row or column number is not read at
        // all.
        if (!RowColProbFn.given()) return {};
        return {RowColProbFn.text(), left_chars(RowCol.text(), 6), WhichRowCol.integer()};
    }

    tsmat tie_probability(Log& log) const {
        const std::optional<float> p = StrToSingleChecked(ProbTie.text());
        if (!p || is_missing(*p)) throw Error("ERROR: Prob of tie not set");
        log.println("\nProbability of a tie occurring in any given cell: {}", FloatToStrPad(*p, 0, 5));
        // A 1 x 1 matrix is enough, as bernoulli_graph applies its single cell to every pair of
        // nodes.
        return {1, 1, *p};
    }

    ui::Edit NoNodes{"NoNodes", "Number of nodes:", "10"};
    ui::Edit NoGraphs{"NoGraphs", "Number of graphs:", "1"};
    ui::Edit NoTrials{"NoTrials", "No of trials per cell:", "1"};
    ui::YesNoCombo SelfLoops{"SelfLoops", "Generate self-loops:", "NO"};
    ui::SeedEdit RandSeed{"RandSeed", "Random generator seed:", 999};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "RandomBernoul"};
    ui::KeywordCombo<Kind> WhatProbs{
        "WhatProbs",
        "What probabilities will you supply?",
        kind_names,
        "Matrix",
        {{"m|w", Kind::matrix}, {"ce", Kind::cell}, {"r", Kind::row}, {"c", Kind::column}}};
    ui::Edit ProbTie{"ProbTie", "Probability of a tie:", "0.5"};
    ui::InputDataset RowColProbFn{"RowColProbFn", "Row probabilities dataset:"};
    ui::EditableComboBox RowCol{"RowCol", "Probs are Row or Column:", {"Row", "Column"}};
    ui::Edit WhichRowCol{"WhichRowCol", "Which Row/Column:"};
    ui::InputDataset CellProbFn{"CellProbFn", "Cell probabilities dataset:"};
};

}  // namespace

void RunBernoulliRandomGraphs() { ui::show<TRandomBDlg>(); }

}  // namespace kovalt
