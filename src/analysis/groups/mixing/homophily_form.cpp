/*
 * Runs the homophily measures over every relation of a network dataset and collects them into one
 * table of scores and one stack of fourfold tables. The partition is read twice: once to fill the
 * list of groups the user can uncheck, and again when the command runs, so the two readings are
 * matched by the groups' values, not by their codes. Unchecked groups get code 0, which keeps
 * their nodes out of the calculation. Both outputs are saved only after the last relation is done.
 */
#include "analysis/groups/mixing/commands.h"
#include "analysis/groups/mixing/homophily.h"
#include "core/matrix3.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "report/partition_tables.h"
#include "ui/displays.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Supplies the list entries and also the labels of the block table. valid_groups looks values up
// in the list as the same decimal text, so the format must stay equal in both places.
ui::Texts group_values(const Renumbering<int>& partition) {
    ui::Texts values;
    for (const int value : partition.values) values.push_back(std::to_string(value));
    return values;
}

// Ties the choice of partition to the list of its groups, and keeps no result between runs: each
// run reads the network and the partition afresh.
class TNetworkHomophily final : public ui::Form {
public:
    TNetworkHomophily() : Form("Network Homophily", 4375) {
        RowFn.dataset.echoes("Row partition:");
        InputFn.echoes("Input dataset: ");
        add(group("Files", InputFn.button("inputfnspeedbutton"), RowFn, Valid, HomFn.button("SpeedButton1"),
                  TablesFn.button("SpeedButton2")),
            row(Diagonal, ValuedBtn, RadioButton2), ProgressBar1);
        HomFn.follow(InputFn, "-homophily");
        HomFn.notes_saved("Homophily scores saved as dataset ");
        TablesFn.follow(InputFn, "-homtab");
        // Another column or another dataset means other groups, so either event refills the list,
        // which also discards earlier unchecking.
        RowFn.attribute.on_change([this] { fill_valid(); });
        RowFn.dataset.on_exit([this] { fill_valid(); });
    }

private:
    /// Every group of the partition, checked.
    void fill_valid() {
        // A partition that cannot be read, perhaps because its name is still incomplete, just
        // empties the list here; the same failure is reported as an error when the command runs.
        try {
            const Renumbering<int> partition = read_partition();
            Valid.set_items(group_values(partition));
            Valid.set_all_checked(true);
        } catch (const Error&) {
            Valid.set_items({});
        }
    }

    Renumbering<int> read_partition() const { return renumber(RowFn.load<int>()); }

    void run() override {
        logfile log("Homophily");
        ui::echo(log, InputFn, RowFn.dataset);
        log.lf();
        log.report_despite_error([&] { analyse(log); });
    }

    /// The partition as it is now on disk; groups keep the check they had when the list was filled.
    tivec valid_groups(const Renumbering<int>& partition) const {
        const ui::Texts listed = Valid.items();
        // Works on a copy, so the partition itself keeps its full codes for the listing of blocks
        // and for the labels.
        tivec groups = partition.codes;
        for (int& group : groups) {
            const std::string value = std::to_string(partition.values[group]);
            const auto place = std::ranges::find(listed, value);
            // A value not in the list counts as checked, so groups that are new on disk, or all
            // groups when the list is empty, take part. If the list holds 1, 2 and 5 with 5
            // unchecked, the nodes of value 5 change from code 3 to 0.
            const bool unchecked = place != listed.end() && !Valid.checked(static_cast<int>(place - listed.begin()));
            if (unchecked) group = 0;
        }
        return groups;
    }

