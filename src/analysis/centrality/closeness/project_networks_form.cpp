/*
 * Runs one of two analyses of a project-by-actor table, as the radio group decides. The membership
 * run reads the network as well, measures each team and saves under the name in the output box.
 * The temporal run reads the project table alone and saves its flow matrix under a name built from
 * that table's.
 */
#include "analysis/centrality/closeness/commands.h"
#include "analysis/centrality/closeness/project_networks.h"
#include "dataset/input_checks.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

template <class Dataset>
Dataset first_matrix_of(const ui::InputDataset& input) {
    auto m = open_dataset_or_say<Dataset>(input.text(), "Unable to load " + input.text());
    m.loaddat();
    return m;
}

class TProjectNetworkAnalysis final : public ui::Form {
public:
    TProjectNetworkAnalysis() : Form("  Project Network Analysis") {
        add(group("Files", inputfn, Projectfn, outputfn));
        add(row(group("Dichotomize network at ...", CutoffValue), TypeOf2ModeData), progress);
        // For projects "teams" and a cut-off of 0 this proposes "teamsgt0-pna". It runs on a
        // change of either box, so a later change replaces whatever the output box held.
        const auto propose_output = [this] { outputfn.set_text(after_projects("gt" + CutoffValue.text() + "-pna")); };
        Projectfn.on_change(propose_output);
        CutoffValue.on_change(propose_output);
    }

private:
    // The text compared here must match the first item of TypeOf2ModeData. Anything else starts
    // the temporal run.
    void run() override { TypeOf2ModeData.text() == "Binary" ? measure_teams() : count_flows(); }

    void measure_teams() const {
        tlogfile log("Project Network Analysis", standard_footer);
        const auto network = first_matrix_of<tsmatds>(inputfn);
        const auto projects = first_matrix_of<timatds>(Projectfn);
        log.report([&] {
            // project_measures compares the table's columns with the network's rows only, so a
            // network that is not square has to be stopped here.
            require_square(network);
            const tsmat measures = project_measures(network, projects, static_cast<float>(CutoffValue.real_or(0)));
            save_dataset(outputfn.text(), measures);
            displayasmatrix(log, measures, {.w = 8});
        });
    }

    void count_flows() const {
        tlogfile log("Project Network Analysis - Temporal Analysis", standard_footer);
        // Neither the network nor the cut-off plays a part in this run.
        const tsmat flows = project_flows(first_matrix_of<tsmatds>(Projectfn));
        // The flow matrix is named for the projects alone: the output name belongs to the membership run.
        save_dataset(after_projects("-flow"), flows);
        displayasmatrix(log, flows);
        log.browse();
    }

    std::string after_projects(const std::string& suffix) const { return StripExtension(Projectfn.text()) + suffix; }

    ui::InputDataset inputfn{"inputfn", "Input 1-mode actor-by-actor matrix:"};
    ui::InputDataset Projectfn{"Projectfn", "Input 2-mode project-by-actor matrix:"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:"};
    ui::Edit CutoffValue{"CutoffValue", ">", "0"};
    ui::RadioGroup TypeOf2ModeData{"TypeOf2ModeData", "Type of 2-mode data", {"Binary", "Date-Time stamps"}};
    ui::ProgressBar progress;
};

}  // namespace

void ShowProjectNetworkAnalysis() { ui::show<TProjectNetworkAnalysis>(); }

}  // namespace kovalt
