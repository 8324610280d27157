/*
 * Four forms that collect the parameters of analyses, and the functions that open them. Each
 * constructor lays out controls that are members of its form, and the overridden hooks do the
 * rest: activate sets the first state, validate can send the user back, and run acts on the input.
 * Only the autocorrelation form has a run here, which logs its input and loads the two datasets.
 * The forms share no state with one another.
 */
#include "analysis/hypotheses/outlines/commands.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "platform/paths.h"
#include "platform/user.h"
#include "report/log.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

// The order has to follow the captions given to Data, since the chosen item is read back as one of
// these values: the first caption is simple, the third proximities.
enum class TieData { simple, valued, proximities };

/// The parameters of an actor change propensity model, over a network at several time points.
class TACP final : public ui::Form {
public:
    TACP() : Form(" Actor Change Propensity (ACP) Model", 3110) {
        add(ui::group("Files", InputFn, OutputFn));
        // Two boxes carry the caption "Density": EgoDensity among the egonet properties and
        // Density among those of the whole network. On the form only the group headings tell them
        // apart, so the boxes have to stay in their groups.
        add(ui::group("Parameters to include:",
                      ui::row(ui::group("Alter Properties", AlterIndegree, AlterSimilarity, AlterTie, MutualFriends),
                              ui::group("Egonet Properties", StructuralHoles, EgoDensity),
                              ui::group("Ego Position Properties", Closeness, Betweenness, Bonacich),
                              ui::group("Whole Network Properties", Density, Fragmentation))));
        add(ui::row(Model, Data));
        AlterTie.hint("Whether ego tends to reciprocate ties to an alter");
        MutualFriends.hint("Whether ego tends to reciprocate ties to an alter");
        Data.hint("Logistic regression is used for binary data. OLS is used for valued data");
        // Which models can be chosen depends on the kind of data, so each change of Data has to
        // bring Model up to date.
        Data.on_change([this] { viewmodel(); });
    }

private:
    // on_change answers only to a change, so the state of Model has to be set once when the form
    // opens.
    void activate() override { viewmodel(); }
    // The models speak of adding and dropping ties, which suits data where a tie is either there
    // or not. Model is therefore enabled for simple ties and disabled for valued ties and
    // proximities.
    void viewmodel() { Model.set_enabled(Data.as<TieData>() == TieData::simple); }

    ui::Edit InputFn{"InputFn", "Input Network (multiple time points):"};
    ui::Edit OutputFn{"OutputFn", "Output Measures:"};
    ui::CheckBox AlterIndegree{"AlterIndegree", "Alter indegree"};
    ui::CheckBox AlterSimilarity{"AlterSimilarity", "Alter degree similarity"};
    ui::CheckBox AlterTie{"AlterTie", "Alter tie to ego"};
    ui::CheckBox MutualFriends{"MutualFriends", "No. of mutual friends"};
    ui::CheckBox StructuralHoles{"StructuralHoles", "Structural Holes"};
    ui::CheckBox EgoDensity{"EgoDensity", "Density"};
    ui::CheckBox Closeness{"Closeness", "Closeness"};
    ui::CheckBox Betweenness{"Betweenness", "Betweenness"};
    ui::CheckBox Bonacich{"Bonacich", "Bonacich eigen/power"};
    ui::CheckBox Density{"Density", "Density"};
    ui::CheckBox Fragmentation{"Fragmentation", "Fragmentation"};
    ui::RadioGroup Model{"Model", "Model", {"Add tie", "Drop tie", "Add/Drop/Do Nothing"}};
    ui::RadioGroup Data{"Data", "Data", ui::items_for<TieData>("Simple ties", "Ties with values", "Proximities"), 1};
};

/// Reads a network and an attribute for an autocorrelation test that is not carried out yet.
class TAutoCorrelation final : public ui::Form {
public:
    TAutoCorrelation() : Form("  Measuring Network Autocorrelation", 3990) {
        add(ui::group("Input Files", InputFn.echoes("Input network"), AttribsFn, Column));
        add(ui::group("Significance:", Permutations, Seed, OutputFn));
        add(ui::row(ui::group("Options", DiagonalValid, Significance), Measures));
    }

private:
    // Covers the network file only; the attribute dataset is first touched in run.
    void validate() override {
        if (!file_exists(InputFn.text())) {
            ShowMessage("File does not exist");
            ask_again();
        }
    }

    void run() override {
        tlogfile log("Continuous Autocorrelation", standard_footer);
        ui::echo(log, InputFn);
        // Logged by hand and not through echo, because the entry joins two fields, the dataset and
        // its column.
        log.putfn("Input attribute", AttribsFn.text() + Column.text());
        log.lf(2);
        [[maybe_unused]] const tsmat network = load_dataset(InputFn.text());
        // The list counts its items from 0 and the dataset its columns from 1, hence the added 1:
        // the first item, index 0, reads column 1.
        [[maybe_unused]] const tsvec attribute = LoadVectorFromDataset(AttribsFn.text(), "C", Column.index() + 1);
        log.closelog();
    }

