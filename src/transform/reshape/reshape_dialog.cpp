/*
 * Gives a dataset new numbers of rows, columns and matrices without rearranging its cells. Picking
 * an input fills in its present shape; validate checks the wanted shape against the cells held,
 * and run copies the data under a header with the new counts. What the log shows is read back from
 * the output dataset, so it has to follow the copy.
 */
#include <fmt/format.h>

#include "base/number_text.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_copy.h"
#include "storage/dataset_names.h"
#include "storage/ufile.h"
#include "transform/reshape/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TReshapeDlg final : public ui::Dialog {
public:
    TReshapeDlg() : Dialog("Reshape", 1210) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.hint("Name of the file to be reshaped."), Output.hint("Name of file to contain reshaped data."),
            Rows.hint("Number of rows in reshaped matrix."), Cols.hint("Number of cols in reshaped matrix."),
            Mats.hint("Number of mats in reshaped matrix."));
        InputFn.on_browse([this] { show_dimensions(); });
        Output.notes_saved("Reshaped matrix saved as dataset ");
        hand_back(InputFn);
        ask_again_after_error();
        for (ui::Edit* number : {&Rows, &Cols, &Mats}) default_unless_integer(*number, 0, StrToIntChecked);
    }

private:
    void show_dimensions() {
        // An input whose dimensions cannot be read leaves the three numbers as they were.
        if (const std::optional<DatasetShape> shape = DatasetDimensions(InputFn.text())) {
            Rows.set_integer(shape->nr);
            Cols.set_integer(shape->nc);
            Mats.set_integer(shape->nm);
        }
    }

    void validate() override {
        const std::optional<DatasetShape> input = DatasetDimensions(InputFn.text());
        if (!input) throw Error("Dataset " + InputFn.text() + " does not exist or cannot be read.");
        if (ReadHeaderDatatype(InputFn.text()) == datatype::nodelistdt)
            throw Error("ERROR: A dataset of node lists cannot be reshaped.");
        // Starting from 1LL makes the product a long long: 50000 x 50000 x 1 is 2500000000, more
        // than a 32-bit int holds.
        const long long desired = 1LL * Rows.integer() * Cols.integer() * Mats.integer();
        const long long held = 1LL * input->nr * input->nc * input->nm;
        // Each number is tested by itself because two negatives would pass as a product: -2 x -3 x
        // 1 is 6. Asking for fewer cells than are held is allowed, so 12 cells can become 2 x 5 x
        // 1.
        if (Rows.integer() < 1 || Cols.integer() < 1 || Mats.integer() < 1 || desired > held)
            throw Error(fmt::format(
                "ERROR: {} x {} x {} cells are asked for, but the dataset holds {}. Each dimension must be at least 1.",
                Rows.integer(), Cols.integer(), Mats.integer(), held));
    }

    /// The data file is copied as it is, so every stored type keeps its values exactly, and only the header
    /// changes; the copy is then read back one matrix at a time.
    void run() override {
        logfile log("Reshape matrix");
        ui::echo(log, InputFn);
        log.lf();
        const std::optional<DatasetPlaces> from = places_to_read(InputFn.text());
        if (!from) throw FileError("Dataset " + InputFn.text() + " does not exist or cannot be read.");
        DatasetHeader header = ufile(*from, Generation::newer, SurplusNotice::given).header();
        // Only the count of each dimension is set and its second part is left empty, so nothing
        // kept there for the old shape is carried into the new one.
        header.rows = {Rows.integer(), {}};
        header.columns = {Cols.integer(), {}};
        header.matrices = {Mats.integer(), {}};
        copy_cells_under_header(*from, places_to_write(Output.text()), std::move(header));

        auto output = open_dataset<with_dataset<tdmat>>(Output.text());
        // Stepping through matrices() makes each matrix current in output, which is why k itself
        // is unused.
        for ([[maybe_unused]] const int k : output.matrices()) display(log, output);
        Output.saved(log);

        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Reshaped"};
    ui::Edit Rows{"Rows", "# of rows desired:", "0"};
    ui::Edit Cols{"Cols", "# of cols desired:", "0"};
    ui::Edit Mats{"Mats", "# of matrices desired:", "1"};
};

}  // namespace

void RunReshape() { ui::show<TReshapeDlg>(); }

}  // namespace kovalt
