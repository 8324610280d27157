/*
 * Refines classes of nodes step by step from the categories of tie between them, and reports the
 * classes level by level with a count of shared levels for each pair. The base class reads the
 * fields, loads the relations, builds the starting classes and writes the report; the two dialogs
 * supply run(). In both, the relations become bundle codes, which refine_by_alters() works on from
 * the starting classes under one of two matching rules. validate() has to come before run(), since
 * it sets the row that start() reads.
 */
#include "analysis/positions/equivalence/commands.h"
#include "base/number_text.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/matrix_tests.h"
#include "core/recode.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "dataset/vector_datasets.h"
#include "graph/distances.h"
#include "numeric/clustering/categorical_refinement.h"
#include "platform/paths.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_diagram.h"
#include "storage/scratch_datasets.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

/// What the regular and the exact analyses of categorical ties share: their fields, the starting partition and the
/// levels with the similarities they imply.
class CategoricalRegeDialog : public ui::Dialog {
protected:
    CategoricalRegeDialog(std::string_view caption, int help_topic, std::string_view start_caption,
                          std::string_view equivalence, std::string_view partition)
        : Dialog(caption, help_topic),
          InputStart{"InputStart", start_caption},
          OutputEq{"OutputEq", "(Output) Equivalence matrix:", equivalence},
          OutputPar{"OutputPar", "(Output) Partition matrix:", partition} {
        add(InputFn, InputStart, WhichPart, Convert, OutputEq, OutputPar, DiagramType);
        // The row number means something only when a starting dataset is named, so it is enabled
        // along with that field, here on each change and in activate() for the state at opening.
        InputStart.on_change([this] { WhichPart.set_enabled(!InputStart.empty()); });
        propose(InputFn);
        hand_back(InputFn);
    }

    void activate() override {
        ShowDatasetName(InputFn, InputFn.text());
        WhichPart.set_enabled(!InputStart.empty());
    }

    /// A text that does not convert ends the command after its message.
    void validate() override {
        const auto convert = StrToBoolChecked(Convert.text());
        convert_ = convert.value_or(false);
        if (!convert) return cancel();
        // Without a starting dataset the method returns before WhichPart is read, so bad text in
        // that disabled field cannot end the command.
        if (InputStart.empty()) return;
        const auto row = StrToIntChecked(WhichPart.text());
        row_ = row.value_or(0);
        if (!row) cancel();
    }

    /// A missing cell is no tie, so it joins the category of 0 rather than forming one of its own.
    static tsmat3 load_categories(const std::string& name) {
        auto relations = load_square<tsmat3>(name);
        replacena(relations, 0);
        return relations;
    }

    /// Every node in class 1, or the classes in a row of the starting dataset.
    tivec start(int n) const {
        if (InputStart.empty()) return tivec(n, 1);
        tivec classes = load_line<int>(InputStart.text(), Line::row, row_);
        // The row must hold one class per node: 8 values for 10 nodes end in the error rather than
        // leave nodes 9 and 10 without a class.
        if (classes.n() != n) {
            throw Error(fmt::format("ERROR: The starting partition has {} values for {} nodes.", classes.n(), n));
        }
        return classes;
    }

    /// The levels as rows, each class named after its lowest member; also the actor-by-actor count of levels shared.
    void report(Log& log, const std::vector<tivec>& levels, const tmat& network) const {
        // network supplies only the size and the labels, so the relations can be passed whatever
        // their cells hold by then.
        const int n = network.nr(), depth = static_cast<int>(levels.size());
        tsmat partition(depth, n);
        for (int l = 1; l <= depth; ++l) {
            for (int i = 1; i <= n; ++i) partition(l, i) = static_cast<float>(levels[l - 1][i]);
            partition.rdvn.append(std::to_string(l));
        }
        partition.cdvn = network.cdvn;
        partition.title = "Hierarchical clustering based on regular equivalence";
        save_dataset(OutputPar.text(), partition, older_conventions(datatype::smallintdt));
        DisplayOldMatrixOrdered(log, partition, SortNodesByPartitions(partition),
                                {.heading = "Level", .title = "Hierarchical Clustering"});

        tsmat similarities(n, n);
        for (const tivec& level : levels) {
            for (int i = 1; i <= n; ++i) {
                // The comparison adds 1 or 0, so a cell ends as the number of levels at which both
                // nodes share a class. With the levels (1, 1, 1), (1, 1, 3) and (1, 2, 3), cell
                // (1, 2) is 2, cell (1, 3) is 1 and the diagonal is 3.
                for (int j = 1; j <= n; ++j) similarities(i, j) += level[i] == level[j];
            }
        }
        similarities.rdvn = network.rdvn;
        similarities.cdvn = network.cdvn;
        similarities.title = "Actor-by-actor similarities";
        save_dataset(OutputEq.text(), similarities, older_conventions(datatype::smallintdt));
        display(log, similarities, {.w = 0, .d = 0});
        log.println("Partition matrix saved as dataset {}.", OutputPar.text());
        log.println("Similarities matrix saved as dataset {}.", OutputEq.text());
    }