    ui::InputDataset InputFn{"InputFn", "Network Dataset:"};
    ui::InputDataset AttribsFn{"AttribsFn", "Attribute Dataset:"};
    ui::ComboBox Column{"Column", "Column:", {}, -1};
    ui::Edit Permutations{"Permutations", "No. of permutations:", "10000"};
    ui::Edit Seed{"Seed", "Random seed:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output file for iteration statistics:"};
    ui::CheckBox DiagonalValid{"DiagonalValid", "Diagonal valid"};
    ui::CheckBox Significance{"Significance", "Compute significance", true};
    // Each caption says what the tie xij is related to. For vi = 3 and vj = 1 these are 3 for
    // Moran, 4 for Geary, 2 for Diff, 3 for Sender and 1 for Receiver. Swapping i and j leaves the
    // first two as they are but turns Diff into -2, so Diff depends on the direction of the tie.
    ui::CheckList Measures{
        "Measures",
        "Measures",
        {"Moran's I -- relates xij to vi*vj", "Geary's C -- relates xij to (vi-vj)^2", "Diff - relates xij to vi-vj",
         "Sender -- relates xij to vi", "Receiver -- relates xij to vj"}};
};

/// Measures over a past window of years, for a study of persons over time.
class TTuvalProject final : public ui::Form {
public:
    TTuvalProject() : Form("  Tuval Project") {
        // The button is inherited from the base form, so it is renamed and recaptioned here
        // instead of being declared as a member.
        OKBtn.set_name("Button1");
        OKBtn.set_caption("Run");
        add(ui::group("Options", WinSize), ui::group("Files", NetFn, Casesfn, measfn));
    }

private:
    void validate() override {
        // The user is sent back only when both inputs are absent; either dataset on its own is
        // enough to pass.
        if (!NetFn.exists() && !Casesfn.exists()) ask_again();
    }

    ui::Edit WinSize{"WinSize", "Size of past window (years):"};
    ui::InputDataset NetFn{"NetFn", "Stacked network dataset:"};
    ui::InputDataset Casesfn{"Casesfn", "Person-Years in study:"};
    ui::OutputDataset measfn{"measfn", "(Output) Measures dataset:"};
};

/// The parameters of a symmetric relational contingency table analysis with two attributes.
class TTwoAttribLoglinAssocDlg final : public ui::Taskparameters2dlg {
public:
    TTwoAttribLoglinAssocDlg()
        : Taskparameters2dlg("Symmetric Relational Contingency Table analysis w/ two attributes", "") {
        // Both attributes are entered in the same way, so they share one hint. The view refers to
        // a string literal, which lasts as long as the program, so its text remains valid after
        // the constructor has returned.
        constexpr std::string_view hint =
            "Enter name of dataset containing matrix of relationships among actors.  -  <dataset> ROW/COL <integer>";
        prfn.hint(hint);
        pcfn.hint(hint);
        NoPerms.hint("# of permutations used to generate the testing distribution.");
        Seed.hint("Any integer. The seed selects a random number sequence to use.");
        // Outputfn belongs to the base dialog and is reused for the observed table under a new
        // caption. That is why only the ratio and the expected table have output fields declared
        // below.
        Outputfn.set_caption("Out: Observed:");
        add(parameters(prfn, pcfn, NoPerms, Seed, pweighted, pratfn, pexpfn));
    }

private:
    ui::InputDataset prfn{"prfn", "Attribute 1:"};
    ui::InputDataset pcfn{"pcfn", "Attribute 2:"};
    ui::Edit NoPerms{"NoPerms", "Number of random perms:"};
    ui::Edit Seed{"Seed", "Random number seed:"};
    ui::ComboBox pweighted{"pweighted", "Binary or Weighted model:", {"Binary", "Weighted"}};
    ui::OutputDataset pratfn{"pratfn", "Out: Ratio:"};
    ui::OutputDataset pexpfn{"pexpfn", "Out: Expected:"};
};

}  // namespace

// The form classes sit in an unnamed namespace and cannot be named from other sources, so these
// functions are the way in. A further form needs its function here and a declaration in the
// header.
void ShowActorChangePropensity() { ui::show<TACP>(); }
void ShowNetworkAutocorrelation() { ui::show<TAutoCorrelation>(); }
void ShowPastWindowProject() { ui::show<TTuvalProject>(); }
void ShowTwoAttributeContingency() { ui::show<TTwoAttribLoglinAssocDlg>(); }

}  // namespace kovalt
