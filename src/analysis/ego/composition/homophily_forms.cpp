/*
 * Two dialogs that relate each ego's ties to an attribute of the nodes. The homophily dialog goes
 * through the matrices of the network one by one, reduces each to the chosen kind of tie, and
 * appends a table of eight measures per ego to the output. The counts behind the measures are
 * saved as a second dataset, for the first matrix only. The concentration dialog loads its inputs
 * through the shared base form, makes one call to ego_concentration, and saves and prints the
 * result.
 */
#include "analysis/ego/composition/commands.h"
#include "analysis/ego/composition/ego_attribute_form.h"
#include "analysis/ego/composition/ego_concentration.h"
#include "analysis/ego/composition/ego_homophily.h"
#include "core/matrix3.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"

namespace kovalt {
namespace {

class TEgoNetHomophily final : public EgoAttributeForm {
public:
    TEgoNetHomophily()
        : EgoAttributeForm("Egonet Homophily", "Output Measures Dataset:", "-EgoHomoMeas",
                           "Attribute vector must be same size as matrix rows.", "Input Attribute Dataset:", 1) {
        TablesFn.follow(InputNetFn, "-EgoHomoTable", ui::Stem::with_folder);
        // The choice is shown but stays fixed, and analyse does not read it: ego_homophily
        // compares values for equality, which treats them as categories.
        DataType.set_enabled(false);
        add(group("Files", InputNetFn.button("SpeedButton1"), attribute, OutputFn.button("SpeedButton3"),
                  TablesFn.button("SpeedButton4")),
            row(EgoNetType, DataType), ProgressBar1);
    }

private:
    void run() override {
        logfile log("Egonet Homophily");
        put_inputs(log);
        ui::echo(log, OutputFn);
        log.lf();
        log.report_despite_error([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputNetFn.text());
        const auto definition = ego_network_definition(EgoNetType);
        // These two definitions combine a cell with its mirror cell, so the network must be
        // square. Otherwise it may have fewer columns than rows, as
        // require_attribute_for_each_node allows.
        const bool symmetrizes = definition == TieDirection::either || definition == TieDirection::both;
        if (symmetrizes && !network.IsSquare()) throw Error("Network matrix must be square.");
        const tsvec values = attribute.load();
        require_attribute_for_each_node(network, values.n(), "Attribute vector must be same size as matrix rows.");

        const int n = network.nr();
        // One table serves all matrices. The loop over egos overwrites each of its cells, so
        // nothing carries over from the matrix before.
        tsmat measures(n, 8);
        measures.rdvn = network.rdvn;
        measures.cdvn = {"PctHomophilous", "EI Index",  "Matches",  "Yules Q",
                         "Cohen Kappa",    "Corr/PBSC", "fInGroup", "fOutGroup"};
        measures.title = "Ego Net Homophily";
        // The table is n by 8, so for a small network its width is the larger side.
        const bool printable = small_enough_to_print(std::max(n, 8));
        DatasetWriter writer(OutputFn.text());
        for (const int k : network.matrices()) {
            checkpoint(k - 1, network.nm());
            tsmat m = network.take_matrix();
            ApplyEgoNetworkDefinition(m, definition);
            // Stays empty after the first matrix, and is saved in the same pass that fills it.
            tsmat3 tables;
            if (k == 1) tables = two_by_two_tables(network);
            for (int ego = 1; ego <= n; ++ego) {
                const tIndividualHomophily h = ego_homophily(m, values, ego);
                // The order here must match the labels in measures.cdvn; a and b end up under
                // fInGroup and fOutGroup.
                const std::array<double, 8> row{h.ht,    h.ei,   h.match,     h.yules,
                                                h.cohen, h.corr, double(h.a), double(h.b)};
                for (int j = 1; j <= 8; ++j) measures(ego, j) = static_cast<float>(row[j - 1]);
                if (k == 1) {
                    // The counts are addressed ego first, then tie or no tie, then same or
                    // different: tables(5, 1, 2) holds ego 5's ties to other categories.
                    tables(ego, 1, 1) = static_cast<float>(h.a);
                    tables(ego, 1, 2) = static_cast<float>(h.b);
                    tables(ego, 2, 1) = static_cast<float>(h.c);
                    tables(ego, 2, 2) = static_cast<float>(h.d);
                }
            }
            writer.append(measures, network.mdvn.labelget(k));
            log.put(network.mdvn.labelget(k));
            if (printable) DisplayMatrix(log, measures, {.w = 10});
            if (k == 1) save_dataset(TablesFn.text(), tables);
        }
        writer.finish();
        if (!printable) log.put("Log output suppressed due to size. Run Display to see results.");
        ui::echo(log, OutputFn);
    }

    static tsmat3 two_by_two_tables(const tsmatds& network) {
        // Rows and columns come before the number of matrices here, although a cell is addressed
        // by its matrix first. Each ego is a matrix, hence the node labels in mdvn.
        tsmat3 tables(2, 2, network.nr());
        tables.mdvn = network.rdvn;
        tables.rdvn = {"Tie", "No Tie"};
        tables.cdvn = {"Same", "Different"};
        tables.title = "Tie/No Tie by Same/Different";
        return tables;
    }

    ui::OutputDataset TablesFn{"TablesFn", "Output Tables Dataset:"};
    ui::RadioGroup DataType{"DataType", "Attribute Data Type:", {"Categorical", "Continuous"}};
    ui::ProgressBar ProgressBar1;
};

class TTargetedEgoDensity final : public EgoAttributeForm {
public:
    TTargetedEgoDensity()
        : EgoAttributeForm("Egonet Concentration", "Output Strength Dataset:", "-Concentration",
                           "Attribute vector must refer to same number of nodes as the adjacency matrix.") {
        add(files(), EgoNetType);
    }

private:
    void run() override {
        logfile log("Egonet Concentration");
        put_inputs(log);
        ui::echo(log, OutputFn);
        log.lf();
        log.put("Measures the extent to which egos ties lead directly or indirectly to a particular type of node.");
        log.lf();
        // Loading is part of the guarded work, so an error thrown by load_inputs passes through
        // report_despite_error, after the heading has been written.
        log.report_despite_error([&] {
            const Inputs inputs = load_inputs();
            tsmat results = ego_concentration(inputs.network, inputs.attribute);
            save_and_print(log, results, "EgoNet Concentration Measures", {.pw = 32000, .w = 0});
        });
    }
};

}  // namespace

void ShowEgonetHomophily() { ui::show<TEgoNetHomophily>(); }
void ShowEgonetConcentration() { ui::show<TTargetedEgoDensity>(); }

}  // namespace kovalt
