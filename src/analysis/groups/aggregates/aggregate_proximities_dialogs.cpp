/*
 * Two dialogs that compare aggregates of proximity matrices, differing in how levels are put into
 * groups: one reads a partition and sets block 1 against the rest, the other reads an indicator
 * matrix whose groups may overlap. The shared base class runs the whole comparison and calls the
 * virtual methods for the parts that differ. It reads the groups, reshapes the levels, builds both
 * mean matrices, runs the permutation test, and only then saves the datasets and logs the results.
 * Settings other than the groups are remembered for both dialogs together.
 */
#include "analysis/groups/aggregates/aggregate_proximities.h"
#include "analysis/groups/aggregates/commands.h"
#include "base/number_text.h"
#include "base/random.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "numeric/random/permutations.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// What the two dialogs share; each keeps its own groups.
struct AggregateSettings {
    std::string input;
    std::string output = "agprox";
    std::string diagonal = "NO";
    std::string symmetric = "NO";
    std::string permutations = "2000";
};

std::string shown(double x) { return FloatToStrPad(x, 0, 3); }

/// The levels reshaped, with what the aggregates need to be put back into matrices.
struct Levels {
    tsmat reshaped;
    std::vector<std::pair<int, int>> cells;
    tsmat description;
    bool symmetric;
    bool diagonal;
};

class AggregateDialog : public ui::Dialog {
protected:
    // The browse handler is a lambda because the virtual call must wait until the dialog is used:
    // during this constructor the derived class does not exist yet and browse() has no body here.
    AggregateDialog(std::string_view caption, int help, std::string_view groups_caption)
        : Dialog(caption, help), Partition("Partition", groups_caption, {}, [this](ui::Edit& edit) { browse(edit); }) {
        Inputfn.echoes("Input dataset: ");
        add(Inputfn, Outputfn.echoes("Output dataset: "), Partition.button("SpeedButton3"), Diagonal, symmetric,
            Permutations);
        require(Inputfn);
    }

    // Partition is not restored from the shared settings, since the same text would mean a vector
    // in one dialog and a matrix in the other.
    void activate() override {
        const AggregateSettings& shared = ui::remembered<AggregateSettings>();
        Inputfn.set_text(shared.input);
        ui::ShowFileName(Inputfn, shared.input);
        Outputfn.set_text(shared.output);
        Diagonal.set_text(shared.diagonal);
        symmetric.set_text(shared.symmetric);
        Permutations.set_text(shared.permutations);
    }

    virtual void browse(ui::Edit& edit) = 0;

    /// Reads the groups: for each level, a row of flags for group 1 and group 2.
    virtual tbmat read_groups(Log& log, int levels, const tsmatds& input) = 0;
    // Called once, right before the permutation test; a dialog whose shuffle needs a seeded
    // generator overrides it.
    virtual void draw_seed() {}
    // Must rearrange p in place, as the permutation test uses it to say which row of flags each
    // level gets.
    virtual void shuffle(tivec& p) = 0;
    virtual void write_sizes(Log&, int, int) {}