    // Settles the partition first, then handles the relations one at a time. An error during the
    // loop leaves neither output saved.
    void analyse(Log& log) {
        tsmatds network = open_dataset(InputFn.text());
        Renumbering<int> partition;
        try {
            partition = read_partition();
        } catch (const Error& cause) {
            // Rethrown to name the partition dataset beside the original cause.
            throw Error(fmt::format("Unable to read the partition {}: {}", RowFn.dataset.text(), cause.what()));
        }
        const int n = network.nr();
        // Only a partition that is too short is refused; a longer one is cut to the network's rows
        // below.
        if (partition.codes.n() < n) {
            throw Error(fmt::format("ERROR: The partition has {} entries but the network has {} nodes.",
                                    partition.codes.n(), n));
        }
        partition.codes.reallocsize(n);
        // Recounted after the cut, as the old counts include the dropped entries. k stays as it
        // was: if 12 entries are cut to 10 and group 3 occurred only in the last two, it remains
        // with a count of 0.
        partition.counts = tivec(partition.k());
        for (const int group : partition.codes) ++partition.counts[group];
        const int nm = network.ds.infile().header().nm();
        const bool valued = ValuedBtn.checked();
        const HomophilyData kind = valued ? HomophilyData::valued : HomophilyData::binary;
        // In a matrix that is not square, row i and column i are not the same node, so the cells
        // (i, i) are ordinary ones and count whatever the box says.
        const bool include_diagonal = !network.IsSquare() || Diagonal.checked();
        const tivec groups = valid_groups(partition);

        // One row for each relation; the columns must agree with the labels set below and with the
        // cells filled in the loop.
        tsmat measures(nm, valued ? 2 : 3);
        measures.title = "Whole Network Homophily Measures";
        measures.cdvn = valued ? tstrvec{"E-I Index", "Corr"} : tstrvec{"E-I Index", "PBSC", "YULES Q"};
        tsmat3 tables(2, 2, nm);
        tables.rdvn = tstrvec{"Tie", "No Tie"};
        tables.cdvn = tstrvec{"Same", "Different"};
        tables.mdvn = network.mdvn;
        DisplayBlocks(log, partition, "Node Partition", network.rdvn);

        // Each step makes `network` stand for relation t, so the call below is given a different
        // matrix every time.
        for (const int t : network.matrices()) {
            measures.rdvn.append(network.mdvn.labelget(t));
            log.lf();
            if (nm > 1) log.put("Relation: " + network.mdvn.labelget(t));
            log.lf();
            // k remains the full number of groups, even with some unchecked, so that the block
            // table keeps a row and column for each and lines up with the labels from the
            // partition.
            Homophily result = homophily(network, groups, partition.k(), kind, include_diagonal);
            measures(t, 1) = static_cast<float>(result.ei_index);
            if (valued) {
                measures(t, 2) = static_cast<float>(result.correlation);
            } else {
                measures(t, 2) = static_cast<float>(result.pbsc);
                measures(t, 3) = static_cast<float>(result.yules_q);
                // Only the binary measures fill the fourfold table, so the stack is written in
                // this branch alone.
                tables.level(t) = result.pairs;
            }
            result.group_table.title =
                valued ? "Sum of tie strengths within and between groups" : "No. of ties within and between groups";
            result.group_table.rdvn = result.group_table.cdvn = tstrvec(tvec<std::string>(group_values(partition)));
            DisplayMatrix(log, result.group_table, {.w = 0, .d = 0});
            log.lf();
            checkpoint(t, nm);
        }
        displayasmatrix(log, measures, {.w = 0, .d = 4});
        save_dataset(HomFn.text(), measures);
        save_dataset(TablesFn.text(), tables);
        if (!valued) log.put("PBSC = point biserial correlation.");
        log.lf();
        HomFn.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Network Dataset:"};
    ui::AttributeChooser RowFn{
        {"RowFn", "Dataset containing Node Partition (defining groups of nodes):"}, {"RowDim", ""}, {"RowLabels", ""}};
    ui::CheckList Valid{"Valid", "Valid :"};
    ui::OutputDataset HomFn{"HomFn", "Output Homophily Scores:"};
    ui::OutputDataset TablesFn{"TablesFn", "Output Tables:"};
    ui::CheckBox Diagonal{"Diagonal", "Utilize diagonal (reflexive ties)"};
    ui::RadioButton ValuedBtn{"ValuedBtn", "Valued", true};
    ui::RadioButton RadioButton2{"RadioButton2", "Binary"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowHomophily() { ui::show<TNetworkHomophily>(); }

}  // namespace kovalt