    bool convert_ = true;
    int row_ = 1;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::InputDataset InputStart;
    ui::Edit WhichPart{"WhichPart", "Which row in partition matrix:", "1"};
    ui::YesNoCombo Convert{"Convert", "Convert data to geodesic distances:", "YES"};
    ui::OutputDataset OutputEq;
    ui::OutputDataset OutputPar;
    DiagramTypeCombo DiagramType;
};

class TCategoricalDlg final : public CategoricalRegeDialog {
public:
    TCategoricalDlg()
        : CategoricalRegeDialog("Categorical", 4320, "Dataset with starting position (if any):", "CATREGEQUIV",
                                "CATREGEPART") {
        InputFn.echoes("Input dataset: ");
        InputStart.hint("A null return will initially place all vertices in a single cluster.");
        ask_again_after_error();
    }

private:
    void run() override {
        logfile log("Categorical regular equivalence");
        ui::echo(log, InputFn);
        log.lf();
        tsmat3 relations = load_categories(InputFn.text());
        const int n = relations.nr();
        // Conversion has to precede both the saved copy and the codes, because distances make new
        // categories: a pair two steps apart turns from 0 into 2 and no longer matches a pair
        // without a path.
        if (convert_) to_geodesics(relations);
        // The relations as the codes see them, for a look afterwards.
        save_dataset(join_path(TrimRightSet(settings.ScratchPath, " "), "temp"), relations);
        const BundleCodes bundles = BuildBundleCodes(relations);
        log.println("Number of unique bundles of relationships: {}", bundles.distinct);
        const tivec classes = start(n);
        if (!InputStart.empty()) log.println("Starting partition: {} #{}", InputStart.text(), row_);
        log.lf();
        report(log, refine_by_alters(bundles.codes, classes, AlterMatch::class_sets), relations);
        log.browse();
    }

    /// A binary symmetric relation becomes its geodesic distances: 0 without a tie, n without a path.
    static void to_geodesics(tsmat3& relations) {
        for (int r = 1; r <= relations.nm(); ++r) {
            tsmat& m = relations.level(r);
            // Valued and asymmetric relations keep their own categories. Each relation is tested
            // by itself, so one dataset can end up with converted and unconverted relations side
            // by side.
            if (IsValued(m, Diagonal::excluded) || !IsSymmetric(m)) continue;
            m = getdistances<float>(Graph(m)).d;
        }
    }
};

class TExactRegeDlg final : public CategoricalRegeDialog {
public:
    TExactRegeDlg()
        : CategoricalRegeDialog("Exact Rege", 4290, "Dataset with starting partition (if any)", "EXCATREGEQUIV",
                                "EXCATREGPART") {
        InputFn.echoes("Input dataset: ");
    }

private:
    void run() override {
        logfile log("exact categorical regular equivalence", "");
        ui::echo(log, InputFn);
        log.lf();
        const tsmat3 relations = load_categories(InputFn.text());
        const BundleCodes bundles = BuildBundleCodes(relations);
        log.println("Number of unique bundles of relationships: {}", bundles.distinct);
        // Exactly 10 distinct bundles still pass, and 11 end the run. The log already holds the
        // count by then, but no result dataset has been saved.
        if (bundles.distinct > 10) {
            ErrorMessage("ERROR: Sorry too many distinct values for this version.");
            return;
        }
        const tivec classes = start(relations.nr());
        log.lf();
        // The rule here is class_counts, where the categorical dialog passes class_sets; the codes
        // and the starting classes are built the same way in both.
        const std::vector<tivec> levels = refine_by_alters(bundles.codes, classes, AlterMatch::class_counts);
        report(log, levels, relations);
        log.browse();
        // The drawing comes last and works from a dataset of its own, so turning Dendrograms off
        // changes none of the saved results.
        if (settings.Dendrograms) draw(levels);
    }

    /// The window reads nodes by levels, the finest first: a copy in its orientation.
    void draw(const std::vector<tivec>& levels) const {
        // front() needs at least one level. The column index reverses the order: with 3 levels,
        // level 1 goes to column 3 and level 3 to column 1.
        const int n = levels.front().n(), depth = static_cast<int>(levels.size());
        tsmat tree(n, depth);
        for (int l = 1; l <= depth; ++l) {
            for (int i = 1; i <= n; ++i) tree(i, depth - l + 1) = static_cast<float>(levels[l - 1][i]);
        }
        const std::string name =
            take_scratch_dataset(join_path(TrimRightSet(settings.ScratchPath, " "), "exactlevels"));
        save_dataset(name, tree);
        ShowDendrogram(name, DiagramKindFromText(DiagramType.text()));
    }
};

}  // namespace

void RunCatRege() { ui::show<TCategoricalDlg>(); }
void RunExCatRege() { ui::show<TExactRegeDlg>(); }

}  // namespace kovalt
