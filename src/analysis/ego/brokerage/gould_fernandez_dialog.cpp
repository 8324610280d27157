/*
 * Drives the brokerage analysis from a dialog: it reads a network and a partition, recodes the
 * groups to 1..k, and has count_brokerage score every node. The raw scores are saved and printed
 * first, then the group-to-group flows. An unweighted run goes on to either the classical
 * significance tests or the scores relative to expected values, depending on a check box. Both
 * need the raw counts, and the relative step overwrites them, so the order of the steps matters. A
 * second form, with fields for permutation tests, is only laid out and checked.
 */
#include <fmt/format.h>

#include "analysis/ego/brokerage/commands.h"
#include "analysis/ego/brokerage/gould_fernandez.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "numeric/random/distributions.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_tables.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The order must match the score columns: the values of BrokerageRole from 1 on, then the total in
// column 6.
constexpr std::string_view role_names = "Coordinator|Gatekeeper|Representative|Consultant|Liaison|Total";

tstrvec SetRoleLabels() {
    tstrvec labels;
    for (const std::string& role : split(role_names, '|')) labels.append(role);
    return labels;
}

// Rows are blocked by group while the columns are passed no partition. Callers ask for 0 decimals
// for plain counts and 3 for weighted or relative scores.
void PrintBrokerageScores(Log& log, const tsmat& scores, const tivec& group, int decimals) {
    DisplayMatrixBlocked(log, scores, group, {}, {.w = 10, .d = decimals});
}

// The letters stand for groups, not nodes: in A-->A-->B the source and the broker share a group
// and the recipient is outside it.
void put_legend(Log& log) {
    log.lf();
    log.put("Legend: (given flow 1-->2-->3, where 2 is the broker)");
    for (const auto& [role, pattern, note] :
         {std::tuple{"Coordinator", "A-->A-->A", "(all nodes belong to same group)"},
          {"Gatekeeper", "B-->A-->A", "(source belongs to different group)"},
          {"Representative", "A-->A-->B", "(recipient belongs to different group)"},
          {"Consultant", "B-->A-->B", "(broker belongs to different group)"},
          {"Liaison", "B-->A-->C", "(all nodes belong to different groups)"}}) {
        log.println("{:>17}:  {}  {}", role, pattern, note);
    }
    log.lf();
}

/// The share of the ordered pairs that are ties, as the roles count them.
double BrokerageDensity(const DenseMatrix<std::int16_t>& cells) {
    const double n = cells.nr();
    // With fewer than two nodes there are no ordered pairs to divide by.
    if (n < 2) return 0;
    double ties = 0;
    for (int i = 1; i <= cells.nr(); ++i) {
        // Self-ties and cells of 0 or less do not count. Four nodes with 3 ties give 3 / 12 =
        // 0.25.
        for (int j = 1; j <= cells.nc(); ++j) ties += i != j && cells(i, j) > 0;
    }
    return ties / (n * (n - 1));
}

// Expects raw unweighted scores, since the moments count each instance as 1. Both moments depend
// only on the broker's group, so nodes of one group are compared with the same expected values.
void ClassicalSignificance(Log& log, const DenseMatrix<std::int16_t>& cells, const tsmat& scores,
                           const Renumbering<int>& groups) {
    tsmat3 statistics(scores.nr(), 6, 2);
    statistics.rdvn = scores.rdvn;
    statistics.cdvn = scores.cdvn;
    statistics.mdvn = {"T-stats", "P-Values"};
    statistics.title = "Classical significance statistics for G & F brokerage";
    statistics.comments = {"Assumes dyadic independence", "Roger V. Gould and Roberto M. Fernandez",
                           "Structures of Mediation: A Formal Approach to Brokerage in Transaction Networks",
                           "Sociological Methodology, Vol. 19 (1989), pp. 89-126"};
    const RoleMoments moments = classical_expectations(groups.counts, BrokerageDensity(cells));
    for (int v = 1; v <= scores.nr(); ++v) {
        const int g = groups.codes[v];
        for (int r = 1; r <= 6; ++r) {
            const double variance = moments.variance(g, r);
            // A variance of 0, as for liaison with only two groups, gives a missing statistic and
            // a missing p-value instead of a division by 0. A total of 3 against expectation 1.5
            // and variance 2.0625 gives about 1.04.
            const double t = variance > 0 ? (scores(v, r) - moments.expected(g, r)) / std::sqrt(variance) : missing;
            statistics(1, v, r) = static_cast<float>(t);
            // The p-value comes from the normal distribution, although the matrix is labelled
            // T-stats.
            statistics(2, v, r) = static_cast<float>(is_missing(t) ? missing : TwoTailedZProbability(t));
        }
    }
    DisplayDataset(log, statistics, {.w = 0});
    // The name is fixed, not taken from a field of the dialog, so every run with the tests writes
    // to the same one.
    save_dataset("Vornema", statistics);
    log.put("Dataset Vornema, containing significance statistics, has been output.");
}

