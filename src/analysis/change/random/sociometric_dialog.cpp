/*
 * Runs the dialog that generates sociometric random graphs, from input fields to report and saved
 * dataset. A run checks the fields, opens the log, fixes one list of outdegrees and then generates
 * graph after graph, appending each to the dataset as it is made. The outdegrees and the graphs
 * draw on one seed in turn, so changing the order of these steps changes what a given seed
 * produces.
 */
#include <fmt/format.h>

#include "analysis/change/random/commands.h"
#include "analysis/change/random/generator_dialog.h"
#include "analysis/change/random/sociometric.h"
#include "base/strings.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr int most_nodes_printed = 50;

void print_outdegrees(Log& log, const std::vector<int>& degrees) {
    log.println("{:>7}{:>10}", " NODE ", "OUTDEGREE");
    log.println("{:>7}{:>10}", "======", "=========");
    for (std::size_t i = 0; i < degrees.size(); ++i) log.println("{:>7}{:>10}", i + 1, degrees[i]);
    log.lf();
}

class TRandomSocDlg final : public ui::Dialog {
public:
    TRandomSocDlg() : Dialog("Sociometric Random Graphs", 1020) {
        add(NoNodes.hint("Enter size of graph to be created."),
            NoGraphs.hint("Enter no. of random matrices/relations to create."),
            NoChoices.hint("Enter single value or <Dataset> <Row/Col> <#> to specify degree of each actor."), SelfLoops,
            RandSeed.hint("Enter any number between 1 and 32000."), OutputFn.button("SpeedButton1"));
        OutputFn.notes_saved("Sociometric random graph saved as dataset ", SavedAs::path_column);
        ask_again_after_error();
    }

private:
    // Writes the parsed answer back, so the field shows it in the standard yes/no form.
    void activate() override { SelfLoops.set_text(BoolToYesNo(SelfLoops.yes())); }

    void run() override {
        // The numbers are read only after the texts have converted; a failure here ends the run
        // before a log is opened.
        if (!generator_texts_convert({&NoNodes, &NoGraphs}, SelfLoops, RandSeed)) return;
        const int n = NoNodes.integer(), graphs = NoGraphs.integer();
        if (n < 1 || graphs < 1) throw Error("ERROR: The numbers of nodes and graphs must be at least 1.");
        const Diagonal diagonal = diagonal_if(SelfLoops.yes());
        RunSeed run_seed(RandSeed);
        Seed& seed = run_seed.seed;

        logfile log("Sociometric random graphs");
        log.footer.clear();
        log.putstr("# of nodes: ", n);
        log.putstr("# of graphs: ", graphs);
        log.putstr("Diagonal included?", SelfLoops.yes());
        log.putstr("Outdegree specification:", NoChoices.text());
        log.putstr("Random seed: ", run_seed.shown);
        log.lf();

        const tsvec values = specified_outdegrees(n);
        // Worked out once, so the graphs of a run share their outdegrees and differ only in who is
        // named.
        const std::vector<int> degrees =
            sociometric_outdegrees(std::span<const float>(values.begin(), values.size()), n, diagonal, seed);
        print_outdegrees(log, degrees);

        log.put("\nRANDOM GRAPHS:");
        DatasetWriter writer(OutputFn.text(), older_conventions(datatype::bytedt));
        for (int g = 0; g < graphs; ++g) {
            checkpoint(g, graphs);
            const tbmat graph = sociometric_graph(degrees, diagonal, seed);
            writer.append(graph);
            // Larger graphs are left out of the report but still go to the dataset.
            if (n <= most_nodes_printed) display(log, graph, {.w = 2, .d = 0});
        }
        // Finishing comes before the saved note and LastDataset, so a run that throws earlier
        // announces no dataset and leaves LastDataset as it was.
        writer.finish();
        OutputFn.saved(log);
        settings.LastDataset = OutputFn.text();
        log.browse();
    }

    /// Values as they are stored, also when read from a dataset.
    tsvec specified_outdegrees(int n) const {
        const std::string text = NoChoices.text();
        // Blank text is refused here, before the parser sees it.
        if (trimmed_view(text).empty()) throw Error("ERROR: No of choices not entered.");
        try {
            return ParseValueList<float>(text, n);
        } catch (const FileError&) {
            // File errors keep their own message; this handler has to stand before the one for
            // Error, which would replace it.
            throw;
        } catch (const Error&) {
            // Other failures to read the values are reported as if nothing had been entered.
            throw Error("ERROR: No of choices not entered.");
        }
    }

    ui::Edit NoNodes{"NoNodes", "Number of nodes:", "10"};
    ui::Edit NoGraphs{"NoGraphs", "Number of graphs:", "1"};
    ui::Edit NoChoices{"NoChoices", "# of choices per actor (Outdegree):"};
    ui::YesNoCombo SelfLoops{"SelfLoops", "Generate self-loops:", "NO"};
    ui::SeedEdit RandSeed{"RandSeed", "Random generator seed:", 999};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "SociometricRandomGraph"};
};

}  // namespace

void RunSociometricRandomGraphs() { ui::show<TRandomSocDlg>(); }

}  // namespace kovalt
