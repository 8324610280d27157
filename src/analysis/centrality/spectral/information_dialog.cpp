/*
 * Runs information centrality on each matrix of a square dataset, printing the inverse, the scores
 * and their statistics. For each relation, analyse() builds the system, reports how the data were
 * adjusted, inverts it and turns the inverse into scores, which go to the output dataset and the
 * log. Progress goes to the main memo.
 */
#include "analysis/centrality/spectral/commands.h"
#include "analysis/centrality/spectral/information.h"
#include "core/columns.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "numeric/linear/inversion.h"
#include "numeric/statistics/measure_statistics.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

constexpr int column_width = 13;

// Neither message stops the run: they describe changes that information_system() has already made.
void report_adjustments(Log& log, const InformationSystem& system) {
    if (system.symmetrized) log.put("WARNING: Data matrix symmetrized by taking larger of Xij and Xji.");
    for (const int actor : system.isolates) {
        log.println("ERROR: Actor {} has degree zero. Data adjusted by adding 0.1 to this actor's data.", actor);
    }
}

tsmat invert_and_print(Log& log, tdmat a) {
    ui::add_to_main_memo("Inverting matrix ...");
    std::optional inverse = LuInvertExtended(std::move(a), ui::add_to_main_memo).inverse;
    // A network with several components that have ties gives a singular matrix, and the error then
    // ends the run for the remaining relations as well.
    if (!inverse) throw Error("Unable to invert matrix.");
    display(log, *inverse, {.w = column_width});
    ui::add_to_main_memo("Finished invert.");
    // The move is explicit because returning a dereferenced optional would copy the matrix.
    return std::move(*inverse);
}

void print_scores(Log& log, const tsmat& scores) {
    print_unless_large(log, scores, "", [&] { display(log, scores, {.w = column_width}); });
    print_measure_statistics(log, scores, {.w = column_width, .tit = "STATISTICS"});
    log.lf();
}

class TZeLenDlg final : public ui::Dialog {
public:
    TZeLenDlg() : Dialog("Information") {
        InputFn.echoes("Input dataset: ");
        add(InputFn, Diagonal.hint("If No, self-loops are ignored."), Output);
        Output.notes_saved("Output actor-by-centrality measure matrix saved as dataset ", SavedAs::path_column);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void run() override {
        const bool self_ties = Diagonal.settle();
        logfile log("Information centrality");
        ui::echo(log, InputFn);
        log.lf();
        analyse(log, diagonal_if(self_ties));
        log.put("INFORM = Information Centrality\n");
        Output.saved(log);
        log.browse();
    }

    // The type is qualified because the combo box Diagonal hides its name inside the class.
    void analyse(Log& log, kovalt::Diagonal diagonal) const {
        auto network = open_square<smatrix>(InputFn.text());
        const Waiting waiting("Calculating ....", Gauge::hidden);
        // One table serves all relations: column 1 is overwritten each time, while the title and
        // the row labels stay.
        tsmat scores;
        scores.title = "Actor Information Centralities";
        scores.rdvn = network.rdvn;
        DatasetWriter writer(Output.text(), older_conventions());
        for (const int k : network.matrices()) {
            InformationSystem system = information_system(network.take_matrix(), diagonal);
            // Comes before the inversion, so that the log explains the adjustments even if the
            // matrix turns out to be singular.
            report_adjustments(log, system);
            // Gives up the system's matrix, which nothing reads afterwards.
            storecol(scores, 1, information_scores(invert_and_print(log, std::move(system.a))), "Inform");
            ui::add_to_main_memo("Relation " + std::to_string(k));
            writer.append(scores);
            print_scores(log, scores);
        }
        writer.finish();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::YesNoCombo Diagonal{"Diagonal", "Include diagonals in calculations:", "NO", ui::FirstItem::no};
    ui::OutputDataset Output{"Output", "Output dataset:", "Information"};
};

}  // namespace

void RunInformationCentrality() { ui::show<TZeLenDlg>(); }

}  // namespace kovalt
