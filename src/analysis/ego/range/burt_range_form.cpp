/*
 * Runs the range measure from a dialog: it takes a network and a node attribute, turns the
 * attribute's values into group numbers, and computes the cohesion of each group and then the
 * range of each node. The group table goes to the log, while the range is both saved and printed.
 * Both computations use the same sparse ties and the same group numbers.
 */
#include "analysis/ego/ego_attributes.h"
#include "analysis/ego/range/burt_range.h"
#include "analysis/ego/range/commands.h"
#include "core/columns.h"
#include "dataset/dataset.h"
#include "numeric/statistics/frequencies.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"

namespace kovalt {
namespace {

constexpr std::string_view attribute_length = "Attribute vector must be same size as matrix rows.";

class TBurtRange final : public ui::Form {
public:
    TBurtRange() : Form("Burt 1983 Range", 4128) {
        InputNetFn.echoes("Input Network:");
        OutputFn.echoes("Output dataset:");
        add(group("Files", InputNetFn.button("SpeedButton1"), attribute, OutputFn.button("SpeedButton3")));
        add(row(EgoNetType.echoes("Ego Network Type:"), RadioGroup1));
        attribute.dataset.button("SpeedButton2");
        OutputFn.follow(InputNetFn, "-Range", ui::Stem::with_folder);
        warn_without_attribute_dataset(attribute);
    }

private:
    void run() override {
        logfile log("Burt 1983 Range");
        ui::echo(log, InputNetFn);
        log.putfn("Input Attribute:", attribute_line(attribute));
        ui::echo(log, EgoNetType, OutputFn);
        log.lf();
        log.report_despite_error([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmat network = load_dataset(InputNetFn.text());
        const tivec values = attribute.load<int>();
        // Missing cells become 0 here because the sums in group_cohesion and burt_range take each
        // cell as it stands.
        const SparseRows ties = ego_network_cells(network, ego_network_definition(EgoNetType), MissingCells::zero);
        // Must precede the computing, since the group vector is indexed by node number.
        require_attribute_for_each_node(network, values.n(), attribute_length);

        tifreq counts;
        for (const int value : values) {
            // A missing value forms no group of its own.
            if (!is_missing(value)) counts.addcase(value);
        }
        tsmat groups = counts.calc(tsortby::sValue);
        tivec group(values.n());
        for (int i = 1; i <= values.n(); ++i) {
            // The row of a value in the frequency table is its group number: with 10 in row 1 and
            // 30 in row 2, the values 30, 10, 30 become 2, 1, 2. Nodes with a missing value stay
            // at 0, which stands for no group.
            if (!is_missing(values[i])) group[i] = groups.rdvn.lookup(tostring(values[i]));
        }
        const tdvec cohesion = group_cohesion(ties, group, groups.nr());
        storevariable(groups, "Cohesion", cohesion);
        displayasmatrix(log, groups);

        // Starts without columns; storevariable supplies the one named Range.
        tsmat range(network.nr(), 0);
        range.rdvn = network.rdvn;
        range.title = "Burt 1983 range measure";
        storevariable(range, "Range", burt_range(ties, group, cohesion));
        save_dataset(OutputFn.text(), range);
        DisplayMatrix(log, range, {.pw = 32000, .w = 0});
        ui::echo(log, OutputFn);
    }

    ui::InputDataset InputNetFn{"InputNetFn", "Input Network Dataset:"};
    ui::AttributeChooser attribute{
        {"InputAttrFn", "Input Attribute dataset:"}, {"Dimension", "Dimension:"}, {"DimensionValue", "Value:"}};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures Dataset:"};
    ui::RadioGroup EgoNetType{"EgoNetType", "Definition of Ego Network", ego_network_items()};
    ui::RadioGroup RadioGroup1{"RadioGroup1", "Measure of Group Cohesion", {"Reagans-McEvily 2003"}};
};

}  // namespace

void ShowBurtRange() { ui::show<TBurtRange>(); }

}  // namespace kovalt
