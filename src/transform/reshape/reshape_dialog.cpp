#include <fmt/format.h>

#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/reshape/commands.h"
#include "ui/form.h"

namespace kovalt {
namespace {

struct Shape {
    int rows;
    int columns;
    int matrices;
};

/// The cells of every matrix in the order the data file holds them, regrouped into the new shape. Double precision
/// brings every stored type through unchanged.
std::vector<tdmat> regrouped(with_dataset<tdmat>& input, const Shape& shape) {
    std::vector<double> cells;
    cells.reserve(static_cast<std::size_t>(input.nr()) * input.nc() * input.nm());
    for ([[maybe_unused]] const int k : input.matrices())
        cells.insert(cells.end(), input.cells().begin(), input.cells().end());
    std::vector<tdmat> result;
    auto next = cells.begin();
    for (int k = 1; k <= shape.matrices; ++k) {
        tdmat& m = result.emplace_back(shape.rows, shape.columns);
        for (double& cell : m.cells()) cell = *next++;
    }
    return result;
}

class TReshapeDlg final : public ui::Dialog {
public:
    TReshapeDlg() : Dialog("Reshape", 1210) {
        add(InputFn.hint("Name of the file to be reshaped."), Output.hint("Name of file to contain reshaped data."),
            Rows.hint("Number of rows in reshaped matrix."), Cols.hint("Number of cols in reshaped matrix."),
            Mats.hint("Number of mats in reshaped matrix."));
        InputFn.on_browse([this] { show_dimensions(); });
        hand_back(InputFn);
        require_integer(Rows);
        require_integer(Cols);
        require_integer(Mats);
    }

private:
    void show_dimensions() {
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
        const long long desired = 1LL * Rows.integer() * Cols.integer() * Mats.integer();
        const long long held = 1LL * input->nr * input->nc * input->nm;
        if (Rows.integer() < 1 || Cols.integer() < 1 || Mats.integer() < 1 || desired > held)
            throw Error(fmt::format(
                "ERROR: {} x {} x {} cells are asked for, but the dataset holds {}. Each dimension must be at least 1.",
                Rows.integer(), Cols.integer(), Mats.integer(), held));
    }

    void run() override {
        logfile log("Reshape matrix");
        log.dataset(InputFn.text());
        log.lf();
        const datatype stored = ReadHeaderDatatype(InputFn.text());
        auto input = open_dataset<with_dataset<tdmat>>(InputFn.text());
        const std::vector<tdmat> matrices = regrouped(input, {Rows.integer(), Cols.integer(), Mats.integer()});

        DatasetWriter writer(Output.text(), stored);
        for (const tdmat& m : matrices) {
            writer.append(m);
            display(log, m);
        }
        tsmat description(Rows.integer(), Cols.integer());
        description.title = input.title;
        description.setnm(Mats.integer());
        writer.finish(description);
        log.println("Reshaped matrix saved as dataset {}", Output.text());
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
