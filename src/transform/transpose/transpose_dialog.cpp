/*
 * Runs the dialog that transposes each matrix of a dataset and writes the results to a new dataset
 * in the same order. The matrices are handled one at a time: each is taken from the input,
 * transposed in place, appended to the output and then printed if it is not too large.
 */
#include "core/transpose.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "transform/transpose/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view suffix = "-Transp";

class TTransposeDlg final : public ui::Dialog {
public:
    TTransposeDlg() : Dialog("Transpose", 1190) {
        add(InputFn.hint("Name of file to be transposed."),
            Output.hint("Name of the file to contain transposed data."));
        Output.follow(InputFn, suffix, ui::Stem::with_folder);
        Output.notes_saved("Transposed matrix saved as dataset ");
        propose(InputFn, Output);
    }

private:
    void activate() override { ProposeOutputName(Output, suffix, InputFn.text()); }

    void run() override {
        logfile log("Transpose");
        ui::echo(log, InputFn, Output);
        log.lf();

        tsmatds x = open_dataset(InputFn.text());
        DatasetWriter writer(Output.text());
        for (const int k : x.matrices()) {
            checkpoint(k, x.nm());
            tsmat y = x.take_matrix();
            // The title belongs to the untransposed matrix, so it is dropped before the result is
            // saved and displayed.
            y.title.clear();
            transpose(y);
            writer.append(y);
            print_unless_large(log, y, {Measured::nodes}, {}, [&] { DisplayMatrixDefault(log, y); });
        }
        // The writer is finished before the log reports the dataset as saved, so an exception
        // while writing prevents that message.
        writer.finish();
        Output.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Transpose"};
};

}  // namespace

void RunTranspose() { ui::show<TTransposeDlg>(); }

}  // namespace kovalt
