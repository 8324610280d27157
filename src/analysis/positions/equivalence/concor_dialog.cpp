/*
 * Splits nodes into two groups again and again by their correlations, and reports the resulting
 * levels. TConcorDlg reads its fields into one ConcorSettings, computes a correlation matrix from
 * the input relations or takes the input as one, and hands both to ConcorSplitter. The splitter
 * recurses and returns one row of group numbers per level, from which the dialog derives the node
 * order, the diagram, the blocked densities and the saved partition. When the input already is a
 * correlation matrix, the steps that need relations are left out.
 */
#include <algorithm>

#include "analysis/positions/equivalence/commands.h"
#include "base/number_text.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "dataset/vector_datasets.h"
#include "numeric/blocks/block_density.h"
#include "numeric/clustering/concor.h"
#include "numeric/similarity/profile_similarity.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "report/partition_diagram.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

// validate() replaces the whole set at once; after that first_correlations(), run() and the
// splitter only read it.
struct ConcorSettings {
    bool transpose = true;
    ProfileDiagonal diagonal = ProfileDiagonal::ignore;
    int depth = 3;
    float criterion = 0.2f;
    int iterations = 25;
    bool correlation_input = false;
    bool interactive = false;
};

/// The groups of each level, found depth first, and numbered in the order they are made over all levels.
class ConcorSplitter {
public:
    // Keeps references to both arguments, so they must outlive the object; run() builds and uses
    // it within one expression. A criterion of 0.2 is passed on to the rules as 1 - 0.2 = 0.8.
    ConcorSplitter(const tsmat& correlations, const ConcorSettings& options)
        : correlations_(correlations),
          options_(options),
          levels_(options.depth, correlations.nr()),
          rules_(positional_concor(1 - options.criterion, options.iterations)) {}

    /// Rows 1..deepest level, a cell 0 where the node's block was not split at that level.
    tsmat split_all() {
        // Nodes are numbered from 1, as the matrix columns are. The group counter and the depth
        // reached are never reset, so an object is good for one call.
        std::vector<int> everyone(correlations_.nr());
        for (int i = 0; i < std::ssize(everyone); ++i) everyone[i] = i + 1;
        split(everyone, 1, "G");
        tsmat levels(deepest_, correlations_.nr());
        for (int l = 1; l <= deepest_; ++l) {
            for (int i = 1; i <= levels.nc(); ++i) {
                // A block that was not split further takes its number from the row above, which is
                // already complete. Numbers never repeat across levels, so a carried one cannot
                // clash: if group 1 stays whole and 2 splits into 3 and 4, the rows read 1 1 2 2 2
                // and 1 1 3 3 4.
                levels(l, i) = levels_(l, i) == 0 && l > 1 ? levels(l - 1, i) : levels_(l, i);
            }
        }
        return levels;
    }

private:
    // Splits one block, numbers its halves and then recurses into each half that qualifies. The
    // numbers follow the recursion: with two levels and both halves split, level 1 holds 1 and 2,
    // the first half yields 3 and 4, and the second 5 and 6.
    void split(const std::vector<int>& block, int level, const std::string& name) {
        if (level > options_.depth) return;
        deepest_ = std::max(deepest_, level);
        const ConcorHalves halves = ConcorIterateAndSplit(correlations_, block, rules_);
        ++groups_;
        for (const int node : halves.first) levels_(level, node) = static_cast<float>(groups_);
        ++groups_;
        for (const int node : halves.second) levels_(level, node) = static_cast<float>(groups_);

        // The dot starts at level 2: G gives G1 and G2, and G1 gives G1.1 and G1.2.
        const std::string separator = level == 1 ? "" : ".";
        const std::string first = name + separator + "1", second = name + separator + "2";
        // B stands wherever no question is put, so without the interactive option both halves go
        // on. An empty text counts as N, while no answer at all leaves B in place.
        char choice = 'B';
        if (options_.interactive && level < options_.depth) {
            const auto answer = ui::ask_text(
                "Split Blocks",
                fmt::format("Group {} has {} nodes. Group {} has {} nodes. Further split {} (enter \"1\"), {} (enter "
                            "\"2\"), both groups (enter \"b\") or neither group (\"n\")?",
                            first, halves.first.size(), second, halves.second.size(), first, second));
            if (answer) choice = answer->empty() ? 'N' : upper_case(answer->front());
        }
        // A half of one or two nodes is left whole, and nothing is split below the last level
        // asked for. An answer other than 1, 2 or B matches neither test, so both halves stop
        // here.
        if ((choice == '1' || choice == 'B') && halves.first.size() > 2 && level < options_.depth) {
            split(halves.first, level + 1, first);
        }
        if ((choice == '2' || choice == 'B') && halves.second.size() > 2 && level < options_.depth) {
            split(halves.second, level + 1, second);
        }
    }