    void run_comparison(std::string_view title, std::string_view groups_label, bool blank_before_distances) {
        AggregateSettings& shared = ui::remembered<AggregateSettings>();
        // Stored before anything is checked, so the entries are remembered even when the run
        // fails.
        shared = {Inputfn.text(), Outputfn.text(), Diagonal.text(), symmetric.text(), Permutations.text()};
        // A text that cannot be read as yes or no counts as no, here and for symmetry.
        bool diagonal = StrToBoolChecked(Diagonal.text()).value_or(false);
        bool is_symmetric = StrToBoolChecked(symmetric.text()).value_or(false);
        // Text that is not a whole number gives 0, which is raised to 1 further down.
        int permutations = Permutations.integer_or(0);

        logfile log(title);
        log.putstr(groups_label, Partition.text());
        ui::echo(log, Inputfn, Outputfn);
        log.lf();

        tsmatds input = open_dataset(Inputfn.text());
        const int levels = input.ds.infile().header().nm();
        // In a matrix that is not square, rows and columns are different things: there is no
        // triangle to mirror, and cell (i, i) is an ordinary cell that must be kept. The changed
        // symmetry is also put into the remembered settings; the diagonal is changed for this run
        // alone.
        if (input.nr() != input.nc()) {
            is_symmetric = false;
            shared.symmetric = "NO";
            diagonal = true;
        }
        // Comes before the cells are read, so that a wrong number of levels in the groups ends the
        // run early.
        const tbmat flags = read_groups(log, levels, input);
        const std::vector<std::pair<int, int>> cells = used_cells(input.nr(), input.nc(), is_symmetric, diagonal);
        tsmat reshaped(levels, static_cast<int>(cells.size()));
        // The loop moves input from matrix to matrix, so input itself serves as level t.
        for (const int t : input.matrices()) reshape_level(reshaped, t, input, cells);
        // Saved once the test is done, so that STOP leaves no results behind.
        std::vector<std::pair<std::string, tsmat>> saved{{OutputPath("reshaped"), reshaped}};
        int sizes[2] = {0, 0};
        for (int t = 1; t <= levels; ++t) {
            // With overlapping groups a level can add to both sizes, so their sum may exceed the
            // number of levels.
            for (const int g : {1, 2}) sizes[g - 1] += flags(t, g) != 0;
        }
        write_sizes(log, sizes[0], sizes[1]);

        for (const int g : {1, 2}) {
            // The identity numbering gives each level its own flags, so these are the observed
            // groups.
            const tsvec means = group_means(reshaped, flags, g, one2n(levels));
            tsmat aggregate(input.nr(), input.nc());
            aggregate.rdvn = input.rdvn;
            aggregate.cdvn = input.cdvn;
            aggregate.title = "Aggregate matrix based on " + Partition.text();
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const auto [i, j] = cells[c];
                aggregate(i, j) = means[static_cast<int>(c) + 1];
                // For symmetric data the used cells cover the lower triangle, so the mean for
                // (3,1) is also written to (1,3).
                if (is_symmetric) aggregate(j, i) = means[static_cast<int>(c) + 1];
            }
            log.put(fmt::format("Num = {}", sizes[g - 1]));
            // The group number is added to the output name: agprox gives agprox1 and agprox2.
            saved.emplace_back(Outputfn.text() + std::to_string(g), std::move(aggregate));
        }
        if (permutations < 1) {
            permutations = 1;
            shared.permutations = "1";
        }

        draw_seed();
        // The lambda is called on the spot to bound the life of the waiting window, which is gone
        // before the results are saved.
        const AggregateTest test = [&] {
            const Waiting waiting("Calculating ...");
            return aggregate_test(reshaped, flags, permutations, [this](tivec& p) { shuffle(p); });
        }();
        for (const auto& [name, result] : saved) save_dataset(name, result);
        log.put(fmt::format("N1 = {}", sizes[0]));
        log.put(fmt::format("N2 = {}", sizes[1]));
        log.put(fmt::format("Number of observations = {}", cells.size()));
        // This can be below the number asked for, as relabellings without a defined correlation
        // are not counted.
        log.put(fmt::format("Number of random permutations: {}", test.counted));
        log.lf();
        log.put("Observed correlation: " + shown(test.observed.correlation));
        log.put("Observed euclidean distance: " + shown(test.observed.distance));
        log.lf();
        log.put("Permutation avg corr: " + shown(test.average_correlation));
        log.put("Permutation avg distance: " + shown(test.average_distance));
        log.lf();
        log.put("p(corr >= obs): " + shown(test.p_correlation_large));
        log.put("p(corr <= obs): " + shown(test.p_correlation_small));
        if (blank_before_distances) log.lf();
        log.put("p(dist >= obs): " + shown(test.p_distance_large));
        log.put("p(dist <= obs): " + shown(test.p_distance_small));
        log.browse();
    }

    ui::InputDataset Inputfn{"Inputfn", "Input Dataset: "};
    ui::OutputDataset Outputfn{"Outputfn", "Output Dataset: ", "agprox"};
    ui::BrowseEdit Partition;
    ui::YesNoCombo Diagonal{"Diagonal", "Utilize diagonal values?", "NO", ui::FirstItem::no};
    ui::YesNoCombo symmetric{"symmetric", "Data are symmetric?", "NO", ui::FirstItem::no};
    ui::Edit Permutations{"Permutations", "No. of permutations:", "2000"};
};

class TCompareagproxdlg final : public AggregateDialog {
public:
    TCompareagproxdlg() : AggregateDialog("Compare Aggregate Proximities", 3167, "Partition Vector:") {}

private:
    void browse(ui::Edit& edit) override {
        // Completes the chosen dataset name into a column reference, the form that ParseValueList
        // is given in read_groups; the user can edit the column afterwards.
        if (ui::BrowseInputDataset(edit)) edit.set_text(edit.text() + " col 1");
    }

