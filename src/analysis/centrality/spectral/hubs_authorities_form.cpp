/*
 * Takes a square network and a number of dimensions from a form, and saves and displays the hub
 * and authority scores. The options are logged first; the analysis then loads, checks, computes
 * and saves in that order, so a failure on the way leaves no scores saved.
 */
#include "analysis/centrality/spectral/commands.h"
#include "analysis/centrality/spectral/hubs_authorities.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class THubsAndAuthorities final : public ui::Form {
public:
    THubsAndAuthorities() : Form("Hubs and Authorities", 4200) {
        add(group("Files", ifn, ofn), group("Parameters", dimensions.echoes("No. of dimensions:")));
        ofn.follow(ifn, "-HubAuth");
    }

private:
    void run() override {
        logfile log("Hubs and Authorities");
        ui::echo(log, ifn, ofn, dimensions);
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) const {
        const tsmat network = load_dataset(ifn.text());
        // Hubs and authorities share one set of row labels, which fits both just when rows and
        // columns are equal in number.
        if (!network.IsSquare()) throw Refusal("Matrix not square. Run tools|2-mode scaling|svd instead.");
        const Waiting waiting("Calculating ....", Gauge::hidden);
        // An entry that cannot be read as an integer counts as 1.
        const tsmat3 scores = hubs_and_authorities(network, dimensions.integer_or(1));
        save_dataset(ofn.text(), scores);
        DisplayDataset(log, scores, {.d = 3});
    }

    ui::InputDataset ifn{"ifn", "Input network:"};
    ui::OutputDataset ofn{"ofn", "Output scores:"};
    ui::Edit dimensions{"dimensions", "No. of dimensions: ", "1"};
};

}  // namespace

void ShowHubsAndAuthorities() { ui::show<THubsAndAuthorities>(); }

}  // namespace kovalt
