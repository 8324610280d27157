/*
 * Asks for a network and for attributes of its nodes, tests whether tied nodes have similar
 * values, saves the attribute proximities and reports the statistic. The fields are tidied by
 * activate(), checked by validate() and echoed by run(), which leaves the work to analyse(). There
 * the attribute text is split into a dataset and a column list, both matrices are loaded and
 * matched by rows, and the options go to test_autocorrelation. Problems with the data or the
 * method are thrown as Error from the helpers.
 */
#include "analysis/groups/autocorrelation/autocorrelation.h"
#include "analysis/groups/autocorrelation/commands.h"
#include "base/parser.h"
#include "base/strings.h"
#include "core/submatrix.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/guarded.h"

namespace kovalt {
namespace {

constexpr std::string_view no_attributes = "NONE";

using MethodCombo = ui::KeywordCombo<std::string_view>;

// An unreadable choice becomes a name rather than an error, so that the field and the log can
// still show it; ParseAutocorrelationMethod refuses it later.
std::string_view AutocorrelationMethodName(const MethodCombo& combo) { return combo.read().value_or("Unknown"); }

Autocorrelation ParseAutocorrelationMethod(const MethodCombo& combo) {
    const std::string_view name = AutocorrelationMethodName(combo);
    // The keywords of the combo also include Diff and Match, which this test does not compute, so
    // each name but these two is refused.
    if (name != "Geary" && name != "Moran") throw Error("ERROR: Unknown method");
    return name == "Geary" ? Autocorrelation::geary : Autocorrelation::moran;
}

struct AttributeColumns {
    std::string dataset;
    // The column list as text, or "ALL" when none was given; listed_columns turns it into numbers
    // once the matrix is loaded.
    std::string columns;
};

/// A dataset, then perhaps COL, then a list of numbers; without one, all columns.
AttributeColumns ParseAttributeColumns(const std::string& text) {
    parser tokens(text);
    tokens.standalone = "|";  // a slash belongs to a path
    const std::string dataset = tokens.nexttoken();
    // COL is optional: a different word already belongs to the list and is put back. "TIES COL 2
    // 3" and "TIES 2 3" both leave "2 3", and "TIES" alone leaves nothing, which means ALL.
    if (const std::string word = tokens.nexttoken(); word != "COL" && !word.empty()) tokens.replacetoken();
    return {dataset, tokens.bufferisempty() ? "ALL" : tokens.getbuffer()};
}

/// The dataset of an attribute text shown as names are, followed by the columns as typed.
std::string shown_attributes(const std::string& text) {
    parser tokens(text);
    // The name must keep its typed case, or the search for it in the text below could fail.
    tokens.uppercase = false;
    tokens.standalone = "|";
    tokens.nexttoken();
    const std::string& dataset = tokens.lasttoken();
    if (dataset.empty()) return text;
    // The length of the text consumed so far. Searching backwards from the last place where the
    // name could still fit finds the name just read, not a repeat among the columns. For " ties
    // COL 2" with "COL 2" left, end is 6, the search starts at 2 and finds the name at 1.
    const std::size_t end = text.size() - tokens.rest().size();
    std::string shown = text;
    shown.replace(shown.rfind(dataset, end - dataset.size()), dataset.size(), shown_file_name(dataset));
    return shown;
}

/// Only the first matrix of a dataset is read.
struct FirstMatrix {
    tsmat cells;
    bool has_others;
};

FirstMatrix load_first_matrix(std::string_view name) {
    tsmatds m = open_dataset(name);
    const bool has_others = m.ds.infile().header().nm() > 1;
    m.loaddat();
    // The matrix is moved out rather than copied; has_others was read from the header beforehand.
    return {std::move(m), has_others};
}

FirstMatrix load_attributes(const AttributeColumns& chosen) {
    const Error none_specified("ERROR: No attributes specified.");
    // run() puts NONE into a blank field, yet a dataset that really has this name can still be
    // used.
    if (chosen.dataset == no_attributes && !HeaderFileExists(chosen.dataset)) throw none_specified;
    const auto [all, has_others] = load_first_matrix(chosen.dataset);
    const tivec columns = listed_columns(chosen.columns, all, chosen.dataset);
    if (columns.isempty()) throw none_specified;
    // Every row is kept, since the rows are the nodes and must match those of the network.
    return {submatrix(all, one2n(all.nr()), columns), has_others};
}

void print_results(Log& log, const AutocorrelationTest& test, Autocorrelation method) {
    const bool geary = method == Autocorrelation::geary;
    log.println("NOTE: {} values indicate positive autocorrelation.", geary ? "Smaller" : "Larger");
    // The expected value is exactly 1 for Geary, so one decimal will do; for Moran it is -1/(n -
    // 1), such as -0.050 for 21 nodes.
    log.println("      A value of {} indicates perfect independence.\n",
                FloatToStrDecimals(test.expected, geary ? 1 : 3));

    const auto line = [&](std::string_view label, double x) { log.put(PadLeft(label, 25) + FloatToStrPad(x, 12, 3)); };
    line("Autocorrelation:", test.observed);
    line("Significance: ", test.significance());
    log.lf();
    // The mean is missing when no permutations were made, and then there is no distribution to
    // describe.
    if (is_missing(test.mean)) return;
    line("Permutation average:", test.mean);
    line("Standard error:", test.sd);
    line("Proportion as large:", test.as_large);
    line("Proportion as small:", test.as_small);
}

class TIAutoCDlg final : public ui::Dialog {
public:
    TIAutoCDlg() : Dialog("  Interval Autocorrelation", 3130) {
        InputFn.echoes("Proximities: ");
        Attributes.echoes("Attribute(s): ");
        add(group("Parameters", InputFn.button("SpeedButton1"), Attributes.button("SpeedButton3"), Model, NoPerms,
                  Center, DiagonalValid, Seed, OutputFn.button("SpeedButton2")));
        ask_again_after_error();
    }

private:
    void activate() override {
        ui::ShowFileName(InputFn, InputFn.text());
        Attributes.set_text(shown_attributes(Attributes.text()));
        Model.set_text(AutocorrelationMethodName(Model));
        DiagonalValid.set_text(BoolToYesNo(DiagonalValid.yes()));
    }