    void run() override { run_comparison("Compare Aggregate Proximity Matrices", "Partition:", true); }

    tbmat read_groups(Log& log, int levels, const tsmatds& input) override {
        tivec values(levels);
        // Without a partition all levels share one value and so fall into block 1. Group 2 is then
        // empty and its means are all missing.
        std::ranges::fill(values, 1);
        if (!Partition.empty()) {
            try {
                values = ParseValueList<int>(Partition.text(), levels);
            } catch (const Error&) {
                // Replaces the parser's own message with a hint about the expected form of the
                // entry.
                throw Error("Something wrong with the partition file -- is it in the form of DATASET COLUMN 1 ?");
            }
            if (values.n() != levels) {
                throw Error(fmt::format("ERROR: Level partition refers to {} matrices but the data have {}.",
                                        values.n(), levels));
            }
        }
        // Turns the partition's values into codes from 1 to k, so block 1 exists whatever numbers
        // the user chose. Only the log still shows the old values.
        const Renumbering<int> blocks = renumber(values);
        if (!Partition.empty()) print_blocks(log, blocks, input.mdvn);
        // Block 1 against all the others.
        tbmat flags(levels, 2);
        for (int t = 1; t <= levels; ++t) {
            // Each level lands in exactly one group. With three blocks, levels of blocks 2 and 3
            // are averaged together as group 2.
            flags(t, 1) = blocks.codes[t] == 1;
            flags(t, 2) = blocks.codes[t] != 1;
        }
        return flags;
    }

    static void print_blocks(Log& log, const Renumbering<int>& blocks, const tstrvec& labels) {
        log.put("Level");
        log.put(PadLeft("Block", 5) + PadLeft("Old Code", 9) + PadLeft("  Members:", 15));
        log.put("-----" + PadLeft("--------", 9) + "   " + std::string(15, '-'));
        for (int b = 1; b <= blocks.k(); ++b) {
            std::string members;
            for (int t = 1; t <= blocks.codes.n(); ++t) {
                // Levels without labels are listed by their number.
                if (blocks.codes[t] == b) members += " " + (labels.hasval() ? labels.labelget(t) : std::to_string(t));
            }
            log.put(fmt::format("{:5}{:8}   {}", b, blocks.values[b], members));
        }
        log.lf();
    }

    void shuffle(tivec& p) override { ShuffleSivector(p); }
};

class TCompareOvagproxdlg final : public AggregateDialog {
public:
    TCompareOvagproxdlg()
        : AggregateDialog("Compare Aggregate Proximity Matrices from overlapping groups", 3169,
                          "Group indicator matrix:") {}

private:
    void browse(ui::Edit& edit) override { ui::BrowseInputDataset(edit); }

    void run() override {
        run_comparison("Compare Overlapping Aggregate Proximity Matrices", "Group indicator matrix:", false);
    }

    tbmat read_groups(Log&, int levels, const tsmatds&) override {
        const bmatrix indicators = load_dataset<bmatrix>(Partition.text());
        // One row per level and one column per group. Columns beyond the second are not read.
        if (indicators.nr() != levels) {
            throw Error(fmt::format("ERROR: Group indicator matrix to {} matrices but the data have {}.",
                                    indicators.nr(), levels));
        }
        tbmat flags(levels, 2);
        for (int t = 1; t <= levels; ++t) {
            // The column is tested before the cell is read, so a matrix with one column leaves
            // group 2 empty. A row of 1 1 puts its level in both groups, and a row of 0 0 in
            // neither, though shuffling can hand that row to another level.
            for (const int g : {1, 2}) flags(t, g) = g <= indicators.nc() && indicators(t, g) != 0;
        }
        return flags;
    }

    void write_sizes(Log& log, int n1, int n2) override {
        log.put(fmt::format("n1 {}", n1));
        log.put(fmt::format("n2 {}", n2));
    }

    /// A generator that was never seeded would shuffle nothing.
    void draw_seed() override {
        // A generator that already has a seed is left alone, so its sequence carries on from where
        // it stands.
        if (system_generator.unseeded()) system_generator.randomize();
    }

    void shuffle(tivec& p) override { ShuffleDslvector(p); }
};

}  // namespace

void RunCompareAggregateProximities() { ui::show<TCompareagproxdlg>(); }
void RunCompareOverlappingAggregateProximities() { ui::show<TCompareOvagproxdlg>(); }

}  // namespace kovalt
