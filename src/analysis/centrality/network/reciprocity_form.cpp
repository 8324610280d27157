/*
 * Reports how far the ties of a network are returned, between groups of nodes and for each node.
 * run loads the network and reads the row and column partitions, which list their blocks in the
 * log, before analyse computes anything. analyse then gets the two tables from group_reciprocity
 * and node_reciprocity, prints each with the notes for the chosen method, and saves both. The
 * method also decides whether a separate column partition is used.
 */
#include <array>

#include "analysis/centrality/network/commands.h"
#include "analysis/centrality/network/reciprocity_tables.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_tables.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Explains the six columns of the node table for the dyad-based and hybrid methods, so it has to
// change along with dyad_proportions and the column labels in node_reciprocity.
constexpr std::string_view notes_on_dyads =
    R"("Symmetric" gives proportion of ego's *undirected* contacts with whom ego has reciprocated ties.
"Non-Symmetric" is 1 - Symmetric
"Out/Non-Sym" gives proportion of ego's non-symmetric ties that are outgoing
"In/Non-Sym" gives proportion of ego's non-symmetric ties that are incoming
"Sym/Out" gives proportion of ego's outgoing ties that are reciprocated
"Sym/In" gives proportion of ego's incoming ties that are reciprocated)";

// The counterpart for arc_proportions. Here a reciprocated contact weighs double, as one outgoing
// and one incoming arc.
constexpr std::string_view notes_on_arcs = R"("Reciprocated" gives proportion of ego's arcs that are reciprocated.
"Unreciprocated" is 1 - Reciprocated
"Out/Unrecip" gives proportion of ego's unreciprocated arcs that are outgoing
"In/Unrecip" gives proportion of ego's unreciprocated arcs that are incoming
"Unrecip/Out" gives proportion of ego's outgoing ties that are not reciprocated
"Unrecip/In" gives proportion of ego's incoming ties that are not reciprocated)";

/// What the report says under each table.
struct Notes {
    // A report uses two of these: nodes, and either whole_network or groups, depending on whether
    // the group table has a single cell.
    std::string_view whole_network, groups, nodes;
};

/// By ReciprocityMethod.
constexpr std::array<Notes, 3> method_notes{{
    {"In the dyad-based method, the reciprocity value indicates the prop. of dyads that are reciprocal.\n"
     "I.e., Num(Xij>0 and Xji>0)/Num(Xij>0 or Xji>0)",
     "In the dyad-based method, the value from group 1 to group 2 indicates the prop. of inter-group dyads that are "
     "reciprocal.\n"
     "Note: Using the dyad-based method, reciprocities between groups are always symmetric.",
     notes_on_dyads},
    {"In the arc-based method, the reciprocity value indicates the prop. of all arcs that are reciprocated.\n"
     "When calculating reciprocity for network as a whole, it usually makes more sense to use the dyad-based method "
     "instead.",
     "In the arc-based method, the value from group 1 to group 2 indicates the proportion of arcs from grp 1 to grp 2 "
     "that are reciprocated.",
     notes_on_arcs},
    {"In the hybrid method, the overall and node-level reciprocity values are the same as in the dyad-based model.\n"
     "I.e., Num(Xij>0 and Xji>0)/Num(Xij>0 or Xji>0)",
     "In the hybrid method, between-group reciprocities are calculated like Arc-Based method, but within-group values "
     "calculated like Dyad-based model.",
     notes_on_dyads},
}};

using Partition = Renumbering<int>;

/// The groups that a text names, which the log then lists. Without any, all nodes form one.
Partition read_partition(Log& log, const std::string& text, const tstrvec& labels, int nodes) {
    // One code for all nodes makes the group table a single cell, which analyse prints as the
    // value for the whole network.
    if (Trim(text).empty() || EqualNoCase(Trim(text), "NONE")) return renumber(tivec(nodes, 1));
    const tivec values = ParseIntegerVector(text);
    // group_reciprocity looks up a group for each node number, so a shorter partition would leave
    // nodes without one.
    if (values.n() < nodes)
        throw Error(fmt::format("The partition {} has fewer values than the network has nodes.", text));
    // The codes serve as row and column numbers of the group table, so they must count from 1
    // without gaps: two values such as 10 and 20 become codes 1 and 2.
    Partition partition = renumber(values);
    DisplayBlocks(log, partition, text, labels);
    return partition;
}

