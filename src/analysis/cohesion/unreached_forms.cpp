// Forms that the suite makes but no menu item shows yet: their controls, defaults and proposed names are in place for
// the computations that will follow.

#include "analysis/cohesion/commands.h"
#include "report/log.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Lays out one input and two outputs for k-cores. It does not override run, which is possible only
// because the run of Form is not pure virtual.
class TKcores final : public ui::Form {
public:
    TKcores() : Form("  K-Cores", 4214) {
        add(group("Files", InputFn, OutputFn, OutCorenessFn));
        // The hint promises the user the maximum method for symmetrizing, so code that acts on the
        // third choice of CoresType has to keep to it or change the text.
        add(CoresType.hint("If you select \"undirected\", the data will be symmetrized (using the maximum method)"),
            IgnoreReflexive, ProgressBar1);
        // Both output names are built from the same input, so their endings must differ or the two
        // datasets would be given one name.
        OutputFn.follow(InputFn, "-kcoresets", ui::Stem::with_folder);
        OutCorenessFn.follow(InputFn, "-kcoreness", ui::Stem::with_folder);
    }

private:
    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Node-by-Core indicator matrix:"};
    ui::OutputDataset OutCorenessFn{"OutCorenessFn", "(Output) Highest core achieved by each node:"};
    ui::RadioGroup CoresType{
        "CoresType", "If directed data, calculate:", {"Out-cores", "In-cores", "Cores on symmetrized"}, 1};
    ui::CheckBox IgnoreReflexive{"IgnoreReflexive", "Ignore reflexive ties", true};
    ui::ProgressBar ProgressBar1;
};

// Takes a network and the names of two results, the coreness values and the partition. Its run
// step writes the three names to a log and shows it, without opening the input or saving to the
// outputs.
class TCoreness final : public ui::Form {
public:
    TCoreness() : Form("  Coreness", 2900) {
        add(group("Files:", InputFn, CorenessFn.echoes("Coreness:"), PartitionFn.echoes("Partition:")),
            group("Options:", PreventNegatives, Method));
        // These calls come after add in the constructor body. The controls exist by then, although
        // they are declared further down, because members are built before the body runs.
        CorenessFn.follow(InputFn, "-coreness");
        PartitionFn.follow(InputFn, "-corepart");
    }

private:
    void run() override {
        logfile log("Coreness");
        ui::echo(log, InputFn, CorenessFn, PartitionFn);
        log.lf();
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset CorenessFn{"CorenessFn", "(Output) Coreness dataset:", "-coreness"};
    ui::OutputDataset PartitionFn{"PartitionFn", "(Output) Core/Periphery partition:", "-CPpart"};
    ui::CheckBox PreventNegatives{"PreventNegatives", "Prevent negative coreness values", true};
    ui::RadioGroup Method{"Method", "Algorithm", {"Minres factor analysis", "Maximize correlation with ideal"}};
};

// Takes a network and an attribute dataset, with an optional significance test. The number of
// permutations matters only with that test, so its visibility and its line in the log both depend
// on the check box.
class TEiIndex final : public ui::Form {
public:
    TEiIndex() : Form("  E-I Index", 4129) {
        add(group("Files", InputNetFn.echoes("Input Network:"), InputAttrFn.echoes("Input Attribute:"),
                  row(Dimension, DimensionValue), OutputFn.echoes("Output dataset:")));
        add(row(EgoNetType.echoes("Ego Network Type:"), WeightedTies.echoes("Weighted Ties:")),
            group("Permutations", Significance.echoes("Significance test?"),
                  Permutations.echoes("No. of permutations:")));
        // The handler captures the form itself, and the check box that holds it is a member of the
        // same form.
        Significance.on_click([this] { Permutations.set_visible(Significance.checked()); });
        // The handler acts only on a click, so the starting state is set by hand to match the
        // check box, which is created without the checked flag.
        Permutations.set_visible(false);
    }

private:
    void run() override {
        logfile log("EI Index");
        ui::echo(log, InputNetFn, InputAttrFn, EgoNetType, WeightedTies, Significance);
        // Echoed in a call of its own so that a number the user cannot see on the form is not
        // logged, and so that the output name still comes last.
        if (Significance.checked()) ui::echo(log, Permutations);
        ui::echo(log, OutputFn);
        log.lf();
        log.browse();
    }

    ui::InputDataset InputNetFn{"InputNetFn", "Input Network Dataset:"};
    ui::InputDataset InputAttrFn{"InputAttrFn", "Input Attribute dataset:"};
    ui::ComboBox Dimension{"Dimension", "Dimension:", {"Column", "Row"}};
    ui::ComboBox DimensionValue{"DimensionValue", "Value:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output EI measures:"};
    ui::RadioGroup EgoNetType{
        "EgoNetType",
        "Definition of Ego Network",
        {"Both incoming and outgoing ties", "Outgoing ties only", "Incoming ties only", "Reciprocal ties only"}};
    ui::RadioGroup WeightedTies{"WeightedTies", "Valued tie data", {"Ignore tie strengths", "Weight by strengths"}, 1};
    ui::CheckBox Significance{"Significance", "Significance tests"};
    ui::Edit Permutations{"Permutations", "Permutations:", "10000"};
};

// Needs no more than an input and an output. Neither name is derived from the other, and the form
// adds no run step of its own.
class TSimmelian final : public ui::Form {
public:
    TSimmelian() : Form("Simmelian Tie Decomposition") { add(pifn, pOfn); }

private:
    ui::InputDataset pifn{"pifn", "Input dataset:"};
    ui::OutputDataset pOfn{"pOfn", "Output dataset:"};
};

// Lays out a weighted network, an output and the numeric options of the method. The output starts
// with a fixed name and is not tied to the input by a follow call.
class TNCC final : public ui::Form {
public:
    TNCC() : Form(" Nearest Common Coordinator", 3110) {
        add(group("Files", NetFn, OutputFn), row(Method, group("Options", Attenuation, Iterations, discount)));
    }

private:
    ui::InputDataset NetFn{"NetFn", "Weighted Tie Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Scores:", "LBK"};
    ui::RadioGroup Method{"Method", "Method", {"Points"}};
    // This and the two fields below hold text, so whoever uses them has to convert them and deal
    // with entries that are not numbers.
    ui::Edit Attenuation{"Attenuation", "DisAttenuation:", ".8"};
    ui::Edit Iterations{"Iterations", "Max iterations:", "10"};
    ui::Edit discount{"discount", "Outgroup discount:", ".5"};
};

}  // namespace

// The form classes have internal linkage, so other source files can open them only through these
// functions.
void ShowCorenessForm() { ui::show<TCoreness>(); }
void ShowEiIndexForm() { ui::show<TEiIndex>(); }
void ShowKCoresForm() { ui::show<TKcores>(); }
void ShowNearestCommonCoordinator() { ui::show<TNCC>(); }
void ShowSimmelianDecomposition() { ui::show<TSimmelian>(); }

}  // namespace kovalt
