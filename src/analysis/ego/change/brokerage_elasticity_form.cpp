/*
 * Provides the dialog for brokerage elasticity between two periods. The run opens both periods,
 * makes a single call to brokerage_elasticity, and then saves and prints its results in turn. The
 * add and drop matrices and the node table go to datasets named in the form, while the matrix of
 * joined and departed alters gets a fixed name. A legend for the node table and the notes on the
 * saved datasets close the log.
 */
#include "analysis/ego/change/brokerage_elasticity.h"
#include "analysis/ego/change/commands.h"
#include "analysis/ego/two_periods.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Holds only the controls; the results live in analyse and are gone once it has written them out.
class TBrokerageElasticity final : public ui::Form {
public:
    TBrokerageElasticity() : Form(" Brokerage Elasticity", 4139) {
        NodeFn.notes_saved("Net node-level changes saved as dataset ");
        DropFn.notes_saved("Node by node Drop matrix saved as dataset ");
        Addfn.notes_saved("Node by node Add matrix saved as dataset ");
        InputFn.echoes("Input Network:");
        NodeFn.echoes("(Output) Node-level net brokerage change matrix:");
        Memo1.set_read_only(true);
        Memo1.set_enabled(false);
        add(InputFn.button("SpeedButton1"), Addfn.button("SpeedButton5"), DropFn.button("SpeedButton3"),
            NodeFn.button("SpeedButton2"),
            row(Ego2Alter.echoes("Defining ego-alter ties:"), New2Old.echoes("Defining alter-alter ties:"), Measure),
            Memo1);
        // The three outputs are named after one input, so their suffixes must differ or one would
        // overwrite another.
        Addfn.follow(InputFn, "-beAdd", ui::Stem::with_folder);
        DropFn.follow(InputFn, "-beDrop", ui::Stem::with_folder);
        NodeFn.follow(InputFn, "-beNode", ui::Stem::with_folder);
        focus_first(InputFn);
    }

private:
    void run() override {
        logfile log("Egonet Change");
        ui::echo(log, InputFn, Ego2Alter, New2Old, Addfn, DropFn, NodeFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        // Dense matrices are needed because the computation looks at individual cells to tell a
        // missing value from an absent tie.
        const auto [first, second] = open_two_periods(log, InputFn.text()).dense();
        // Everything is computed before anything is saved, so a failure in the computation leaves
        // none of the four datasets written by this run.
        BrokerageElasticity result =
            brokerage_elasticity(first, second, Ego2Alter.as<TieDirection>(), New2Old.as<AlterTie>());
        // The name does not depend on the input, so every run writes to the same dataset. This
        // matrix is not printed either, and the log has no closing note on it.
        save_dataset("changemat", result.change);
        DisplayMatrix(log, result.add);
        save_dataset(Addfn.text(), result.add);
        DisplayMatrix(log, result.drop);
        save_dataset(DropFn.text(), result.drop);
        DisplayMatrix(log, result.nodes, {.w = 10});
        save_dataset(NodeFn.text(), result.nodes);
        // Explains the columns of the node table, so it has to follow any change to nodes.cdvn.
        // The figures for removed nodes are signed changes: an expected loss of two holes appears
        // as -2.
        for (const char* line :
             {"HolesADDED   = Expected increase in structural holes due to adding ties, one at a time, in T2",
              "HolesREMOVED = Expected loss in structural holes due to dropping ties, one at a time, in T2",
              "NodesADDED   = No. of ties added in T2", "NodesREMOVED = No. of ties dropped in T2",
              "AvgADDED     = Average change in expected brokerage incurred adding ties in T2",
              "AvgREMOVED   = Average change in expected brokerage incurred dropping ties in T2",
              "T1Holes      = Number of holes in T1", "T2Holes      = Number of holes in T2",
              "NetDiff      = Number of holes in T2 minus number of holes in T1",
              "T1Hpct       = Number of holes in T1 divided by number possible, given egonet size",
              "T2Hpct       = Number of holes in T2 divided by number possible, given egonet size", ""}) {
            log.put(line);
        }
        // Comes after all the saves, so the notes name datasets that have already been written.
        Addfn.saved(log);
        DropFn.saved(log);
        NodeFn.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "(Input) Network dataset:"};
    ui::OutputDataset Addfn{"Addfn", "(Output) Dyadic elasticity matrix for adding ties:"};
    ui::OutputDataset DropFn{"DropFn", "(Output) Dyadic elasticity matrix for dropping ties:"};
    ui::OutputDataset NodeFn{"NodeFn", "(Output) Node-level net changes dataset:"};
    // The selection is converted to a TieDirection, which ties the order of the captions to the
    // order of that type's values. New2Old depends on AlterTie in the same way.
    ui::RadioGroup Ego2Alter{
        "Ego2Alter", "Define egonet by", {"Outgoing ties", "Incoming ties", "Reciprocated", "Any kind of tie"}};
    ui::RadioGroup New2Old{"New2Old", "New to old ties", {"Reciprocated", "Any kind of tie"}, 1};
    ui::RadioGroup Measure{"Measure", "Measure of brokerage", {"Simple counts of holes"}};
    ui::Memo Memo1{"Memo1",
                   "",
                   {"The input dataset holds the network at two time periods, one matrix each.",
                    "The analysis computes the net change in brokerage achieved by making and breaking ties for "
                    "each ego."}};
};

}  // namespace

// Opens the form for callers, which cannot name the class because it is local to this source file.
void ShowBrokerageElasticity() { ui::show<TBrokerageElasticity>(); }

}  // namespace kovalt
