/*
 * Asks for a network, a method and an attenuation factor, and writes two datasets: influence
 * between pairs of nodes and a score table per node. run() settles the options and logs them, then
 * analyse() handles the matrices of the input one after another, appending one result to each
 * output. The name proposed for the scores follows the input and the method.
 */
#include "analysis/centrality/spectral/commands.h"
#include "analysis/centrality/spectral/influence.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The name is what the log shows; the method decides the calculation. An entry that gives no
// method runs as hubbell.
struct NamedMethod {
    std::string_view name;
    InfluenceMethod method = InfluenceMethod::hubbell;
};

class TInfluenceDlg final : public ui::Dialog {
public:
    TInfluenceDlg() : Dialog("Influence", 4190) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, CompMethod,
            AttFactor.hint("This values should be < reciprocal of the absolute value of the dominant eigenvalue."),
            Divide.hint("Yes guarentees that the series will converge."), Output, outputvec);
        InputFn.on_change([this] { propose_score_name(); });
        CompMethod.on_change([this] { propose_score_name(); });
        Output.notes_saved("Dyadic influence matrix saved as dataset ");
        outputvec.notes_saved("Node-level influence score saved as dataset ");
        propose(InputFn, Output);
        ask_again_after_error();
    }

private:
    void propose_score_name() {
        const int item = CompMethod.index();
        // Text that matches no item has an index below 0, and then goes into the name as typed.
        const std::string method = item >= 0 ? CompMethod.items()[item] : CompMethod.text();
        outputvec.set_text(StripExtension(InputFn.text()) + "-" + method);
    }

    void activate() override {
        // Setting the method can trigger propose_score_name(), which would replace the score name,
        // so the name is put back afterwards.
        const std::string remembered_name = outputvec.text();
        CompMethod.set_index(0);
        outputvec.set_text(remembered_name);
        if (const std::optional beta = AttFactor.try_real()) AttFactor.set_text(FloatToStrDecimals(*beta, 6));
        OKBtn.focus();
    }

    void run() override {
        const double beta = AttFactor.plain_real();
        // Input that matches no keyword gives an empty name and hubbell.
        const auto [method_name, method] = CompMethod.read().value_or(NamedMethod());
        const InfluenceOptions options{.method = method, .beta = beta, .divide_by_sum = Divide.settle()};

        logfile log("Influence");
        log.putstr("Attenuation factor:", options.beta, 7);
        log.putstr("Method:", method_name);
        log.putstr("Divide by sum?", options.divide_by_sum);
        ui::echo(log, InputFn);
        log.lf();
        analyse(log, options);
        // Reached only if analyse() returns, so the notes and LastDataset never refer to a run
        // that ended in an error.
        Output.saved(log);
        outputvec.saved(log);
        log.browse();
        settings.LastDataset = Output.text();
    }

    void analyse(Log& log, const InfluenceOptions& options) const {
        auto network = open_square<smatrix>(InputFn.text());
        const Waiting waiting("Calculating ....", Gauge::hidden);
        // Both writers stay open across the loop, so that matrix k of either output belongs to
        // matrix k of the input.
        DatasetWriter dyadic_writer(Output.text(), older_conventions());
        DatasetWriter overall_writer(outputvec.text(), older_conventions());
        for ([[maybe_unused]] const int k : network.matrices()) {
            const std::optional dyadic = dyadic_influence(network, options);
            // One singular matrix ends the whole run, before either writer is finished, even if
            // earlier matrices succeeded.
            if (!dyadic) throw Error("ERROR: Matrix cannot be inverted. Try a different attenuation factor.");
            display(log, *dyadic);
            dyadic_writer.append(*dyadic);
            const tsmat overall = overall_influence(*dyadic);
            display(log, overall);
            overall_writer.append(overall);
        }
        dyadic_writer.finish();
        overall_writer.finish();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    // The letters are the keywords that select an entry. "b" names no method of its own and so
    // shares the calculation of "h".
    ui::KeywordCombo<NamedMethod> CompMethod{"CompMethod",
                                             "Computational Method:",
                                             {"Hubbell", "Katz", "Taylor"},
                                             "Hubbell",
                                             {{"h", {"HUBBELL"}},
                                              {"k", {"KATZ", InfluenceMethod::katz}},
                                              {"t", {"TAYLOR", InfluenceMethod::taylor}},
                                              {"b", {"BONACICH"}}}};
    ui::Edit AttFactor{"AttFactor", "Attenuation Factor (Beta):", "1"};
    ui::YesNoCombo Divide{"Divide", "Divide matrix by overall sum?:", "NO", ui::FirstItem::no};
    ui::OutputDataset Output{"Output", "(output) Dyadic influence:", "DyadicInfluence"};
    ui::OutputDataset outputvec{"outputvec", "(output) Overall influence:", "InfluenceScore"};
};

}  // namespace

void RunInfluence() { ui::show<TInfluenceDlg>(); }

}  // namespace kovalt