    void validate() override {
        // What counts is whether the texts can be read, so a NO passes as well as a YES. The
        // method is not checked here; a wrong one is thrown by analyse().
        const bool converts = StrToSmallintChecked(NoPerms.text()) &&
                              StrToBoolChecked(DiagonalValid.text()).has_value() && StrToSmallintChecked(Seed.text());
        if (!converts) ask_again();
    }

    void run() override {
        if (Attributes.empty()) Attributes.set_text(no_attributes);
        logfile log("TOOLS>AUTOCORRELATION>QUANTITATIVE");
        ui::echo(log, InputFn, Attributes);
        log.putstr("Method: ", AutocorrelationMethodName(Model));
        log.putstr("# of Permutations:", NoPerms.integer());
        log.putstr("Center attribute?", centers());
        log.putstr("Random seed: ", Seed.integer());
        log.lf();
        // An Error thrown in here skips browse().
        analyse(log);
        log.browse();
    }

    void analyse(Log& log) const {
        const auto [weights, more_networks] = load_first_matrix(InputFn.text());
        if (!weights.IsSquare()) throw Error("ERROR: Proximity matrix must be square.");
        const AttributeColumns chosen = ParseAttributeColumns(Attributes.text());
        const auto [attributes, more_attributes] = load_attributes(chosen);
        // Row i of the attributes describes node i of the network, and the test uses the same row
        // numbers to pick from both.
        if (attributes.nr() != weights.nr()) {
            throw Error(
                fmt::format("ERROR: {} must have the same number of rows as {}.", chosen.dataset, InputFn.text()));
        }
        if (more_networks || more_attributes) log.put("WARNING: Only the first matrix in a dataset is utilized.\n");

        const AutocorrelationOptions options{.method = ParseAutocorrelationMethod(Model),
                                             .center = centers(),
                                             .diagonal = diagonal_if(DiagonalValid.yes()),
                                             .permutations = NoPerms.integer(),
                                             .seed = Seed.integer()};
        // The notice stays up until analyse() returns, through saving and printing too.
        const Waiting waiting("Calculating ....");
        const AutocorrelationTest test = test_autocorrelation(weights, attributes, options, system_generator);
        // The report is worth having even if this fails.
        ui::guarded([&] { save_dataset(OutputFn.text(), test.attribute_proximities, older_conventions()); });
        print_results(log, test, options.method);
    }

    // Goes by position, so "Yes" must stay the first item of the Center list.
    bool centers() const { return Center.index() == 0; }

    ui::InputDataset InputFn{"InputFn", "Network or proximity matrix:"};
    ui::BrowseEdit Attributes{"Attributes", "Actor Attribute(s):", {}, ui::BrowseDatasetColumn(" Col 1")};
    // Moran and Match share their first letter, so their keywords need two.
    MethodCombo Model{"Model",
                      "Method:",
                      {"Moran", "Geary"},
                      "Geary",
                      {{"g", "Geary"}, {"mo", "Moran"}, {"d", "Diff"}, {"ma", "Match"}}};
    ui::Edit NoPerms{"NoPerms", "Number of random perms:", "1000"};
    ui::ComboBox Center{"Center", "Center attribute?", {"Yes", "No"}};
    ui::YesNoCombo DiagonalValid{"Diagonal", "Treat diagonal values as valid?", "NO"};
    // With a seed of 0 each permutation is the identity: the permuted values all tie with the
    // observed one, and both proportions come out as 1.
    ui::SeedEdit Seed{"Seed", "Random number seed:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "AUTOSIM"};
};

}  // namespace

void RunMoranGeary() { ui::show<TIAutoCDlg>(); }

}  // namespace kovalt