enum class BrokerageMethod { unweighted, weighted };

class TBrokerageDlg final : public ui::Dialog {
public:
    TBrokerageDlg() : Dialog("Brokerage", 4157) {
        InputFn.echoes("Input dataset: ");
        PartF.echoes("Partition vector:", ui::EchoedAs::typed);
        Relativefn.echoes("Normalized Brokerage:");
        Outputfn.echoes("Unnormalized Brokerage:");
        add(InputFn.button("SpeedButton1"), methodf,
            PartF.button("SpeedButton2").hint("Vector identifying group membership, as in:  Attrib Col 1"),
            Relativefn.button("SpeedButton3"), Outputfn.button("SpeedButton4"), Vornema);
        Relativefn.notes_saved("Brokerage scores relative to expected values saved as dataset ", SavedAs::path_column);
        Outputfn.notes_saved("Brokerage scores saved as dataset ", SavedAs::path_column);
        // A browsed name is quoted and given a column, so that it points to one vector instead of
        // a whole matrix. Text that already ends in COL 1 is left alone, which keeps the suffix
        // from being added twice.
        PartF.on_browse([this] {
            if (!PartF.empty() && !PartF.text().ends_with(" COL 1")) PartF.set_text(QuoteStr(PartF.text()) + " COL 1");
        });
    }

private:
    void activate() override { ShowDatasetName(InputFn, InputFn.text()); }
    // Rewrites whatever was entered as the full keyword of the method it was read as, so the field
    // shows the method that will run.
    void validate() override { methodf.set_text(weighted() ? "WEIGHTED" : "UNWEIGHTED"); }

    bool weighted() const { return methodf.read() == BrokerageMethod::weighted; }

    void run() override {
        const bool by_weight = weighted();
        logfile log("Gould & Fernandez Brokerage Measures");
        ui::echo(log, InputFn, PartF);
        log.putstr("Method:", by_weight ? "WEIGHTED" : "UNWEIGHTED");
        ui::echo(log, Relativefn, Outputfn);

        const simatrix network = load_dataset<simatrix>(InputFn.text());
        if (!network.IsSquare()) throw Error("Dataset " + InputFn.text() + " does not contain a square matrix.");
        const tivec partition = read_partition(network.nr());
        // count_brokerage uses the group codes as matrix indexes, so arbitrary values must first
        // become 1..k. Partition values 10, 10 and 40 make two groups.
        const Renumbering<int> groups = renumber(partition);
        PrintRecodeTableCounts(log, groups, "Attribute");
        log.println("Number of classes: {}", groups.k());

        BrokerageCounts counts = count_brokerage(network, groups.codes, groups.k(), by_weight);
        // A reference into counts, not a copy: labels and later divisions change the same matrix.
        tsmat& scores = counts.scores;
        scores.rdvn = network.rdvn;
        scores.cdvn = SetRoleLabels();
        scores.title = "Un-normalized Brokerage Scores";
        // Must precede relative_brokerage, which replaces these scores with ratios.
        save_dataset(Outputfn.text(), scores, older_conventions());
        PrintBrokerageScores(log, scores, groups.codes, by_weight ? 3 : 0);
        put_legend(log);

        tsmat3& flows = counts.groups;
        // The flows are indexed by code, and the labels turn the codes back into the partition's
        // own values.
        for (const int value : groups.values) {
            flows.rdvn.append(std::to_string(value));
            flows.cdvn.append(std::to_string(value));
        }
        for (int v = 1; v <= network.nr(); ++v) {
            // Shows the original partition value, so that it agrees with the row and column
            // labels.
            flows.mdvn.append(fmt::format("Node {} (group {})", network.rdvn.labelget(v), partition[v]));
        }
        flows.title = "Group to Group Brokering for each Node";
        DisplayDataset(log, flows, {.w = 0, .d = by_weight ? 3 : 0});
        log.lf();

        // The check box picks one of two follow-ups, and a weighted run gets neither. The
        // normalized dataset is therefore written only for an unweighted run with the box clear.
        if (!by_weight && Vornema.checked()) ClassicalSignificance(log, network, scores, groups);
        if (!by_weight && !Vornema.checked()) {
            // From here scores holds ratios: 1 means as much brokerage in a role as the group
            // sizes alone would give this broker, 2 means twice as much.
            tsmat expected = relative_brokerage(scores, groups.counts);
            scores.title = "Relative Brokerage (raw scores divided by expected values given group sizes)";
            save_dataset(Relativefn.text(), scores, older_conventions());
            PrintBrokerageScores(log, scores, groups.codes, 3);
            expected.title = "Expected Values (given number of groups and sizes of each group)";
            PrintBrokerageScores(log, expected, groups.codes, 3);
            Relativefn.saved(log);
        }
        Outputfn.saved(log);

        log.browse();
    }

