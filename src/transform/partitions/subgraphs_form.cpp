/*
 * Splits a network into one dataset per chosen class of a partition. The partition text drives the
 * form: a change to it rebuilds classes_ and the check list together, and run later turns the
 * checked lines back into class codes. The list and classes_ must therefore stay in step, line i
 * standing for class i + 1. Rows are cut to the members of the class, and so are the columns if
 * the network is square.
 */
#include <fmt/format.h>

#include "base/quick_parser.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "transform/partitions/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The nodes of class `code`, ascending. Nodes beyond the partition belong to no class.
tivec members_of(const Renumbering<int>& classes, int code, int nodes) {
    // The loop also stops at the last node of the network, so a longer partition gives no index
    // outside it. With codes 1, 2, 1, 1 and 3 nodes, class 1 yields 1 and 3.
    tivec members;
    for (int j = 1; j <= std::min(nodes, classes.codes.n()); ++j) {
        if (classes.codes[j] == code) members.append(j);
    }
    return members;
}

class TPartition2SubgraphsDlg final : public ui::Form {
public:
    TPartition2SubgraphsDlg() : Form("Subgraphs From Partition", 1144) {
        Inputfn.echoes("Input dataset: ");
        add(group("Files", Inputfn, Outputfn, Partitionfn.echoes("Partition file:", ui::EchoedAs::typed)),
            CheckListBox1, Edit1);
        Outputfn.follow(Inputfn, "-", ui::Stem::with_folder);
        Partitionfn.on_browse([this] { Partitionfn.set_text(QuoteStr(Partitionfn.text()) + " col 1"); });
        Partitionfn.on_change([this] { fillchecklistbox(); });
        CheckListBox1.on_enter([this] {
            // Only an empty list is filled on entry; refilling a full one would discard the user's
            // check marks.
            if (CheckListBox1.count() == 0) fillchecklistbox();
        });
        Edit1.on_change([this] { check_large_classes(); });
        Edit1.hint("Make subgraphs only for classes/groups with at least X nodes");
    }

private:
    void activate() override { fillchecklistbox(); }

    /// A text that gives no partition leaves no class to choose, so that OK cannot split by an earlier one.
    void fillchecklistbox() {
        classes_ = {};
        CheckListBox1.set_items({});
        // A full reference has three parts: dataset, ROW or COL, and number. Shorter text, as
        // while the user is still typing, is not read at all.
        if (Tquickparser(Partitionfn.text()).count() <= 2) return;
        try {
            classes_ = renumber(ParseDatasetTivec(Partitionfn.text()));
        } catch (const Error&) {
            // An unreadable partition raises no message here, since this runs on each change of
            // the text; validate reports it on OK.
            return;
        }
        ui::Texts lines;
        for (int c = 1; c <= classes_.k(); ++c)
            lines.push_back(fmt::format("Class \"{}\" ({} nodes)", classes_.values[c], classes_.counts[c]));
        CheckListBox1.set_items(lines);
        CheckListBox1.set_all_checked(true);
    }

    void check_large_classes() {
        // Classes count from 1 and list lines from 0, hence c - 1. With class sizes 4, 1, 3 and a
        // minimum of 3, the first and third lines are checked.
        for (int c = 1; c <= std::min(classes_.k(), CheckListBox1.count()); ++c)
            CheckListBox1.set_checked(c - 1, classes_.counts[c] >= Edit1.value());
    }

    void validate() override {
        if (classes_.k() == 0) throw Error("No partition could be read from " + Partitionfn.text() + ".");
    }

    void run() override {
        logfile log("Extract Subgraphs from a Partition");
        ui::echo(log, Inputfn, Partitionfn);
        log.lf();
        log.report([&] {
            const tsmat3 network = load_dataset<tsmat3>(Inputfn.text());
            for (const int index : CheckListBox1.checked_indices()) {
                const int c = index + 1;
                const tivec rows = members_of(classes_, c, network.nr());
                // A rectangular network has columns that are not the partitioned nodes, so they
                // are kept whole.
                const tivec columns = network.IsSquare() ? rows : one2n(network.nc());
                // The name ends in the original class value, not its code: prefix "net-" and value
                // 7 give "net-7".
                const std::string name = OutputPath(Outputfn.text() + std::to_string(classes_.values[c]));
                save_dataset(name, submatrix(network, rows, columns, one2n(network.nm())));
                log.println("Saved dataset {} with {} rows.", name, rows.n());
            }
        });
    }

    ui::InputDataset Inputfn{"Inputfn", "Input network:"};
    ui::OutputDataset Outputfn{"Outputfn", "Output prefix:", "Sub"};
    ui::InputDataset Partitionfn{"Partitionfn", "Input Partition:", " Col 1"};
    ui::CheckList CheckListBox1{"CheckListBox1", "Make files for which classes (groups)?"};
    ui::SpinEdit Edit1{"Edit1", "Minimum group size:", 1, 0, 10000};
    Renumbering<int> classes_;
};

}  // namespace

void ShowSubgraphsFromPartition() { ui::show<TPartition2SubgraphsDlg>(); }

}  // namespace kovalt