    const tsmat& correlations_;
    const ConcorSettings& options_;
    tsmat levels_;
    ConcorOptions rules_;
    int groups_ = 0;
    int deepest_ = 0;
};

class TConcorDlg final : public ui::Dialog {
public:
    TConcorDlg() : Dialog("CONCOR") {
        add(InputFn.echoes("Input dataset: "), Transpose, Method, MaxSplit, Convergence, MaxIteration, corrinputstr,
            OutputPar, OutputPerm, OutputCor, pInteractive);
        OutputCor.notes_saved("First order actor-by-actor correlation matrix saved as dataset ");
        OutputPar.notes_saved("Partition-by-actor indicator matrix saved as dataset ");
        OutputPerm.notes_saved("Permutation vector saved as dataset ");
        ask_again_after_error();
    }

private:
    /// Every showing starts from the first way of handling self-ties, whatever was chosen before.
    void activate() override {
        ShowDatasetName(InputFn, InputFn.text());
        Method.set_items(offered_diagonal_modes(), 0);
        Convergence.set_text(FloatToStrPad(options_.criterion, 0, 3));
    }

    /// The first text that does not convert ends the command after its message.
    void validate() override {
        ConcorSettings o = options_;
        const auto transpose = StrToBoolChecked(Transpose.text());
        o.transpose = transpose.value_or(false);
        if (transpose) {
            using enum ProfileDiagonal;
            const auto mode = Method.as_one_of({ignore, retain1, retain2, reciprocal1, reciprocal2});
            // The mode is adapted when the transpose is left out, so Transpose has to be read
            // before this.
            o.diagonal = o.transpose ? mode : without_transpose(mode);
        }
        std::optional<int> depth, iterations;
        std::optional<float> criterion;
        std::optional<bool> correlation_input;
        // The && chain stops at the first text that fails, so the later fields are not read and
        // raise no messages of their own. The value_or fallbacks below then fill the gaps.
        const bool read = transpose && (depth = StrToSmallintChecked(MaxSplit.text())) &&
                          (criterion = StrToSingleChecked(Convergence.text())) &&
                          (iterations = StrToSmallintChecked(MaxIteration.text())) &&
                          (correlation_input = StrToBoolChecked(corrinputstr.text()));
        o.depth = depth.value_or(0);
        o.criterion = criterion.value_or(static_cast<float>(missing));
        o.iterations = iterations.value_or(0);
        o.correlation_input = correlation_input.value_or(false);
        o.interactive = pInteractive.checked();
        options_ = o;
        if (!read) return cancel();
        // Reached only when all the texts converted. A depth below 1 would leave the splitter with
        // a table that has no rows.
        if (o.depth < 1) throw Error("ERROR: The depth of splits must be at least 1.");
    }

    void run() override {
        const ConcorSettings& o = options_;
        logfile log("CONCOR");
        if (!o.correlation_input) log.putstr("Diagonal:", ProfileDiagonalModeName(o.diagonal));
        log.putstr("Max partitions:", o.depth);
        ui::echo(log, InputFn);
        log.lf();

        tsmat correlations = first_correlations();
        const int n = correlations.nr();
        if (!o.correlation_input) {
            log.println("Initial Correlation Matrix");
            save_dataset(OutputCor.text(), correlations);
            print_unless_large(log, n, AtLimit::prints,
                               "Initial correlation matrix saved as dataset " + OutputCor.text(),
                               [&] { DisplayMatrix(log, correlations, {.w = 6, .d = 2, .tit = ""}); });
            log.lf();
        }

        tsmat levels = ConcorSplitter(correlations, o).split_all();
        // This is the depth actually reached, which is less than the depth asked for when the
        // blocks become too small or the user stops the splitting.
        const int deepest = levels.nr();
        for (int l = 1; l <= deepest; ++l) levels.rdvn.append(std::to_string(l));
        levels.cdvn = correlations.cdvn;
        const tivec order = SortNodesByPartitions(levels);
        log.lf();
        DisplayOldMatrixOrdered(log, levels, order,
                                {.heading = "Level", .title = "PARTITION DIAGRAM", .levels = Levels::last_to_first});
        WriteTvecDataset(OutputPerm.text(), order);
        if (!o.correlation_input) relation_report(log, levels);

        // Nodes by levels, the deepest first, as the dendrogram reads them.
        tsmat partition(n, deepest);
        for (int l = 1; l <= deepest; ++l) {
            // Levels become columns in reverse: with 3 levels, level 1 goes to column 3. The
            // headers below are reversed in the same way, so column 1 is labelled 3 and each
            // column still names its own level.
            for (int i = 1; i <= n; ++i) partition(i, deepest - l + 1) = levels(l, i);
        }
        for (int c = 1; c <= deepest; ++c) partition.cdvn.append(std::to_string(deepest - c + 1));
        partition.rdvn = correlations.rdvn;
        save_dataset(OutputPar.text(), partition, older_conventions(datatype::smallintdt));

        if (!o.correlation_input) OutputCor.saved(log);
        OutputPar.saved(log);
        OutputPerm.saved(log);
        log.browse();
        // Up to 50 nodes the drawing needs no question; above that the user is asked. It reads the
        // partition dataset, so it has to follow the save.
        if (settings.Dendrograms && (n <= 50 || ConfirmMessage("Attempt dendrogram?"))) {
            ShowDendrogram(OutputPar.text(), DiagramKind::tree);
        }
    }

