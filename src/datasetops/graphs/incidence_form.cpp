/*
 * Turns a network into its node-by-tie incidence matrix from a form. The run loads the network,
 * settles whether its ties count as directed, numbers them, and passes the numbered list both to
 * the matrix builder and to the labelling. Column t, tie t and label t therefore belong together,
 * and the list must not be reordered between the two calls. The result is saved before it is
 * listed in the log.
 */
#include "base/strings.h"
#include "core/node_list_queries.h"
#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "datasetops/graphs/commands.h"
#include "datasetops/graphs/tie_labels.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class DataType { directed, undirected, auto_detect };

/// A row for each node and a column for each tie, marked at its start and then at its end.
tsmat incidence_matrix(const tnodelist& network, const std::vector<NumberedTie>& ties, float start, float end) {
    // Tie numbers start at 1 while the vector starts at 0, hence ties[t - 1]. With start 1 and end
    // 2, a third tie from node 2 to node 5 gives m(2, 3) = 1 and m(5, 3) = 2.
    tsmat m(network.nr(), static_cast<int>(ties.size()));
    for (int t = 1; t <= m.nc(); ++t) {
        m(ties[t - 1].from, t) = start;
        // Written second, so a self-loop, which has one cell for both ends, keeps the end value.
        m(ties[t - 1].to, t) = end;
    }
    return m;
}

class TIncidenceMatrix final : public ui::Form {
public:
    TIncidenceMatrix() : Form("  Incidence Matrix", 4128) {
        add(group("Files", InputFn.echoes("Input Network:"), OutputFn.echoes("(Output) Linegraph")),
            DataType.echoes("Data type:"),
            group("Options", StartPoint.echoes("Value for startpoint of tie:"),
                  EndPoint.echoes("Value for endppoint of tie:")),
            SelfLoops.echoes("Allow self-loops:"), Labels);
        OutputFn.follow(InputFn, "-incid", ui::Stem::with_folder);
    }

private:
    /// An empty text is 1.
    static float value_of(const ui::Edit& edit) {
        return Trim(edit.text()).empty() ? 1 : static_cast<float>(edit.plain_real());
    }

    void validate() override {
        // The results are dropped: the calls put both texts through the same conversion that run
        // uses later.
        value_of(StartPoint);
        value_of(EndPoint);
    }

    void run() override {
        tlogfile log("LineGraph", standard_footer);
        ui::echo(log, InputFn, StartPoint, EndPoint, DataType, SelfLoops, OutputFn);
        log.lf();
        log.report(
            [&] {
                const auto network = load_dataset<tnodelistds>(InputFn.text());
                // The member DataType hides the enum of the same name here, so the type needs the
                // word enum in front.
                const auto type = DataType.as<enum DataType>();
                // Symmetry is tested only under auto-detect; a choice of directed stands even for
                // a symmetric network.
                const bool undirected =
                    type == DataType::undirected || (type == DataType::auto_detect && issymmetric(network));
                const auto ties = number_ties(network, {.undirected = undirected, .self_loops = SelfLoops.checked()});
                tsmat m = incidence_matrix(network, ties, value_of(StartPoint), value_of(EndPoint));
                m.rdvn = network.rdvn;
                m.cdvn = tie_labels(ties, network.rdvn, Labels.as<TieLabels>());
                save_dataset(OutputFn.text(), m);
                print_unless_large(log, m, {Measured::nodes}, {}, [&] { displayasmatrix(log, m, {.w = 6}); });
            },
            AfterFailure::show);
    }

    ui::InputDataset InputFn{"InputFn", "Input Network Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Incidence Matrix:"};
    ui::RadioGroup DataType{"DataType", "Data are ...", {"Directed", "Undirected", "Auto-detect"}, 2};
    ui::Edit StartPoint{"StartPoint", "Value to indicate startpoint of a tie:", "1"};
    ui::Edit EndPoint{"EndPoint", "Value to indicate endpoint of a tie:", "1"};
    ui::CheckBox SelfLoops{"SelfLoops", "Include Self-Loops"};
    ui::RadioGroup Labels{"Labels", "Label new nodes using ...", {"node labels (Jim-Jane)", "node numbers (1-3)"}};
};

}  // namespace

void ShowIncidenceMatrix() { ui::show<TIncidenceMatrix>(); }

}  // namespace kovalt
