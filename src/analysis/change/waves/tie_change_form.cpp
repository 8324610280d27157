/*
 * Compares the time periods of one dataset, a matrix each, and stacks the matrices of change in a
 * single output dataset. run logs the chosen settings before build does the work, so they stand
 * ahead of the results. build keeps all periods in memory, because an earlier period may be
 * compared with several later ones, and hands each pair to tie_change.
 */
#include "analysis/change/waves/commands.h"
#include "analysis/change/waves/tie_change.h"
#include "dataset/dataset.h"
#include "platform/error.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class WhichPairs { adjacent, all };

class TTieChangeMatrices final : public ui::Form {
public:
    TTieChangeMatrices() : Form("Build Tie Change Matrices") {
        add(InputFn, OutputFn, Method, WhichPairs, OutputAs);
        OutputAs.set_enabled(false);
        OutputFn.follow(InputFn, "-tcm", ui::Stem::with_folder);
    }

private:
    void run() override {
        tlogfile log("Build Tie Change Matrices", standard_footer);
        log.putfn("Input dataset:", InputFn.text());
        log.putfn("Output dataset:", OutputFn.text());
        log.putstr("Method:", Method.text());
        log.putstr("Which change matrices to build:", WhichPairs.text());
        log.putstr("Output as:", OutputAs.text());
        log.lf();
        log.report([&] { build(log); });
    }

    void build(Log& log) const {
        const tsmat3 periods = load_dataset<tsmat3>(InputFn.text());
        const int count = periods.nm();
        // Refuses before the writer is constructed, so a dataset with a single period starts no
        // output.
        if (count < 2) throw Refusal("ERROR: Change matrices need at least two matrices.");
        const TieChangeMethod method = Method.as<TieChangeMethod>();
        // The radio group hides the enum of the same name, so the template argument is qualified;
        // in front of a double colon a variable is ignored in the lookup.
        const bool all_pairs = WhichPairs.as<kovalt::WhichPairs>() == WhichPairs::all;
        DatasetWriter writer(OutputFn.text());
        for (int s = 1; s < count; ++s) {
            // Depends on the earlier period alone, so one value serves every t of this s.
            const float top = period_maximum(periods.level(s));
            // For adjacent pairs the body runs once, with t = s + 1. Four periods give 3 matrices
            // that way, and 4 * 3 / 2 = 6 for all pairs, from T1T2, T1T3, T1T4 to T3T4.
            for (int t = s + 1; t <= (all_pairs ? count : s + 1); ++t) {
                tsmat change = tie_change(periods.level(s), periods.level(t), top, method);
                const std::string label = fmt::format("T{}T{}", s, t);
                // The label is the title only while the matrix is listed; in the dataset the
                // second argument of append tells the pairs apart.
                change.title = label;
                displayasmatrix(log, change, {.w = 0});
                change.title = "Changes Between Adjacent Time Periods";
                writer.append(change, label);
            }
        }
        writer.finish();
    }

    ui::InputDataset InputFn{"InputFn", "Input Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Change matrices:"};
    ui::RadioGroup Method{"Method", "Method",
                          ui::items_for<TieChangeMethod>(
                              "Difference:     Y12(i,j) = T2(i,j) - T1(i,j)",
                              "Improvement: if T2 >= T1 then Y = T2-T1 else Y = missing value",
                              "Formation:      if T1=1 then Y = missing value, else if T2 = 1 then Y = 1 else Y = 0"),
                          2};
    ui::RadioGroup WhichPairs{"WhichPairs", "If multiple input matrices, then construct ...",
                              ui::items_for<kovalt::WhichPairs>("change vars for adjacent time periods",
                                                                "change vars for all pairs of time periods")};
    ui::RadioGroup OutputAs{
        "OutputAs", "Output change vars ...", {"as separate datasets", "as one stacked dataset"}, 1};
};

}  // namespace

void ShowTieChangeMatrices() { ui::show<TTieChangeMatrices>(); }

}  // namespace kovalt
