/*
 * Offers a dialog that counts how triads change type between two periods, with brokerage split by
 * a categorical attribute. The run opens the two periods, loads one attribute column and builds an
 * AttributeTriadChange from them. It then asks for one table per ego, stores each as a layer of a
 * three-way dataset and sums them into a network-level table. The network table and a legend are
 * printed first, then the node-level layers.
 */
#include "analysis/ego/change/attribute_columns.h"
#include "analysis/ego/change/attribute_triads.h"
#include "analysis/ego/change/commands.h"
#include "analysis/ego/two_periods.h"
#include "core/matrix3.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The controls keep the user's choices; analyse reads them anew on each run and changes none of
// them.
class TUndirTriadChangeWithAttributes final : public ui::Form {
public:
    TUndirTriadChangeWithAttributes() : Form(" Changes in Triads Over Time, with Categorical Attribute") {
        nodelevelfn.notes_saved("Node-level changes saved as dataset ");
        networklevelfn.notes_saved("Overall changes saved as dataset ");
        InputFn.echoes("Input Network:");
        attribfn.echoes("Input Attribute dataset:");
        Memo1.set_read_only(true);
        PermutationTest.set_enabled(false);
        add(InputFn.button("SpeedButton1"), attribfn.button("SpeedButton3"), ComboBox1.echoes("Attribute:"),
            nodelevelfn.button("SpeedButton5"), networklevelfn.button("SpeedButton2"),
            row(Ego2Alter.echoes("Defining ego-alter ties:"), New2Old.echoes("Defining alter-alter ties:")),
            group("Triads to count", CheckBox1), group(PermutationTest, IncludePermTest, NumPermDesired), Memo1);
        nodelevelfn.follow(InputFn, "-CTTANod", ui::Stem::with_folder);
        networklevelfn.follow(InputFn, "-CTTANet", ui::Stem::with_folder);
        // Choosing another attribute dataset refills ComboBox1 with its column labels, so the
        // column picked always refers to the dataset named beside it.
        list_attribute_columns(attribfn, ComboBox1);
        focus_first(InputFn);
    }

private:
    void run() override {
        logfile log("Egonet Change");
        ui::echo(log, InputFn, attribfn, ComboBox1, Ego2Alter, New2Old, nodelevelfn, networklevelfn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        TwoPeriods periods = open_two_periods(log, InputFn.text());
        const tsmatds& network = periods.header();
        // The position in the list serves directly as the column number: the prompt takes position
        // 0, so the first label is 1. The values are read as whole numbers, which then act as
        // categories.
        const tivec attribute = LoadVectorFromDataset<int>(attribfn.text(), "c", ComboBox1.index());
        const int n = network.nr();
        // AttributeTriadChange looks up a category for every ego and alter by node number, so a
        // shorter vector would be read past its end.
        if (attribute.n() != n) throw Refusal("Attribute vector doesn't have same number of nodes as the netowrk.");
        const auto [first, second] = periods.sparse();

        // The triads are built from the ties alone; the attribute only decides how the brokerage
        // ones are divided.
        AttributeTriadChange change(TriadChange(first, second, Ego2Alter.as<TieDirection>(), New2Old.as<AlterTie>()),
                                    attribute);
        // Grows quickly with the number of categories: k of them give k * k(k + 1) / 2 brokerage
        // labels beside the 5 fixed ones. Two categories make 11 labels, ten make 555.
        const int v = change.combos().n();
        // Holds v * v cells for each node, so ten categories already take 308,025 cells per node.
        // An attribute with many distinct values can exhaust memory here.
        tsmat3 nodes(v, v, n);
        nodes.rdvn = nodes.cdvn = change.combos();
        nodes.mdvn = network.rdvn;
        nodes.title = "Node-Level Changes in Triad types from T1 to T2 (rows are T1, cols are T2)";
        // Summed in double, since a float holds whole numbers exactly only up to 16,777,216. With
        // 500 nodes, each ego has 124,251 pairs and the total is 62,125,500.
        tdmat sums(v, v);
        for (int ego = 1; ego <= n; ++ego) {
            checkpoint(ego - 1, n);
            const tdmat table = change.of(ego);
            for (int a = 1; a <= v; ++a) {
                for (int b = 1; b <= v; ++b) {
                    // The node comes first when a cell is addressed, although the constructor
                    // takes the number of layers last.
                    nodes(ego, a, b) = static_cast<float>(table(a, b));
                    sums(a, b) += table(a, b);
                }
            }
        }
        // Narrowed to float once, after all egos are summed, so that rounding does not build up
        // from ego to ego.
        tsmat whole(v, v);
        for (int a = 1; a <= v; ++a) {
            for (int b = 1; b <= v; ++b) whole(a, b) = static_cast<float>(sums(a, b));
        }
        // Rows and columns share one list of labels, so the diagonal holds the triads that kept
        // their type.
        whole.rdvn = whole.cdvn = change.combos();
        whole.title = "Network-level Changes in Triad types from T1 to T2 (rows are T1, cols are T2)";

        DisplayMatrix(log, whole, {.w = 6});
        save_dataset(networklevelfn.text(), whole);
        // Describes brokerage by the pattern x-y-z because the actual labels depend on the
        // attribute's values; the other names must match those set in AttributeTriadChange.
        for (const char* line :
             {"E0A0 = Null triads (no ties)", "E0A1 = Ego has not ties but the two potential alters are tied.",
              "E1A0 = Ego has tie to one alter; other potential alter is isolate.",
              "E1A1 = Ego has tie to one alter (a broker), who is tied to the other potential alter.",
              "x-y-z = (E2A0. i.e., brokerage) Ego has ties to both alters, who are not tied to each other.",
              "        x is attribute value of first alter", "        y is attribute value of ego (the broker)",
              "        z is attribute value of second alter",
              "E2A1 = (No brokerage) Ego has ties to both alters, who are tied to each other.", "", ""}) {
            log.put(line);
        }
        DisplayDataset(log, nodes, {.w = 6});
        save_dataset(nodelevelfn.text(), nodes);
        log.lf();
        // Reported after both datasets have been written, so the notes set up in the constructor
        // close the log.
        networklevelfn.saved(log);
        nodelevelfn.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "(Input) Network dataset:"};
    ui::InputDataset attribfn{"attribfn", "(Input) Dataset containing categorical attribute"};
    ui::ComboBox ComboBox1{"ComboBox1", "", {"Select Attribute:"}};
    ui::OutputDataset nodelevelfn{"nodelevelfn", "(Output) Node-level measures:", "CTTANode"};
    ui::OutputDataset networklevelfn{"networklevelfn", "(Output) Network-level measures:", "CTTANet"};
    // The choice is turned into a TieDirection, so the captions must stay in the order of its
    // values; the same holds for New2Old and AlterTie.
    ui::RadioGroup Ego2Alter{
        "Ego2Alter", "Define egonet by", {"Outgoing ties", "Incoming ties", "Reciprocated", "Any kind of tie"}};
    ui::RadioGroup New2Old{"New2Old", "Alter-Alter ties ", {"Reciprocated", "Any kind of tie"}, 1};
    ui::CheckBox CheckBox1{"CheckBox1", "Brokerage (intransitive)", true};
    ui::GroupBox PermutationTest{"PermutationTest", "Permutation Test"};
    ui::CheckBox IncludePermTest{"IncludePermTest", "Include permutation test"};
    ui::Edit NumPermDesired{"NumPermDesired", "No. of permutations:", "10000"};
    ui::Memo Memo1{"Memo1",
                   "",
                   {"The input dataset holds the network at two time periods, one matrix each.",
                    "The analysis counts changes in the types of undirected triads involving nodes with different "
                    "attributes."}};
};

}  // namespace

// The form class is local to this source file, so this function is the way to open it.
void ShowTriadChangeWithAttributes() { ui::show<TUndirTriadChangeWithAttributes>(); }

}  // namespace kovalt
