/*
 * Slides a window of fixed width along the slices of a stacked dataset and writes one cumulated
 * matrix for each place it can take. All slices are first stored in sparse form, since each slice
 * is used by up to as many windows as the window is wide. The windows are then computed and
 * appended one by one, so the finished matrices need not be held together.
 */
#include <cctype>

#include "analysis/change/waves/commands.h"
#include "analysis/change/waves/moving_windows.h"
#include "dataset/dataset.h"
#include "platform/error.h"
#include "platform/progress.h"
#include "report/log.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The whole number at the start of a text, blanks skipped: "3x" gives 3, a text that starts otherwise 0.
int leading_number(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return 0;
    int number = 0;
    for (std::size_t i = start; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        number = std::min(number * 10 + (text[i] - '0'), 1'000'000'000);
    }
    return number;
}

class TMovingWindows final : public ui::Form {
public:
    TMovingWindows() : Form("Building Moving Windows of Matrices") {
        add(InputFn, OutputFn, SlicesPerWindow, Method, ProgressBar1);
        OutputFn.follow(InputFn, "-win", ui::Stem::with_folder);
    }

private:
    void run() override {
        tlogfile log("Moving Windows", standard_footer);
        log.putfn("Input dataset:", InputFn.text());
        log.putstr("Output dataset:", OutputFn.text());
        log.putstr("Number of slices per window:", SlicesPerWindow.text());
        log.putstr("Method:", Method.text());
        log.lf();
        log.report([&] { build(log); });
    }

    void build(Log& log) const {
        // An empty text, a 0 or one that does not start with a digit gives width 1, so each window
        // is a single slice.
        const int width = std::max(leading_number(SlicesPerWindow.text()), 1);
        tsmatds input = open_dataset(InputFn.text());
        const int slice_count = input.nm();
        // A wider window would leave no place to put it. The check comes before the writer is
        // made, so a refusal starts no output.
        if (width > slice_count)
            throw Refusal(fmt::format("ERROR: A window of {} slices is larger than the {} slices of the input.", width,
                                      slice_count));
        tsparsemat3 slices(input.nr(), input.nc(), slice_count);
        // The dataset itself is passed as the slice, so it must be stored while the loop stands at
        // k.
        for (const int k : input.matrices()) {
            checkpoint(k - 1, slice_count);
            store_slice(slices, k, input);
        }
        const tstrvec slice_labels = input.mdvn;
        // Slices beyond the last label pass an empty one, for which slice_part falls back on the
        // slice number.
        const auto part = [&](int k) { return slice_part(k <= slice_labels.n() ? slice_labels[k] : "", k); };

        const Cumulation cumulation = Method.as<Cumulation>();
        // With 10 slices and width 3 there are 8 windows, and the last covers slices 8 to 10.
        const int windows = slice_count - width + 1;
        DatasetWriter writer(OutputFn.text());
        for (int t = 1; t <= windows; ++t) {
            checkpoint(t - 1, windows);
            tsmat window = cumulated_window(slices, t, width, cumulation);
            window.rdvn = input.rdvn;
            window.cdvn = input.cdvn;
            // Named after its first and last slice: without labels, width 3 at t = 2 gives 2-4,
            // and width 1 gives 2-2.
            writer.append(window, part(t) + "-" + part(t + width - 1));
        }
        writer.finish();
        log.println("New dataset written to disk. Too big to display");
    }

    ui::InputDataset InputFn{"InputFn", "Stacked dataset containing time slices (in chronological order):"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset containing cumulated time windows:"};
    ui::Edit SlicesPerWindow{"SlicesPerWindow", "Number of slices per window: ", "1"};
    // The choice is cast to Cumulation by its place, so the texts must follow the order of that
    // enum.
    ui::RadioGroup Method{"Method", "Method of Cumulation",
                          ui::items_for<Cumulation>("Sum", "Average", "Or (sum > 0 is a tie)")};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowMovingWindows() { ui::show<TMovingWindows>(); }

}  // namespace kovalt
