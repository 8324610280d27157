/*
 * Computes REGE similarities for a square dataset, saves them, prints them as percentages and
 * clusters them. The option record carries the settings between steps: activation writes it into
 * the fields, validation reads the fields back into it, and the computation takes it from there.
 * Clustering is the one step that may fail without ending the run, so the similarities are saved
 * and displayed before it.
 */
#include "analysis/positions/equivalence/commands.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/rege.h"
#include "numeric/clustering/clustering_report.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

class TContinuousDlg final : public ui::Dialog {
public:
    TContinuousDlg() : Dialog("Rege (Continuous)", 4310) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, MaxIteration, Convert, DiagramType, OutputSim, OutputPar);
        OutputPar.notes_saved("Partition-by-actor matrix saved as dataset ");
        require(InputFn, "File does not exist.");
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void activate() override {
        ShowDatasetName(InputFn, InputFn.text());
        MaxIteration.set_integer(options_.iterations);
        Convert.set_text(BoolToYesNo(options_.to_geodesics));
    }

    /// A text that does not convert resets its option and ends the command.
    void validate() override {
        // Convert is read first. If it fails, the iteration text is not looked at and the earlier
        // count stays; if only the count fails, it becomes 0 while the new Convert choice is kept.
        const auto to_geodesics = StrToBoolChecked(Convert.text());
        options_.to_geodesics = to_geodesics.value_or(false);
        if (!to_geodesics) return cancel();
        const auto iterations = StrToIntChecked(MaxIteration.text());
        options_.iterations = iterations.value_or(0);
        if (!iterations) cancel();
    }

    void run() override {
        logfile log("Regular Equivalence via White/Reitz Rege Algorithm");
        ui::echo(log, InputFn);
        log.lf();

        smatrix similarities = rege_similarities();
        similarities.save(OutputSim.text());
        // Changes the cells in place, so saving has to come first: a similarity of 0.87 stays 0.87
        // in the dataset but is printed and clustered as 87.
        for (float& cell : similarities.cells()) cell *= 100;
        similarities.title = fmt::format("REGE similarities ({} iterations)", options_.iterations);
        display(log, similarities, {.d = 0});
        log.lf();

        const bool clustered = cluster(log, similarities);
        log.println("Equivalence matrix saved as dataset {}.", OutputSim.text());
        log.browse();
        // Draws from the partition dataset, so it is tried only when the clustering went through.
        if (clustered) DiagramType.draw_if_wanted(OutputPar.text());
    }

    tsmat rege_similarities() const {
        auto relations = load_square<tsmat3>(InputFn.text());
        // Copied here because relations is moved into RegeSimilarities below, and the result still
        // needs its labels.
        const tstrvec rows = relations.rdvn, columns = relations.cdvn;
        const Waiting waiting("Calculating ...", Gauge::hidden);
        tsmat similarities = RegeSimilarities(std::move(relations), options_);
        similarities.rdvn = rows;
        similarities.cdvn = columns;
        return similarities;
    }

    /// The report is worth showing even if this fails.
    bool cluster(Log& log, const tsmat& percentages) const {
        try {
            JohnsonClustering(log, percentages, OutputPar.text(),
                              {.title = "Hierarchical Clustering of Equivalence Matrix"});
        } catch (const Error& failure) {
            // Only an Error is turned into a message; an exception of another type still leaves
            // run. Returning here also skips the note that the partition was saved.
            ErrorMessage(failure.what());
            return false;
        }
        OutputPar.saved(log);
        return true;
    }

    RegeOptions options_;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit MaxIteration{"MaxIteration", "Maximum number of iterations:"};
    ui::YesNoCombo Convert{"Convert", "Convert data to geodesic distances:", "NO"};
    DiagramTypeCombo DiagramType;
    ui::OutputDataset OutputSim{"OutputSim", "(Output) Similarity matrix:", "Rege"};
    ui::OutputDataset OutputPar{"OutputPar", "(Output) Partition matrix:", "RegePart"};
};

}  // namespace

void RunRege() { ui::show<TContinuousDlg>(); }

}  // namespace kovalt