    /// The profiles' correlations over all relations, or the input itself.
    tsmat first_correlations() const {
        if (options_.correlation_input) return load_square<tsmat>(InputFn.text());
        auto data = load_square<tsmat3>(InputFn.text());
        // The labels are copied before data is moved into the similarity call, since its contents
        // cannot be relied on afterwards.
        const tstrvec rows = data.rdvn, columns = data.cdvn;
        tsmat correlations;
        {
            const Waiting waiting("Calculating ...", Gauge::hidden);
            correlations = BuildProfileSimilarityMatrix(
                std::move(data),
                {.measure = VectorCorrelation, .include_transpose = options_.transpose, .diagonal = options_.diagonal});
        }
        correlations.rdvn = rows;
        correlations.cdvn = columns;
        return correlations;
    }

    /// Each relation blocked by the deepest partition, with its densities and how well their image fits.
    void relation_report(Log& log, const tsmat& levels) const {
        // The last row carries group numbers with gaps, such as 1, 3 and 4, because numbering runs
        // over all levels. The density table is k by k, so they are recoded first; these three
        // give k = 3.
        tivec deepest(levels.nc());
        for (int i = 1; i <= deepest.n(); ++i) deepest[i] = static_cast<int>(levels(levels.nr(), i));
        const Renumbering<int> recoded = renumber(deepest);
        const tivec& blocks = recoded.codes;
        const int k = recoded.k();
        tsmatds relations = open_dataset(InputFn.text());
        for (const int r : relations.matrices()) {
            log.lf();
            log.println("Relation {}", relations.mdvn.labelget(r));
            // A reference into relations, not a copy, so the title set next is set on relations
            // itself.
            tsmat& m = relations;
            m.title = "Blocked Matrix";
            if (m.nr() <= 50) DisplayMatrixBlocked(log, m, blocks, blocks);
            tsmat densities = BlockDensityTable(m, blocks, blocks, k, k, false);
            densities.title = "Density Matrix";
            display(log, densities);
            const float r_square = BlockImageRSquare(m, densities, blocks, blocks, false);
            log.println("R-squared = {:.3f}", is_missing(r_square) ? 0.0f : r_square);
            log.lf();
        }
    }

    ConcorSettings options_;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::YesNoCombo Transpose{"Transpose", "Include transpose:", "Yes", ui::FirstItem::no};
    ui::ComboBox Method{"Method", "Method of handling self ties:", offered_diagonal_modes()};
    ui::Edit MaxSplit{"MaxSplit", "Max depth of splits (not blocks):", "3"};
    ui::Edit Convergence{"Convergence", "Convergence criteria:", "0.200"};
    ui::Edit MaxIteration{"MaxIteration", "Maximum iterations:", "25"};
    ui::YesNoCombo corrinputstr{"corrinputstr", "Input is corr mat:", "NO"};
    ui::OutputDataset OutputPar{"OutputPar", "(Output) Partition dataset:", "ConcorCCPart"};
    ui::OutputDataset OutputPerm{"OutputPerm", "(Output) Permuted dataset:", "ConcorCCPerm"};
    ui::OutputDataset OutputCor{"OutputCor", "(Output) First correlation matrix:", "Concor1stCorr"};
    ui::CheckBox pInteractive{"pInteractive", "Interactive"};
};

}  // namespace

void RunConcor() { ui::show<TConcorDlg>(); }

}  // namespace kovalt