    tivec read_partition(int n) const {
        tivec partition;
        try {
            partition = ParseDatasetTivec(PartF.text());
        } catch (const Error&) {
            // Replaces the reader's own message with one that names the text entered for the
            // vector.
            throw Error("Unable to open attribute vector " + PartF.text());
        }
        // The codes are looked up by node number, so the vector needs exactly one entry for each
        // node.
        if (partition.n() != n) {
            throw Error("The number of elements in " + PartF.text() + " does not match the number in " +
                        InputFn.text() + ".");
        }
        return partition;
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::KeywordCombo<BrokerageMethod> methodf{
        "methodf", "Method:", {"Unweighted", "Weighted"}, "UNWEIGHTED", {{"w", BrokerageMethod::weighted}}};
    ui::InputDataset PartF{"PartF", "Partition vector:"};
    ui::OutputDataset Relativefn{"Relativefn", "(Output) Normalized Brokerage:", "relativebrokerage"};
    ui::OutputDataset Outputfn{"Outputfn", "(Output) Un-normalized Brokerage:", "brokerage"};
    ui::CheckBox Vornema{"Vornema", "Vornema"};
};

/// The newer form of the same analysis, which computes nothing yet.
class TGouldFernandez final : public ui::Form {
public:
    TGouldFernandez() : Form("Gould and Fernandez Brokerage", 1090) {
        add(group("Files", InputNetFn, InputAttrFn, WhichRowCol, OutputFn), TypeOfScores,
            group("Values to Output", OutputValues), RadioGroup1,
            group(SignificanceTests, NumPermutations, RandomSeed));
        // Entry 3 is Standard errors; ticking it disables the whole permutation group, and
        // clearing it enables the group again.
        OutputValues.on_change([this] { SignificanceTests.set_enabled(!OutputValues.checked(3)); });
        require(InputNetFn);
    }

private:
    // Ticks Frequencies each time the form is activated and leaves the other entries as they were.
    void activate() override { OutputValues.set_checked(0, true); }
    void validate() override {
        // The attribute dataset must already exist under the name entered, otherwise the form asks
        // again.
        if (!HeaderFileExists(InputAttrFn.text())) ask_again();
    }

    ui::InputDataset InputNetFn{"InputNetFn", "Input network dataset:"};
    ui::InputDataset InputAttrFn{"InputAttrFn", "Input attribute dataset:"};
    ui::EditableComboBox WhichRowCol{"WhichRowCol", "Value:", {}, "Select variable:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Matrix Dataset:"};
    ui::RadioGroup TypeOfScores{
        "TypeOfScores", "Type of Scores", {"Simple counts", "Weighted inversely by number of alternatives"}};
    // The handlers address these entries by position from 0, so a new or moved entry also changes
    // which one disables the permutation fields.
    ui::CheckList OutputValues{
        "OutputValues", "", {"Frequencies", "Expected values", "Freq/Expected", "Standard errors", "p-values"}};
    ui::RadioGroup RadioGroup1{"RadioGroup1", "Significance tests", {"G && F (assumes dyadic indep)", "Permutation"}};
    ui::GroupBox SignificanceTests{"SignificanceTests", "Permutation test"};
    ui::Edit NumPermutations{"NumPermutations", "Permutations: ", "20000"};
    ui::Edit RandomSeed{"RandomSeed", "Random seed: ", "32767"};
};

}  // namespace

void RunBrokerageRoles() { ui::show<TBrokerageDlg>(); }
void ShowGouldFernandez() { ui::show<TGouldFernandez>(); }

}  // namespace kovalt
