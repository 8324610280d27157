/*
 * Asks for a network and search settings, looks for the group of nodes with the largest reach,
 * then prints it and saves it as a membership vector. run loads the dataset and hands it to
 * search, which builds the graph, calls find_best_degree_group, passes the result to print_search
 * and writes the output dataset. The settings are held as text and become numbers in search.
 */
#include "analysis/centrality/network/commands.h"
#include "analysis/centrality/network/degree_group.h"
#include "base/number_text.h"
#include "dataset/node_list_dataset.h"
#include "dataset/vector_datasets.h"
#include "platform/progress.h"
#include "report/log.h"
#include "ui/echo.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

void print_search(Log& log, const BestDegreeGroup& best, const tstrvec& labels) {
    const auto& membership = best.group.membership();
    // A double, so that the percentage below keeps its decimal: 7 of 9 nodes give 77.8, where
    // integer division would give 77.
    const double reach = best.group.reach();
    // These two lines tell of the first start alone, while the observed reach and the members come
    // from the best of all starts. Both fits are whole numbers, so their decimals are plain text.
    log.println("Starting fitness: {}.000", best.starting_reach);
    log.println("Round 0, {} iterations. Fit = {}.000", best.passes, best.improved_reach);
    log.println("\nObserved no. reached = {} ({}%)", FloatToStrPad(reach, 0, 3),
                FloatToStrPad(reach * 100 / membership.n(), 0, 1));
    log.put("\nGroup Members:");
    for (int node = 1; node <= membership.n(); ++node) {
        if (membership[node]) log.println("{} {}", node, labels.labelget(node));
    }
    log.lf();
}

class TGroupCentDegFindDlg final : public ui::Taskparamkvform {
public:
    TGroupCentDegFindDlg() : Taskparamkvform("Degree Group Centrality:  Find Most Central Subgroup", "BestDegGroup") {
        Inputfn.echoes("Input dataset: ");
        Outputfn.echoes("Output dataset", ui::EchoedAs::typed);
        add(parameters(pgroupsize, pMaxit, pmaxstarts));
        propose(Inputfn);
        // The upper limit of the group size depends on the network, so it isn't checked here but
        // in RandomDegreeGroup, once the graph is known.
        for (const ui::Edit* number : {&pgroupsize, &pMaxit, &pmaxstarts})
            cancel_unless_integer(*number, StrToIntChecked);
    }

private:
    void run() override {
        logfile log("Degree Group Centrality | Find");
        ui::echo(log, Inputfn, Outputfn);
        log.lf();
        const auto network = load_dataset<tnodelist>(Inputfn.text());
        log.report([&] { search(log, network); });
    }

    void search(Log& log, const tnodelist& network) const {
        require_square(network);
        // best.group keeps a pointer to this graph, so the graph is declared first and outlives
        // the result.
        const Graph graph = network;
        const int size = pgroupsize.integer();
        const BestDegreeGroup best = while_waiting([&] {
            // Restarts come on top of the first start: 100 means that 101 groups are drawn and
            // improved, and 0 still gives one.
            return find_best_degree_group(
                graph, {.size = size, .max_passes = pMaxit.integer(), .restarts = pmaxstarts.integer()});
        });
        print_search(log, best, network.rdvn);
        // The vector has a 1 or 0 for each node in network order, so the network's row labels fit
        // its elements one to one.
        WriteVectorDataset(Outputfn.text(), best.group.membership(),
                           {.dt = datatype::smallintdt,
                            .element_labels = network.rdvn,
                            .vector_label = "BestTeam",
                            .title = fmt::format("Best Team of {} members", size)});
    }

    ui::Edit pgroupsize{"pgroupsize", "Desired group size:", "10"};
    ui::Edit pMaxit{"pMaxit", "No. of iterations:", "1000"};
    ui::Edit pmaxstarts{"pmaxstarts", "No. of  starts:", "100"};
};

class Tgroupcentdegtestdlg final : public ui::Taskparameters1dlg {
public:
    Tgroupcentdegtestdlg() : Taskparameters1dlg("Degree Group Centrality - Test a priori group") {
        pteamfn.button("SpeedButton4").browse_button.set_caption("..");
        add(parameters(pteamfn.hint("<dataset> <dim> <integer> as in 'BestTeam Column 3'"), pmaxit));
    }

private:
    ui::InputDataset pteamfn{"pteamfn", "Central group:", "bestteam"};
    ui::Edit pmaxit{"pmaxit", "Number of permutations:", "pmaxit"};
};

}  // namespace

void RunFindBestDegreeGroup() { ui::show<TGroupCentDegFindDlg>(); }
void ShowDegreeGroupTest() { ui::show<Tgroupcentdegtestdlg>(); }

}  // namespace kovalt
