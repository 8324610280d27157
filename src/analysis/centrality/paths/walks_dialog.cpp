/*
 * Counts the walks of each relation in a dataset and writes one matrix of totals per relation. A
 * run checks the maximum length, opens the input, then gives every matrix its own WalkCounter. One
 * loop lengthens and prints that counter until the maximum is reached, the shares settle or a
 * length has no walks. If the shares settled, the length reached goes back into the form.
 */
#include "analysis/centrality/paths/commands.h"
#include "analysis/centrality/paths/walks.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

struct WalkLimits {
    int max_length;
    /// The change of shares below which no longer walks are counted; missing for none.
    double criterion;
};

void print_walks(Log& log, const WalkCounter& walks) {
    display(log, walks.of_this_length(), {.tit = fmt::format("# of walks of length {}", walks.length())});
}

/// Counts and prints length after length. True if it ended because the shares had settled.
bool WalksForMatrix(Log& log, WalkCounter& walks, const WalkLimits& limits) {
    // The counter already holds length 1, so the ties are printed before the loop. A maximum of 5
    // therefore calls lengthen at most four times, and a maximum of 1 or less not at all.
    print_walks(log, walks);
    while (walks.length() < limits.max_length) {
        checkpoint();
        const std::optional<double> change = walks.lengthen();
        print_walks(log, walks);
        // This test must come before the change is dereferenced below. Leaving here returns false,
        // so the maximum in the form stays as entered.
        if (!change) {
            log.put("Matrix total is zero.");
            break;
        }
        log.println("Largest change in marginal proportions: {}", FloatToStrPad(*change, 0, 5));
        // A missing criterion switches the test off and the loop runs to the maximum. With 0.001,
        // changes of 0.02 and then 0.0004 stop it at the second.
        if (!is_missing(limits.criterion) && *change < limits.criterion) {
            log.put("Iterations stopped: convergence achieved.");
            return true;
        }
    }
    return false;
}

class TWalksDlg final : public ui::Dialog {
public:
    TWalksDlg() : Dialog("WalksDlg") {
        InputFn.echoes("Input dataset: ");
        add(InputFn, OutputFn, MaxLen, StopCrit.hint("If none then all walks up to specified length are produced."));
        MaxLen.hint("Enter new order for rows, OR Filename containing rows");
        OutputFn.notes_saved("Output matrix of total walks between nodes saved as dataset ", SavedAs::path_column);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    double criterion() const { return static_cast<float>(StrToFloatOrMissing(StopCrit.text())); }

    void activate() override { StopCrit.set_text(FloatToStrPad(criterion(), 0, 7)); }

    void run() override {
        const std::optional<int> max_length = StrToSmallintChecked(MaxLen.text());
        // The field is rewritten before the check, so a refused entry shows as 0 and the run ends
        // with no log opened.
        MaxLen.set_integer(max_length.value_or(0));
        if (!max_length) return;

        logfile log("Volume of walks of specified length");
        log.putstr("Maximum length:", *max_length);
        log.putstr("Stopping criterion:", criterion(), 7);
        ui::echo(log, InputFn);
        log.lf();
        count_walks(log, {*max_length, criterion()});
        OutputFn.saved(log);
        log.browse();
    }

    void count_walks(Log& log, const WalkLimits& limits) {
        tsmatds network = open_square(InputFn.text());
        const Waiting waiting("Calculating ...", Gauge::hidden);
        DatasetWriter writer(OutputFn.text(), older_conventions());
        for (const int k : network.matrices()) {
            if (network.nm() > 1) log.println("Relation #{}: {}\n", k, network.mdvn.labelget(k));
            WalkCounter walks(network.take_matrix());
            if (WalksForMatrix(log, walks, limits)) MaxLen.set_integer(walks.length());

            // A copy, because the counter gives out its total as const and the title has to be
            // set.
            tsmat total = walks.up_to_this_length();
            total.title = "Total number of walks";
            writer.append(total);
            display(log, total);
        }
        writer.finish();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Filename:", "NumWalks"};
    ui::Edit MaxLen{"MaxLen", "Max length of walks:", "5"};
    ui::Edit StopCrit{"StopCrit", "Stopping criterion (if any):"};
};

}  // namespace

void RunWalks() { ui::show<TWalksDlg>(); }

}  // namespace kovalt
