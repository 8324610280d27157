/*
 * Finds the components of each relation in a network and stores them as partitions, one column per
 * relation. run echoes the files that the check boxes ask for, and analyse does the work: it
 * labels the nodes, renumbers the labels, prints a size table and adds a column to both the
 * partition and the main-component matrix. Saving waits until the loop has gone through the
 * relations. The helpers above the form all rely on the renumbered codes, not on the labels the
 * graph search gives.
 */
#include "analysis/cohesion/regions/commands.h"
#include "base/strings.h"
#include "core/columns.h"
#include "core/renumber.h"
#include "core/vector_math.h"
#include "dataset/node_list_dataset.h"
#include "graph/components.h"
#include "numeric/statistics/frequencies.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// Components numbered in the order of their lowest nodes, with their sizes.
using Partition = Renumbering<int>;

tsmat size_table(const Partition& components, tsortby order) {
    tifreq sizes;
    // Each node adds one case under its component's code, so the frequency of a code is the size
    // of that component.
    for (const int component : components.codes) sizes.addcase(component);
    tsmat table = sizes.calc(order);
    table.title = "Component Sizes";
    table.cdvn[1] = "Size";
    return table;
}

/// 1 for the members of the largest component; of several, the first.
tivec main_component(const Partition& components) {
    // The position of a count is the code of its component, which lets the index be compared with
    // the codes directly. With the counts 2, 5, 5 it is 2, and the nodes coded 2 get 1.
    const int largest = indexoflargest(components.counts);
    tivec members;
    for (const int component : components.codes) members.append(component == largest);
    return members;
}

/// Nodes by components, as a list because a network of many isolates has as many columns.
tnodelist indicator_matrix(const tivec& components, const tstrvec& labels) {
    // The codes serve as column numbers, so they must run from 1 without gaps, as renumbering
    // leaves them. The codes 1, 2, 1 give three rows and two columns, with entries at (1, 1), (2,
    // 2) and (3, 1).
    tnodelist indicator(components.n(), numdistinct(components));
    indicator.rdvn = labels;
    for (int node = 1; node <= components.n(); ++node) indicator.appendalter(node, components[node]);
    return indicator;
}

class TbComponents final : public ui::Form {
public:
    TbComponents() : Form("  Components", 4030) {
        InputFn.echoes("Input network dataset:");
        add(group("Standard files", InputFn, PartFn.echoes("Output component partition:"),
                  row(MainVecFn.echoes("Output main component vector:"), MainBox)),
            group("Additional files (only for single-relation datasets)",
                  row(SetsFn.echoes("Output node-component indicator matrix:"), Setsbox)),
            row(Method, sortby));
        PartFn.follow(InputFn, "-comppart", ui::Stem::with_folder);
        SetsFn.follow(InputFn, "-compsets", ui::Stem::with_folder);
        MainVecFn.follow(InputFn, "-mainvec", ui::Stem::with_folder);
        require(InputFn, "Check input filename");
    }

private:
    void run() override {
        tlogfile log("Components");
        ui::echo(log, InputFn, PartFn);
        if (Setsbox.checked()) ui::echo(log, SetsFn);
        if (MainBox.checked()) ui::echo(log, MainVecFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        auto network = open_dataset<tnodelistds>(InputFn.text());
        require_square(network);
        timat partitions, main_components;
        partitions.rdvn = main_components.rdvn = network.rdvn;
        main_components.cdvn = network.mdvn;

        for (const int k : network.matrices()) {
            const std::string relation = network.mdvn.labelget(k);
            // The connections are listed in the order of the radio buttons, weak first; changing
            // one order means changing the other.
            const Partition components =
                simplerenumber(getcomponents(network, Method.as_one_of({Connection::weak, Connection::strong})).label);
            log.println("{0}\nMatrix {1}\n{0}\n", DashLine(80), relation);
            displayasmatrix(log, size_table(components, sortby.index() == 0 ? tsortby::sValue : tsortby::sFreq));
            // The prefix marks partition columns, while the main-component columns carry the plain
            // relation names assigned before the loop.
            storecol(partitions, k, components.codes, "c" + relation);
            storecol(main_components, k, main_component(components));
        }

        save_dataset(PartFn.text(), partitions, datatype::integerdt);
        displayasmatrix(log, partitions);
        if (MainBox.checked()) save_dataset(MainVecFn.text(), main_components, datatype::integerdt);
        // The indicator matrix describes one partition, so it is written only for a single
        // relation, whose codes are read back from column 1.
        if (Setsbox.checked() && network.nm() == 1)
            save_dataset(SetsFn.text(), indicator_matrix(extractcolumn<int>(partitions, 1), network.rdvn),
                         datatype::integerdt);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset PartFn{"PartFn", "(Output) Partition vector:"};
    ui::OutputDataset MainVecFn{"MainVecFn", "(Output) Main component vector:"};
    ui::CheckBox MainBox{"MainBox", ""};
    ui::OutputDataset SetsFn{"SetsFn", "(Output) Node-Component indicator matrix:"};
    ui::CheckBox Setsbox{"Setsbox", "", true};
    ui::RadioGroup Method{"Method", "For directed data:", {"Weak Components", "Strong Components"}};
    ui::RadioGroup sortby{"sortby", "Sort frequencies by", {"Component ID", "Component Size"}, 1};
};

}  // namespace

void ShowComponents() { ui::show<TbComponents>(); }

}  // namespace kovalt
