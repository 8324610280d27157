/*
 * A form that asks for a network, an optional attribute and four effect sizes, then simulates a
 * second slice and saves both slices as one dataset. The effect sizes are read from the grid by
 * validate() and again when the simulation starts. Problems found only after the network is
 * loaded, such as a matrix that is not square or an attribute of the wrong length, are shown in a
 * message and the form is asked for again.
 */
#include "analysis/change/ict/attribute_values.h"
#include "analysis/change/ict/change_simulator.h"
#include "analysis/change/ict/commands.h"
#include "base/number_text.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Links a key of the grid to the member it sets, so that one loop in effects() reads them all. The
// names have to equal the keys set in the constructor.
struct NamedEffect {
    std::string_view name;
    double ChangeEffects::*value;
};

constexpr NamedEffect named_effects[] = {{"Baseline", &ChangeEffects::baseline},
                                         {"Reciprocity", &ChangeEffects::reciprocity},
                                         {"Transitivity", &ChangeEffects::transitivity},
                                         {"Homophily", &ChangeEffects::homophily}};

class TIndividualChangeSimulator final : public ui::Form {
public:
    TIndividualChangeSimulator() : Form("  Individual Change Simulator", 4129) {
        add(group("Files", InputNetFn, Attribute, OutputFn));
        add(ui::row(ui::column(ProcessToModel, TiesToModel, CountNonChanges, constantk), paramvalues));
        OutputFn.follow(InputNetFn, "-ics");
        paramvalues.set_cells({{"Key", "Value"},
                               {"Baseline", "0.1"},
                               {"Reciprocity", "0.5"},
                               {"Transitivity", "0.5"},
                               {"Homophily", "0.0"}});
        // Only the formation of outgoing ties is simulated.
        keep_to_default(ProcessToModel, 0);
        keep_to_default(TiesToModel, 1);
        require(InputNetFn);
    }

private:
    void keep_to_default(ui::RadioGroup& choice, int simulated) {
        choice.on_change([&choice, simulated] {
            // Ends the handler when the simulated choice is set, including when set_index() below
            // should trigger it again.
            if (choice.index() == simulated) return;
            show_information("Not yet implemented");
            choice.set_index(simulated);
        });
    }

    /// An absent or empty value is 0; any other that is no number is refused.
    ChangeEffects effects() const {
        ChangeEffects effects;
        for (const auto& [name, value] : named_effects) {
            const std::string text = paramvalues.value(name);
            // An emptied Baseline thus means 0, not the 0.1 it started with.
            const std::optional<double> number = text.empty() ? 0.0 : parse_real(text);
            if (!number) throw Error(fmt::format("Not a valid value for {}: {}", name, text));
            effects.*value = *number;
        }
        return effects;
    }

    // Called for its exception alone; the values are dropped and read again by simulate().
    void validate() override { (void)effects(); }

    void run() override {
        logfile log("Individual Change Simulator)");
        log.putfn("Input T1 Network:", InputNetFn.text());
        Attribute.echo(log, "Input Attribute:");
        log.putstr("Ties to model:", TiesToModel.text());
        log.putstr("Process to model:", ProcessToModel.text());
        log.putfn("Output dataset:", OutputFn.text());
        log.lf();
        log.println("Parameters Values:");
        const std::vector<ui::Texts> rows = paramvalues.cells();
        // Row 0 holds the headings. Rows left wholly blank are skipped, but a key that effects()
        // does not know is still listed.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            if (rows[r].size() >= 2 && !(rows[r][0].empty() && rows[r][1].empty()))
                log.println("   {}={}", rows[r][0], rows[r][1]);
        }
        log.lf();
        log.report([&] { simulate(log); });
    }

    void simulate(Log& log) {
        const ChangeEffects chosen = effects();
        const timat first = load_dataset<timat>(InputNetFn.text());
        // Comes before the attribute is loaded, as the number of rows serves there as the number
        // of nodes.
        if (first.nr() != first.nc()) return refuse("Data matrix must be square.");
        std::optional<tsvec> attribute;
        try {
            attribute = Attribute.load(first.nr());
        } catch (const Error& error) {
            // load() throws when the chosen line has another length; having no attribute is no
            // error and leaves the homophily effect out.
            return refuse(error.what());
        }
        system_generator.randomize();
        const timat second =
            while_waiting([&] { return simulate_tie_formation(first, attribute, chosen, system_generator); });

        const int n = first.nr();
        // The sizes are given as rows, columns, slices, but a cell is addressed with its slice
        // first.
        tsmat3 slices(n, n, 2);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                slices(1, i, j) = static_cast<float>(first(i, j));
                slices(2, i, j) = static_cast<float>(second(i, j));
            }
        }
        OutputFn.save(log, slices);
        displayasmatrix(log, slices, {.w = 0});
    }

    void refuse(std::string_view message) {
        ErrorMessage(message);
        ask_again();
    }

    ui::InputDataset InputNetFn{"InputNetFn", "T1 Network:"};
    AttributeValues Attribute;
    ui::OutputDataset OutputFn{"OutputFn", "Output Dataset:"};
    ui::RadioGroup ProcessToModel{
        "ProcessToModel", "What to model", {"Tie formation only", "Tie dissolution only", "Tie change"}};
    // Starts at 1, "Outgoing only", the index that keep_to_default() goes back to.
    ui::RadioGroup TiesToModel{"TiesToModel", "Which ties are changing?", {"Incoming only", "Outgoing only"}, 1};
    ui::CheckBox CountNonChanges{"CountNonChanges",
                                 "Count keeping tie as tie formation, and count keeping non-tie as tie dissolution"};
    ui::Edit constantk{"constantk", "\"k\" for k-Reach (# of nodes reachable in k links):", "2"};
    ui::NameValueEditor paramvalues{"paramvalues"};
};

}  // namespace

void ShowIndividualChangeSimulator() { ui::show<TIndividualChangeSimulator>(); }

}  // namespace kovalt
