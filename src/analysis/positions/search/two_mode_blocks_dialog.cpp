/*
 * Splits the rows and the columns of a two-mode matrix into two classes each, by a genetic search
 * for the best fit to an ideal pattern. The two dialogs differ just in the model they hand to the
 * base class, which holds the pattern, names and titles. In run, rows and columns share one
 * chromosome, which starts from a split by margins, is improved in place and is then cut into two
 * partitions. These are saved separately and used to print the blocked matrix and its densities.
 */
#include <limits>

#include "analysis/positions/search/blockmodel_report.h"
#include "analysis/positions/search/commands.h"
#include "base/random.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "dataset/vector_datasets.h"
#include "numeric/blocks/block_density.h"
#include "numeric/blocks/two_mode_fitness.h"
#include "numeric/clustering/genetic_partition.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

// What sets one dialog apart from the other: the ideal pattern, the default output names, the word
// used in dataset titles and the page width for the blocked matrix.
struct TwoModeModel {
    std::string_view caption;
    TwoModeIdeal ideal;
    std::string_view rows;
    std::string_view columns;
    std::string_view title_word;
    int page_width;
};

/// Rows and columns of a two-mode matrix split into two classes each by a genetic search.
class TwoModeBlocksDialog : public ui::Taskparametersdlg {
protected:
    explicit TwoModeBlocksDialog(const TwoModeModel& model) : Taskparametersdlg(model.caption), model_(model) {
        // The default output names come from the model, as the two field declarations give none.
        rfn.set_text(model.rows);
        cfn.set_text(model.columns);
        add(parameters(rfn.echoes("Output row partition:"), cfn.echoes("Output column partition:")));
        rfn.notes_saved("Row partition saved as dataset ", SavedAs::path_column);
        cfn.notes_saved("Column partition saved as dataset ", SavedAs::path_column);
        propose(Inputfn);
        hand_back(Inputfn);
    }

    void run() override {
        const std::string input = StripExtension(Inputfn.text());
        logfile log(model_.caption);
        log.dataset(input);
        ui::echo(log, rfn, cfn);
        log.lf();

        auto x = load_dataset<smatrix>(input);
        require_cells(x, input);
        // Missing cells become 0 before the fitness and the first split are made, so the search,
        // the printed matrix and the densities all treat them as absent ties.
        for (float& cell : x.cells()) {
            if (is_missing(cell)) cell = 0;
        }
        const int nr = x.nr(), nc = x.nc();
        // Seeds the generator afresh, so two runs on the same data may end with different
        // partitions.
        system_generator.randomize();
        const TwoModeFitness fitness(x, model_.ideal);
        // Holds the row classes first and the column classes after them. With 3 rows and 2
        // columns, entries 1 to 3 are rows and entries 4 and 5 are columns.
        tivec chromosome = marginal_split(x);
        log.println("Starting fitness: {:.3f}", fitness(chromosome));
        // Improves chromosome in place, so the code below reads the final classes from it and not
        // the starting split.
        const double best = GeneticPartitionSearch(chromosome, {.rows = nr, .columns = nc}, fitness, system_generator);
        log.println("Final fitness: {:.3f}", best);
        if (model_.ideal == TwoModeIdeal::factions) log.println("Correlation to ideal: {:.3f}", fitness(chromosome));
        log.lf();

        tivec rows(nr), columns(nc);
        for (int i = 1; i <= nr; ++i) rows[i] = chromosome[i];
        // Skips the nr row entries: with 3 rows, column 1 is read from entry 4.
        for (int j = 1; j <= nc; ++j) columns[j] = chromosome[nr + j];
        // Writes one partition and returns whether that worked. With the word "Factions" and the
        // side "Row", the title is "Factions Row Partition" and the vector label "Row PARTITION".
        const auto save = [&](const std::string& name, const tivec& classes, const tstrvec& labels,
                              std::string_view side) {
            return saved_or_shown([&] {
                WriteVectorDataset(name, classes,
                                   {.dt = datatype::smallintdt,
                                    .element_labels = labels,
                                    .vector_label = fmt::format("{} PARTITION", side),
                                    .title = fmt::format("{} {} Partition", model_.title_word, side)});
            });
        };
        // The two results are kept apart, so a failure with the rows does not stop the columns
        // from being saved or the matrices from being shown.
        const bool rows_saved = save(rfn.text(), rows, x.rdvn, "Row");
        const bool columns_saved = save(cfn.text(), columns, x.cdvn, "Column");

        x.title = "Blocked Adjacency Matrix";
        DisplayMatrixBlocked(log, x, rows, columns, {.pw = model_.page_width, .w = 0});
        // Both sides have two classes, hence 2 and 2. Diagonal cells are included because rows and
        // columns are different things here, so cell (1,1) is an ordinary tie.
        tsmat densities = BlockDensityTable(x, rows, columns, 2, 2, true);
        densities.title = "Density matrix";
        display(log, densities, {.w = 0, .d = 3});
        // The note appears just for a partition that was really written.
        if (rows_saved) rfn.saved(log);
        if (columns_saved) cfn.saved(log);
        log.browse();
    }

    TwoModeModel model_;
    ui::OutputDataset rfn{"rfn", "(Output) Row Partition:"};
    ui::OutputDataset cfn{"cfn", "(Output) Column Partition:"};
};

// Fits the core/periphery pattern and sets the page width to the largest int, so that page width
// sets no practical limit on the blocked matrix.
class Ttwomodecatcpdlg final : public TwoModeBlocksDialog {
public:
    Ttwomodecatcpdlg()
        : TwoModeBlocksDialog({"2-Mode Categorical Core/Periphery Model", TwoModeIdeal::core_periphery, "rowCPpart",
                               "colCPpart", "Core/Periphery", std::numeric_limits<int>::max()}) {}
};

// Fits the factions pattern, with its own output names and a page width of 9999.
class Ttwomodefactionsdlg final : public TwoModeBlocksDialog {
public:
    Ttwomodefactionsdlg()
        : TwoModeBlocksDialog(
              {"2-Mode Factions", TwoModeIdeal::factions, "rowfactionspart", "colfactionspart", "Factions", 9999}) {}
};

}  // namespace

void RunTwoModeCategoricalCorePeriphery() { ui::show<Ttwomodecatcpdlg>(); }
void RunTwoModeFactions() { ui::show<Ttwomodefactionsdlg>(); }

}  // namespace kovalt
