/*
 * Takes the user's network, runs the rewiring search on it in memory and logs the clustering and
 * average distance before and after. The form's choices go to the search as options, and the
 * network it leaves is retitled with the final scores, saved and, unless large, displayed. While
 * the search runs, Escape only raises a flag, which the search reads through the stop callback, so
 * an interrupted run still reports and saves what it has reached.
 */
#include <fmt/format.h>

#include "analysis/change/rewire/commands.h"
#include "analysis/change/rewire/rewire.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The choice is cast to RewireObjective by its place, so these texts must keep the order of that
// enum.
const ui::Texts objectives{"Maximize clustering coefficient",   "Minimize clustering coefficient",
                           "Maximize geodesic distance",        "Minimize geodesic distance",
                           "Min CC and min Distance",           "Min CC and max Dist (reverse SW)",
                           "Max CC and min Dist (Small World)", "Max CC and max Dist"};
// Runs parallel to the objectives above: an entry added or moved in one list needs the same in the
// other.
const ui::Texts suffixes{"-MaxCC",       "-MinCC",       "-MaxCPL",      "-MinCPL",
                         "-MinCCMinCPL", "-MinCCMaxCPL", "-MaxCCMinCPL", "-MaxCCMaxCPL"};

/// Trials between two looks at the keyboard.
constexpr std::int64_t trials_per_poll = 64;

// Scores are logged with three decimals, so 0.66667 shows as 0.667.
std::string fixed(double x) { return fmt::format("{:.3f}", x); }

class TRewireDlg final : public ui::Form {
public:
    TRewireDlg() : Form("Rewire Network to Optimize Measures") {
        add(inputfn, outputfn, pMaxChanges, pObjective.columns(2), pWhichCC);
        require(inputfn);
        inputfn.on_change([this] { propose_output(); });
        pObjective.on_change([this] { propose_output(); });
        on_escape_while_running([this] {
            breaking_ = true;
            show_information("Breaking -- please wait.");
        });
    }

private:
    // Runs on a change of input or objective and replaces the output name, also one typed by hand.
    // With the third objective, the input's name without its extension gets -MaxCPL.
    void propose_output() {
        outputfn.set_text(StripExtension(inputfn.text()) + suffixes[static_cast<std::size_t>(pObjective.index())]);
    }

    void run() override {
        logfile log("Rewire Graph");
        log.dataset(inputfn.text());
        log.putstr("Objective:", pObjective.text());
        log.putfn("Output dataset:", outputfn.text());
        log.lf();
        log.report([&] { rewire_network(log); });
    }

    void rewire_network(Log& log) const {
        timat network = load_dataset<timat>(inputfn.text());
        require_network_shape(network, inputfn.text());
        const int n = network.calcn();
        const RewireOptions options{.objective = pObjective.as<RewireObjective>(),
                                    .clustering = pWhichCC.as<ClusteringKind>(),
                                    .most_changes = pMaxChanges.integer_or(INT32_MAX),
                                    .stop = escape_poll()};
        SystemGenerator& generator = system_generator;
        const RewireResult result = [&] {
            // Fewer than two nodes leave no pair to move a tie between, so the search is skipped
            // and both score sets describe the untouched network.
            return n < 2 ? RewireResult{rewire_scores(network, options.clustering),
                                        rewire_scores(network, options.clustering)}
                         : rewire(network, options, generator);
        }();
        const auto average = [&](const RewireScores& scores) {
            // The sum covers all ordered pairs, n * (n - 1) of them: with 3 nodes and a sum of 9
            // the average is 9 / 6 = 1.5. Starting the product with a double keeps it out of int
            // range trouble on large networks, and n < 2 is caught first because the divisor would
            // be 0.
            return n < 2 || is_missing(scores.geodesic_sum) ? missing : scores.geodesic_sum / (double{1} * n * (n - 1));
        };
        const auto print_scores = [&](std::string_view heading, const RewireScores& scores) {
            log.put(heading);
            log.put("Clustering coef  = " + fixed(scores.clustering));
            log.put("Avg Geo Distance = " + fixed(average(scores)));
        };
        print_scores("Initial Scores (prior to optimization)", result.initial);
        log.println("Max Changes = {}\n", options.most_changes);
        print_scores("Final Scores (after optimization)", result.final);
        log.lf();

        network.title =
            fmt::format("Rewired Network with cc = {} and cpl = {}", FloatToStrPad(result.final.clustering, 0, 3),
                        FloatToStrPad(average(result.final), 0, 3));
        outputfn.save(log, network);
        print_unless_large(log, network, {Measured::nodes}, "", [&] { displayasmatrix(log, network, {.w = 0}); });
    }

    /// Escape ends the search after the trial that it interrupts.
    std::function<bool()> escape_poll() const {
        // Cleared for each run, or an Escape from an earlier run would end the next search at its
        // first trial. The field is mutable because run's helpers are const.
        breaking_ = false;
        // The callback keeps its own trial count and looks for input at trials 64, 128 and so on,
        // but returns the flag at each trial. It captures the form, so it must not outlive it.
        return [this, trials = std::int64_t{0}]() mutable {
            if (++trials % trials_per_poll == 0) static_cast<void>(StopRequested());
            return breaking_;
        };
    }

    mutable bool breaking_ = false;

    ui::InputDataset inputfn{"inputfn", "Input Dataset:"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "Rewired-"};
    ui::Edit pMaxChanges{"pMaxChanges", "Number of changes to make:", "unlimited"};
    ui::RadioGroup pObjective{"pObjective", "What do you want to do?", objectives};
    ui::RadioGroup pWhichCC{"pWhichCC", "Clustering Coef:", {"Weighted", "Unweighted"}};
};

}  // namespace

void ShowRewire() { ui::show<TRewireDlg>(); }

}  // namespace kovalt
