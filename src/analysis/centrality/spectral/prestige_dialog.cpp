/*
 * Asks for a network, an iteration limit and a method, then fits prestige scores, logs them and
 * saves them as a dataset. The run first copies the answers into members, from which the analysis
 * takes the limit and the method and from which activate refills the controls. The output name
 * follows the input name.
 */
#include "analysis/centrality/spectral/commands.h"
#include "analysis/centrality/spectral/prestige.h"
#include "base/random.h"
#include "base/strings.h"
#include "core/columns.h"
#include "dataset/older_matrix.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

class TPrestigedlg final : public ui::TAskParametersForm {
public:
    TPrestigedlg() : TAskParametersForm("Prestige", "") {
        Inputfn.echoes("Input dataset: ");
        Outputfn.echoes("Output dataset:");
        add(parameters(maxitf, Methodf));
        Outputfn.set_text("Prestige");
        Outputfn.notes_saved("Prestige scores saved as dataset ", SavedAs::path_column);
        Inputfn.on_change([this] { Outputfn.set_text("prest" + FileNameOnly(Inputfn.text())); });
        propose(Inputfn, Outputfn);
    }

private:
    // The method is written back as a text whose initial is what run reads, so the two must agree
    // on C for correlation.
    void activate() override {
        ui::ProposeOutputName(Outputfn, "prest", last_input_);
        maxitf.set_integer(max_iterations_);
        Methodf.set_text(method_ == PrestigeFit::correlation ? "Correlation" : "Least squares");
    }

    void run() override {
        // The answers are stored before any work is done, so they are kept even if the analysis
        // throws.
        last_input_ = Inputfn.text();
        max_iterations_ = maxitf.integer();
        // The box can be edited, so only the initial is tested: C selects correlation, and any
        // other text falls back to least squares.
        method_ = initial_of(Methodf.text()) == 'C' ? PrestigeFit::correlation : PrestigeFit::least_squares;

        logfile log("Prestige");
        ui::echo(log, Inputfn);
        log.putstr("Maximum iterations:", max_iterations_);
        ui::echo(log, Outputfn);
        log.lf();
        analyse(log);
        log.browse();
        // Reached only if the analysis did not throw, so a failed run leaves the last dataset as
        // it was.
        settings.LastDataset = Outputfn.text();
    }

    void analyse(Log& log) const {
        const auto network = load_dataset<smatrix>(Inputfn.text());
        // Rows and columns must be the same nodes, because a node's score is weighed both as
        // chooser and as chosen.
        if (!network.IsSquare()) throw Error("File " + Inputfn.text() + " does not contain a square matrix.");
        // fit_prestige draws from this generator without seeding it. Seeding here varies the
        // shaken starting points, so two runs on the same data can differ slightly.
        system_generator.randomize();
        const Prestige prestige = fit_prestige(network, method_, max_iterations_, system_generator);
        log.println("Fit = {}  (small is good)", FloatToStrPad(prestige.fit, 0, 4));
        log.println("Correlation = {}", FloatToStrPad(prestige.correlation, 0, 4));
        log.println("Number of iterations: {}", prestige.iterations);

        smatrix table;
        table.title = "Prestige scores";
        table.rdvn = network.rdvn;
        appendcol(table, "Prestige", prestige.scores);
        display(log, table, {.w = 7, .d = 3});
        Outputfn.save(log, table);
    }

    ui::Edit maxitf{"maxitf", "Maximum interations:"};
    ui::EditableComboBox Methodf{"Methodf", "Method:", {"Least Squares", "Correlation"}};

    // The answers of the latest run; the limit and the method start from the defaults given here.
    std::string last_input_;
    int max_iterations_ = 5000;
    PrestigeFit method_ = PrestigeFit::least_squares;
};

}  // namespace

void RunPrestige() {
    WarningMessage("This is an experimental routine. Please do not rely on the results.");
    ui::show<TPrestigedlg>();
}

}  // namespace kovalt