class Treciprocitydlg final : public ui::Form {
public:
    Treciprocitydlg() : Form(" Reciprocity") {
        add(group("Parameters", InputFn.button("inputfnspeedbutton"), RowP.button("RowSpeedButton"),
                  ColP.button("ColumnSpeedButton"), pMethod, Diagonal.echoes("Diagonal valid?"),
                  outputfn.button("SpeedButton1").echoes("Output dataset:"), sfn));
        ColP.follow(RowP, "", ui::Stem::as_typed);
        outputfn.notes_saved("Group reciprocity table saved as dataset: ");
        sfn.notes_saved("Node-level reciprocity saved as dataset: ");
    }

private:
    void run() override {
        logfile log("Reciprocity");
        ui::echo(log, InputFn, pMethod, Diagonal, outputfn);
        log.lf();

        const tsmat network = load_dataset(InputFn.text());
        if (!network.IsSquare()) throw Error("Network dataset must be square to measure reciprocity.");
        const Partition rows = read_partition(log, RowP.text(), network.rdvn, network.nr());
        // A dyad is counted from both ends, so the dyad-based table needs the same partition for
        // rows and columns, and ColP isn't read. With equal texts the row partition is reused,
        // which also keeps the log from listing the same blocks twice.
        const bool own_columns = method() != ReciprocityMethod::dyad_based && ColP.text() != RowP.text();
        const Partition columns = own_columns ? read_partition(log, ColP.text(), network.cdvn, network.nc()) : rows;
        log.report([&] { analyse(log, network, rows, columns); });
    }

    void analyse(Log& log, const tsmat& network, const Partition& rows, const Partition& columns) const {
        // The method serves as an index, so the enum, the items of pMethod and method_notes must
        // keep the same order.
        const Notes& notes = method_notes[static_cast<int>(method())];
        tsmat groups = group_reciprocity(network, rows.codes, columns.codes, method());
        // This holds without partitions, but also if they put all nodes in one group. There are no
        // groups to tell apart then, so a line of text takes the place of the table.
        if (groups.ncells() == 1) {
            log.writespaced(fmt::format("{}: {}", groups.title, FloatToStrPad(groups(1, 1), 0, 4)));
            log.put(notes.whole_network);
        } else {
            // The table is numbered by code, so the partition's own values are put back as labels.
            // This must come before the table is printed and saved.
            groups.rdvn = value_labels(rows);
            groups.cdvn = value_labels(columns);
            DisplayMatrix(log, groups, {.d = 4});
            log.put(notes.groups);
        }

        // The diagonal setting affects this table only; group_reciprocity leaves the diagonal out
        // whatever is chosen.
        const tsmat nodes = node_reciprocity(network, method(), diagonal_if(Diagonal.text() == "Yes"));
        DisplayMatrix(log, nodes, {.w = 10, .d = 3});
        // Saved here, but reported by sfn.saved at the very end, so that the messages on both
        // datasets stand together below the notes.
        save_dataset(sfn.text(), nodes);
        log.put(notes.nodes);
        log.lf();
        outputfn.save(log, groups);
        sfn.saved(log);
    }

    ReciprocityMethod method() const { return pMethod.as<ReciprocityMethod>(); }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::BrowseEdit RowP{"RowP", "Row partition/blocking (if any):", "", ui::BrowseDatasetColumn(" COL 1")};
    ui::BrowseEdit ColP{"ColP", "Col partition/blocking (if any):", "", ui::BrowseDatasetColumn(" COL 1")};
    ui::ComboBox pMethod{"pMethod", "Method:", ui::items_for<ReciprocityMethod>("Dyad-based", "Arc-based", "Hybrid"),
                         2};
    ui::ComboBox Diagonal{"Diagonal", "Utilize diagonal values?", {"No", "Yes"}};
    ui::OutputDataset outputfn{"outputfn", "Output group dataset:", "GroupReciprocity"};
    ui::OutputDataset sfn{"sfn", "Output node dataset:", "NodeReciprocity"};
};

}  // namespace

void ShowReciprocity() { ui::show<Treciprocitydlg>(); }

}  // namespace kovalt
