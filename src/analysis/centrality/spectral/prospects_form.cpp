/*
 * Runs the prospects and levers analysis from a form. The node attribute is read either as teams
 * or as a friendliness rescaled to between 0 and 1, and that choice decides which table of
 * measures is computed. Each matrix of the network is first turned into an influence matrix,
 * through attenuated distances if indirect paths count, and is then measured. The measures of all
 * matrices are gathered in one table, which is saved and logged at the end.
 */
#include "analysis/centrality/spectral/commands.h"
#include "analysis/centrality/spectral/prospects.h"
#include "core/measure_table.h"
#include "core/transpose.h"
#include "dataset/input_checks.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// In the order of the Distances buttons, since paths() converts the chosen button straight to this
// type.
enum class Paths { direct, friendly, mixed };

void put_legend(Log& log) {
    log.put("\nLEGEND");
    log.putstr("Influencer", R"(# of "influences" ties)");
    log.putstr("Influenced", R"(# of "is influenced by" ties)");
    log.putstr("fProspect", R"(# of "is influenced by" ties received from other team)");
    log.putstr("fLever", R"(# of "influences" ties sent to members of the other team)");
    log.putstr("fFlock", R"(# of "is influenced by" ties received from same team)");
    log.putstr("fGuardian", R"(# of "influences" ties sent to members of the same team)");
    log.putstr("NetVul", "fProspect - fFlock");
    log.putstr("pProspect", "fprospect/influenced");
    log.putstr("pLever", "flever/influencer");
    log.putstr("pFlock", "fFlock/influenced");
    log.putstr("pGuardian", "fGuardian/influencer");
}

class TProspectsAndLevers final : public ui::Form {
public:
    TProspectsAndLevers() : Form("Prospects and Levers") {
        InputNetFn.echoes("Input network dataset:");
        camps.dataset.button("SpeedButton2");
        add(group("Files", InputNetFn.button("SpeedButton1"), camps,
                  OutputFn.button("SpeedButton3").echoes("Output dataset:")));
        add(row(column(Direction, Attribute), column(Distances.echoes("Distances:"), BetaFactor)), ProgressBar1);
        BetaFactor.hint("Larger values weight long distance LESS.  Value of 0 means all distances count equally");
        OutputFn.follow(InputNetFn, "-P&L", ui::Stem::with_folder);
        InputNetFn.on_browse([this] { OutputFn.set_text(StripExtension(InputNetFn.text()) + "-p&l"); });
        // Friendly paths are defined by teams, so a change of attribute while they are selected
        // falls back to direct ties. analyse tests again, because the user can select friendly
        // paths after choosing a continuous attribute.
        Attribute.on_change([this] {
            if (paths() == Paths::friendly) count_direct_ties_only();
        });
    }

private:
    Paths paths() const { return Distances.as<Paths>(); }
    void count_direct_ties_only() { Distances.set_index(0); }
    // The first button means that the attribute holds team numbers, the second that it holds
    // degrees of friendliness.
    bool categorical() const { return Attribute.index() == 0; }

    void run() override {
        tlogfile log("Prospects and Levers");
        ui::echo(log, InputNetFn);
        log.putstr("Input attribute data:",
                   fmt::format("{} {} {}", camps.dataset.text(), camps.dimension_combo.text(), camps.attribute.text()));
        ui::echo(log, OutputFn, Attribute, Distances);
        // The factor plays no part with direct ties and is not logged then. A text that is not a
        // number counts as 1, here as in influence_in; the two defaults must stay equal.
        if (paths() != Paths::direct)
            log.putstr("Beta Attenuation:", BetaFactor.try_real() ? BetaFactor.text() : "1.0");
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) {
        tsmatds network = open_dataset(InputNetFn.text());
        require_square(network);
        // Only one of the two vectors is filled and the other stays empty. Every later step has to
        // look at the same choice before it uses either.
        const tivec teams = categorical() ? camps.load<int>() : tivec();
        const tsvec friendliness = categorical() ? tsvec() : rescaled_friendliness(camps.load());
        // The measures look up the attribute by node number, so its length is checked against the
        // network before any matrix is processed.
        require_value_per_node(categorical() ? teams.n() : friendliness.n(), network.nr());
        // Has to come before the loop: influence_in reads the Distances buttons anew for each
        // matrix, and friendly paths with an empty team vector would be searched without any
        // restriction.
        if (!categorical() && paths() == Paths::friendly) {
            count_direct_ties_only();
            log.put("Can't use distance model with continuous friendliness attribute");
        }

        tsmat3 measures = measure_table(network, "Measures");
        for (const int k : network.matrices()) {
            const tsmat influence = influence_in(log, network.take_matrix(), teams);
            const tsmat table =
                categorical() ? team_influence(influence, teams) : friendliness_influence(influence, friendliness);
            // Each column of the table is filed under its own label and the matrix number, so the
            // loop serves the 12 team measures and the 22 friendliness measures alike.
            for (int j = 1; j <= table.nc(); ++j) store_measure(measures, k, table.cdvn[j], extractcolumn(table, j));
        }
        save_dataset(OutputFn.text(), measures);
        displayasmatrix(log, measures);
        put_legend(log);
    }

    /// How much each column influences each row.
    tsmat influence_in(Log& log, tsmat network, const tivec& teams) const {
        if (paths() != Paths::direct) {
            // Friendly paths hand over the teams and keep longer paths inside them. Mixed paths
            // hand over an empty vector, which lets a path run through any node.
            network = influence_distances(std::move(network), paths() == Paths::friendly ? teams : tivec());
            displayasmatrix(log, network);
            // Takes the distances just as they were returned, because a distance equal to the
            // number of nodes is read as no path. With the default factor of 1, a node two steps
            // away has half the influence of a direct contact.
            network = attenuated_influence(std::move(network), BetaFactor.real_or(1));
            displayasmatrix(log, network);
        }
        // The measures expect the column to influence the row. The first button states the
        // opposite, so that matrix is turned over. This happens after the distances are logged, so
        // the logged matrices keep the direction of the input.
        if (Direction.index() == 0) transpose(network);
        return network;
    }

    ui::InputDataset InputNetFn{"InputNetFn", "Input Network Dataset:"};
    ui::AttributeChooser camps{{"InputAttrFn", "Input Node Friendliness:"},
                               {"Dimension", "Dimension:"},
                               {"DimensionValue", "Value:"},
                               ui::Numbering::plain};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures Dataset:"};
    ui::RadioGroup Direction{"Direction", "Direction of Influence:", {"From row to column", "From column to row"}, 1};
    ui::RadioGroup Attribute{
        "Attribute", "Attribute:", {"Categorical friendly/unfriendly attribute", "Continuous friendliness attribute"}};
    ui::RadioGroup Distances{"Distances", "Distances", {"Direct only", "Friendly paths", "Mixed paths (dumb)"}, 1};
    ui::Edit BetaFactor{"BetaFactor", "Attenuation factor:", "1.0"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowProspectsAndLevers() { ui::show<TProspectsAndLevers>(); }

}  // namespace kovalt
