/*
 * Splits the nodes of a square network into weak or strong components and reports them in the log
 * and in three datasets. The input check lets through only kinds that begin with S or W, and
 * analyse relies on that when it treats whatever is not weak as strong. A single labelling of the
 * nodes feeds all the later steps: the frequency table, the listings, the partition vector, the
 * indicator matrix, the size measures and the main component vector. Its labels run from 1 to the
 * number of components, so they also serve as column numbers and as indices into the sizes.
 */
#include "analysis/cohesion/regions/commands.h"
#include "analysis/cohesion/regions/component_sizes.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "core/vector_math.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/components.h"
#include "numeric/statistics/frequencies.h"
#include "report/log.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TComponentsDlg final : public ui::Dialog {
public:
    TComponentsDlg() : Dialog(" Components", 4030) {
        add(InputFn.echoes("Input dataset: "), MinSize, Kind,
            OutputSets.hint("Enter name of file for component-by-actor indicator matrix."),
            OutputPar.hint("Enter name of file for partition vector."), pmcvfn);
        OutputSets.notes_saved("Actor-by-Component indicator matrix saved as dataset ");
        OutputPar.notes_saved("Partition vector saved as dataset ");
        pmcvfn.notes_saved("Main component indicator vector saved as dataset ");
        cancel_unless_integer(MinSize, StrToSmallintChecked);
        ask_again_after_error();
    }

private:
    void activate() override { Kind.set_text(UpperCaseStr(Kind.text())); }

    // Only the first letter counts, in either case: "w" and "Weakly" both pass as weak. An empty
    // text begins with neither letter and is refused.
    void validate() override {
        const std::string kind = UpperCaseStr(Kind.text());
        if (!kind.starts_with('S') && !kind.starts_with('W')) throw Error("Kind of components must be Strong or Weak.");
    }

    void run() override {
        logfile log("Components");
        ui::echo(log, InputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        auto m = load_square<smatrix>(InputFn.text());
        const int n = m.nr();
        const std::string kind = UpperCaseStr(Kind.text());
        const Graph ties(m);
        // Strong components are renumbered so that component 1 holds node 1 and each further
        // number goes to the lowest node not yet covered. The weak ones are used with the numbers
        // they come with.
        const Components components = kind.starts_with('W')
                                          ? getcomponents(ties, Connection::weak)
                                          : numbered_by_lowest_node(getcomponents(ties, Connection::strong));
        const int c = components.count;
        log.println("Kind of Components: {}\n\n{} components found.\n", kind, c);

        tfreq counts;
        for (const int component : components.label) counts.addcase(std::to_string(component));
        display(log, counts, {.title = "Component Sizes", .vlab = "Component", .flab = "Nodes", .plab = "Proportion"});

        int width = 0;
        for (int node = 1; node <= n; ++node) width = std::max(width, text_width(m.cdvn.labelget(node)));
        log.println("\n{} {}", PadLeft("NODE", width), PadLeft("COMPONENT", 12));
        for (int node = 1; node <= n; ++node) {
            log.println("{} {}", PadLeft(m.cdvn.labelget(node), width),
                        PadLeft(std::to_string(components.label[node]), 6));
        }

        tsmat partition(n, 1);
        for (int node = 1; node <= n; ++node) partition(node, 1) = static_cast<float>(components.label[node]);
        // The node labels come from the columns here, as in the listing above, but from the rows
        // in the two indicator datasets.
        partition.rdvn = m.cdvn;
        partition.cdvn.append("Component");
        partition.title = "Component Partition";
        save_dataset(OutputPar.text(), partition);

        // Only the ones are written, so this relies on a new matrix being filled with zeros, and
        // the sizes below likewise. Each row gets a single 1: labels 1, 1, 2, 1 give the sizes 3
        // and 1.
        timat indicator(n, c);
        indicator.rdvn = m.rdvn;
        for (int k = 1; k <= c; ++k) indicator.cdvn.append("C" + std::to_string(k));
        indicator.title = "Actor by Component Indicator Matrix";
        tivec sizes(c);
        for (int node = 1; node <= n; ++node) {
            indicator(node, components.label[node]) = 1;
            ++sizes[components.label[node]];
        }
        save_dataset(OutputSets.text(), indicator);

        // The minimum limits only this listing; the datasets and the size measures cover the
        // components of every size. With sizes 3 and 1 and a minimum of 3, component 1 alone is
        // listed. A minimum of 1 or less lists them all, as no component is empty.
        const int minimum = MinSize.integer();
        log.println("\nComponents with {} or more members:", minimum);
        for (int k = 1; k <= c; ++k) {
            if (sizes[k] < minimum) continue;
            std::string line = PadLeft(std::to_string(k), 4) + ": ";
            for (int node = 1; node <= n; ++node) {
                if (components.label[node] == k) line += ' ' + m.cdvn.labelget(node);
            }
            log.put(line);
        }
        log.lf();

        const ComponentSizeMeasures measures = component_size_measures(sizes, n);
        if (n > 1) log.println("Component ratio: {}", FloatToStrPad(measures.ratio, 0, 3));
        log.println("Component size heterogeneity: {}", FloatToStrPad(measures.heterogeneity, 0, 3));
        log.println("Normalized heterogeneity: {}", FloatToStrPad(measures.normalized_heterogeneity, 0, 3));
        log.println("Entropy: {}", FloatToStrPad(measures.entropy, 0, 3));
        log.println("Normalized entropy: {}", FloatToStrPad(measures.normalized_entropy, 0, 3));
        log.println("Fragmentation: {} (prop. of nodes that cannot reach each other)\n",
                    FloatToStrPad(measures.fragmentation, 0, 3));

        // The main component is the one with the most nodes. If several share the largest size,
        // indexoflargest decides which of them is marked, and the others get 0 like the rest.
        const int main = indexoflargest(sizes);
        timat in_main(n, 1);
        in_main.rdvn = indicator.rdvn;
        in_main.cdvn.append("MainComp");
        in_main.title = "In Main Component of " + InputFn.text();
        // The comparison itself is the cell value, 1 inside the main component and 0 outside.
        for (int node = 1; node <= n; ++node) in_main(node, 1) = components.label[node] == main;
        save_dataset(pmcvfn.text(), in_main);

        // The notes come after all three saves, so they stand together at the end of the log and
        // none is written if an earlier step throws.
        OutputSets.saved(log);
        OutputPar.saved(log);
        pmcvfn.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit MinSize{"MinSize", "Minimum size to save:", "3"};
    // The box can be typed in, so its text may be something other than the two items; hence the
    // check in validate and the repeated conversion to capitals.
    ui::EditableComboBox Kind{"Kind", "Kind of components:", {"Strong", "Weak"}, "Weak"};
    ui::OutputDataset OutputSets{"OutputSets", "Output sets:", "Components_Sets"};
    ui::OutputDataset OutputPar{"OutputPar", "Output partition matrix:", "Components_Partition"};
    ui::OutputDataset pmcvfn{"pmcvfn", "Output Main Comp. Vec:", "InMainComp"};
};

}  // namespace

void RunComponents() { ui::show<TComponentsDlg>(); }

}  // namespace kovalt
