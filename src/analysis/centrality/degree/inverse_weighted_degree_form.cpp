/*
 * Runs the inverse-weighted degree on every matrix of a square dataset and saves one table of
 * scores. Each matrix adds an outgoing and an incoming column under names that show whether the
 * scores are normalized. If all matrices prove symmetric, the table shrinks to a single column
 * before it is shown and saved.
 */
#include "analysis/centrality/degree/commands.h"
#include "analysis/centrality/degree/inverse_weighted_degree.h"
#include "core/matrix_tests.h"
#include "core/measure_table.h"
#include "dataset/input_checks.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view analysis_name = "Inverse-Weighted Degree Centrality";

class Tiwdcentrality final : public ui::Form {
public:
    Tiwdcentrality() : Form("  Inverse-Weighted Degree Centrality", 4167) {
        add(group("Files", Ifn.echoes("Input network dataset:"), OutputFn.echoes("Output measures:")),
            Output.columns(2),
            ui::note("In calculating degree, this program weights alters inversely by their degree. In-degree "
                     "discounts ties from nodes that send to everyone, and out-degree discounts ties to nodes that "
                     "everyone sends to."));
        OutputFn.follow(Ifn, "-IWD", ui::Stem::with_folder);
    }

private:
    void run() override {
        tlogfile log(analysis_name);
        ui::echo(log, Ifn, OutputFn);
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) const {
        tsmatds m = open_dataset_or_say(Ifn.text(), "Unable to open data file");
        require_square(m);
        // This ties the radio items of Output to the values of Scaling, so a change to one needs a
        // matching change to the other.
        const auto scaling = Output.as<Scaling>();
        const bool normalized = scaling == Scaling::normalized;
        const std::string prefix = normalized ? "n" : "";
        tsmat3 table = measure_table(m, fmt::format("{}{}", normalized ? "Normalized " : "", analysis_name));
        table.comments = {"Centralities based on " + BaseFileName(Ifn.text())};

        bool all_symmetric = true;
        // The loop steps m itself through the dataset. Within the body, m stands for matrix k.
        for (const int k : m.matrices()) {
            // One asymmetric matrix is enough to keep both columns for the whole dataset, because
            // the matrices share their column layout.
            all_symmetric &= IsSymmetric(m);
            const InverseWeightedDegrees scores = inverse_weighted_degrees(m, scaling);
            // The outgoing scores must be stored first, as the reduction below keeps column 1.
            store_measure(table, k, prefix + "OutIWD", scores.out);
            store_measure(table, k, prefix + "InIWD", scores.in);
        }
        // For symmetric data the two columns are equal: the tie to a partner equals the tie from
        // it, and the partner's row and column sums agree. The second can go, and the first loses
        // its direction in the label, becoming "IWD" or "nIWD".
        if (all_symmetric) {
            table.reallocsize(table.nr(), 1, table.nm());
            table.cdvn = {prefix + "IWD"};
        }
        displayasmatrix(log, table);
        save_dataset(OutputFn.text(), table);
    }

    ui::InputDataset Ifn{"Ifn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Scores:", "-IWD"};
    ui::RadioGroup Output{"Output", "Output options", {"Raw scores", "Normalized scores"}, 1};
};

}  // namespace

void ShowInverseWeightedDegree() { ui::show<Tiwdcentrality>(); }

}  // namespace kovalt
