#include "base/strings.h"
#include "core/columns.h"
#include "dataset/dataset.h"
#include "datasetops/attributes/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TMissingRows final : public ui::Form {
public:
    TMissingRows() : Form("  Make Non-Valid Nodes Have Missing Rows", 4214) {
        add(group("Files", InputFn, OutputFn, AttrFn, row(Dim, Vars)),
            group("Options", Columns.echoes("Fill corresponding columns with missings as well:")));
        OutputFn.follow(InputFn, "-mr", ui::Stem::with_folder);
        AttrFn.on_change([this] { fill_variables(0); });
        Dim.on_change([this] { fill_variables(0); });
    }

private:
    Dimension dimension() const { return Dim.index() == 1 ? Dimension::rows : Dimension::columns; }

    void fill_variables(int index) {
        if (HeaderFileExists(AttrFn.text())) FillDimensionCombo(Vars, AttrFn.text(), dimension(), index);
    }

    void activate() override { fill_variables(Vars.index()); }

    bool every_node_valid() const {
        const std::string name = LowerCaseStr(AttrFn.text());
        return name.empty() || name == "none";
    }

    void run() override {
        tlogfile log("Make Non-Valid Nodes Have Missing Rows");
        ui::echo(log, InputFn);
        log.putstr("Input valid-nodes vector:", AttrFn.text() + "|" + (Vars.index() >= 0 ? Vars.text() : ""));
        ui::echo(log, Columns, OutputFn);
        log.lf();
        log.report([&] { blank_out(log); }, AfterFailure::show);
    }

    void blank_out(Log& log) {
        tsmatds network = open_dataset(InputFn.text());
        if (Columns.checked() && network.nr() != network.nc()) {
            log.println("Can't do corresponding columns when matrix is not square");
            log.lf();
            Columns.set_checked(false);
        }
        if (Vars.index() < 0) Vars.set_index(0);
        tsvec valid;
        if (!every_node_valid()) {
            const tsmat attributes = load_dataset(AttrFn.text());
            const int number = std::max(Vars.index(), 0) + 1;
            if (number > (dimension() == Dimension::columns ? attributes.nc() : attributes.nr()))
                throw Error(fmt::format("{} has no {} {}.", AttrFn.text(), Dim.text(), number));
            valid = dimension() == Dimension::columns ? extractcolumn<float>(attributes, number)
                                                      : extractrow<float>(attributes, number);
        }
        const bool columns_too = Columns.checked();
        DatasetWriter writer(OutputFn.text());
        for (const int k : network.matrices()) {
            checkpoint(k, network.nm());
            // A node without an entry counts as valid; only an entry of exactly 0 marks a non-responder.
            for (int j = 1; j <= std::min(valid.n(), network.nr()); ++j) {
                if (valid[j] != 0) continue;
                std::ranges::fill(network.row(j), missing_as<float>);
                if (columns_too)
                    for (int i = 1; i <= network.nr(); ++i) network(i, j) = missing_as<float>;
            }
            writer.append(network);
            displayasmatrix(log, network);
        }
        writer.finish(network);
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Network:"};
    ui::InputDataset AttrFn{"AttrFn", "Input attribute vector (1s are valid resps, 0s are not):"};
    ui::ComboBox Dim{"Dim", "", {"Column", "Row"}};
    ui::EditableComboBox Vars{"Vars", "", {}, "Vars"};
    ui::CheckBox Columns{"Columns", "Put missing values in corresponding columns as well"};
};

}  // namespace

void ShowMissingRows() { ui::show<TMissingRows>(); }

}  // namespace kovalt
